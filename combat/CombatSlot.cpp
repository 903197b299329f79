// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "combat/CombatSlot.h"

#include "bestiary/Vitality.h"
#include "core/Cp1250.h"
#include "core/Errors.h"
#include "core/IntText.h"

#include <algorithm>
#include <limits>

namespace velmar {

namespace {

// Keeps one combat slot's lives, wound mark, death flag and magic. ArmSlot rolls the lives and
// sets the maximum and threshold that DamageSlot and HealSlot compare against, so it comes before
// them. Lives and magic are stored as text, so changing them means parsing, computing and writing
// back. Once a slot is dead, damage and healing leave it alone until ArmSlot clears the flag.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Keeps a computed number within what the texts can hold and read back.
std::int64_t Clamp32(std::int64_t value) {
    return std::clamp(value, Int32Min, Int32Max);
}

// One roll of the lives; repeated by the caller while below 1.
std::int64_t RollOnce(std::int32_t diceCount, std::int32_t diceBonus, RandomSource& random) {
    std::int64_t total = 0;
    for (std::int32_t die = 0; die < diceCount; ++die)
        total += random.Draw(8) + 1;
    return total + diceBonus;
}

} // namespace

NeverLivingVitalityError::NeverLivingVitalityError(const Bytes& vitalityLine)
    : Error("vitality " + Cp1250ToUtf8(vitalityLine) + " never gives a life"),
      m_vitality(vitalityLine) {}

void ArmSlot(CombatSlot& slot, const Bytes& vitalityLine, const Bytes& resilienceLine,
             RandomSource& random) {
    slot.enabled = true;

    const Vitality dice = ParseVitality(vitalityLine);
    // Such a line would repeat the roll forever.
    if (!VitalityCanGiveLife(dice.dice, dice.bonus))
        throw NeverLivingVitalityError(vitalityLine);

    std::int64_t lives;
    do {
        // With one die and a bonus of -7 only an 8 ends the loop, giving one life.
        lives = RollOnce(dice.dice, dice.bonus, random);
    } while (lives < 1);
    // Seven dice digits give at most 79999992 + 9, well inside 32 bits.
    slot.lives = IntToStr(lives);
    slot.MaxLives = static_cast<std::int32_t>(lives);

    const std::int32_t resilience = StrToInt(resilienceLine);
    // MaxLives must already be set here; the old threshold is passed as the fallback for a
    // resilience outside the known ranges.
    slot.WoundThreshold = WoundThresholdFor(resilience, slot.MaxLives, slot.WoundThreshold);
    slot.IsDead = false;
}

// Unlike ResetSlot, this leaves the mark and magic as they were.
void DisarmSlot(CombatSlot& slot) {
    slot.lives = "0";
    slot.enabled = false;
    slot.MaxLives = 0;
}

void DamageSlot(CombatSlot& slot, std::int32_t amount) {
    if (slot.IsDead)
        return;
    // Widening before the subtraction keeps extreme amounts from overflowing.
    const std::int64_t lives = Clamp32(std::int64_t{StrToInt(slot.lives)} - amount);
    slot.lives = IntToStr(lives);
    // The test for 1 matters when the threshold is 0: with MaxLives 3 and resilience 4, 3 / 4
    // gives 0, yet the last life still shows the mark.
    if (lives <= slot.WoundThreshold || lives == 1)
        slot.mark = WoundMark;
    if (lives < 1) {
        // The number is gone from lives now, so the IsDead checks must come before any parsing of
        // it.
        slot.lives = DeathMark;
        slot.mark.clear();
        slot.IsDead = true;
    }
}

HealOutcome HealSlot(CombatSlot& slot, std::int32_t amount) {
    // A dead slot never shows the mark, so there is nothing more to do.
    if (slot.IsDead)
        return HealOutcome::Dead;
    const std::int64_t lives =
        std::min<std::int64_t>(Clamp32(std::int64_t{StrToInt(slot.lives)} + amount), slot.MaxLives);
    slot.lives = IntToStr(lives);
    // Equality keeps the mark: at threshold 5, healing to 5 leaves it and healing to 6 clears it.
    if (!slot.mark.empty() && lives > slot.WoundThreshold)
        slot.mark.clear();
    return HealOutcome::Healed;
}

void MagicUp(CombatSlot& slot) {
    slot.magic = IntToStr(Clamp32(std::int64_t{StrToInt(slot.magic)} + 1));
}

void MagicDown(CombatSlot& slot) {
    const std::int32_t magic = StrToInt(slot.magic);
    if (magic > 0)
        slot.magic = IntToStr(magic - 1);
}

void ResetSlot(CombatSlot& slot) {
    slot.lives = "0";
    slot.mark.clear();
    slot.magic = "0";
    slot.enabled = false;
    slot.MaxLives = 0;
}

std::int32_t WoundThresholdFor(std::int32_t resilience, std::int32_t maxLives,
                               std::int32_t previous) {
    if (resilience == 0)
        return 1;
    // Division rounds down: 30 lives give 7 here, and 5 and 3 in the next two ranges.
    if (resilience >= 1 && resilience <= 5)
        return maxLives / 4;
    if (resilience >= 6 && resilience <= 11)
        return maxLives / 6;
    if (resilience >= 12 && resilience <= 16)
        return maxLives / 8;
    if (resilience >= 17 && resilience <= MaxResilience)
        return 1;
    return previous;
}

bool VitalityCanGiveLife(std::int32_t diceCount, std::int32_t bonus) {
    // Tests the best roll, every die showing 8: one die with -7 reaches 1 and passes, with -8 it
    // fails.
    return 8 * static_cast<std::int64_t>(diceCount) + bonus >= 1;
}

} // namespace velmar
