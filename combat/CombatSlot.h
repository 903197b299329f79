// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One tracked instance of a creature in a fight: its lives, wound mark and
// magic points as the texts its labels show, plus the values never shown.
//
// The window copies lives, mark and magic to its labels and enabled to the
// slot's ten controls after every operation; it owns the check box and the
// two amount fields and passes the amounts in (0..1000 as the fields hold
// them). Nothing here talks to the user or touches another slot.
//
// ArmSlot enables the slot first, then rolls one eight-sided die per dice
// count of the vitality line plus the bonus (again while the total is below
// 1), and takes the wound threshold from the resilience line. It fails with
// a typed error, leaving the slot as far as it got: a bad vitality line
// changes nothing but enabled; a bad resilience line leaves the new lives.
// It never reseeds the random source. Example, with vitality "1-7" (always 1
// life) and resilience "3" (threshold MaxLives div 4 = 0):
//   ArmSlot(slot, "1-7", "3", random);  // lives "1", MaxLives 1, threshold 0
//   DamageSlot(slot, 0);                // mark "§": exactly 1 life
//   HealSlot(slot, 0);                  // mark removed: 1 is above 0
//   DamageSlot(slot, 1);                // lives "†", IsDead
//   HealSlot(slot, 5) == HealOutcome::Dead
// Lives and magic points are held within the signed 32-bit range so that their
// texts always read back as numbers; MagicUp stops at 2147483647.

#include "core/Bytes.h"
#include "core/Errors.h"
#include "core/RandomSource.h"

#include <cstdint>
#include <string_view>

namespace velmar {

// "§" and "†" in code page 1250.
inline constexpr std::string_view WoundMark = "\xA7";
inline constexpr std::string_view DeathMark = "\x86";

struct CombatSlot {
    Bytes lives = "0"; // decimal text, or DeathMark
    Bytes mark;        // empty or WoundMark
    Bytes magic = "0"; // decimal text
    std::int32_t MaxLives = 0;
    std::int32_t WoundThreshold = 0;
    bool IsDead = false;
    bool enabled = false; // the slot's ten controls
};

// A vitality line whose best roll, 8 * DiceCount + DiceBonus, is below 1:
// arming with it would roll for ever. The window tells the game master.
class NeverLivingVitalityError : public Error {
public:
    explicit NeverLivingVitalityError(const Bytes& vitalityLine);
    // As the card has it, code page 1250.
    const Bytes& vitality() const { return m_vitality; }

private:
    Bytes m_vitality;
};

// Throws ConvertError for a bad vitality or resilience line, and
// NeverLivingVitalityError before any draw, leaving the slot as a bad
// vitality line does.
void ArmSlot(CombatSlot& slot, const Bytes& vitalityLine, const Bytes& resilienceLine,
             RandomSource& random);

// Lives "0", controls disabled, MaxLives 0; the mark, magic points,
// WoundThreshold and IsDead stay.
void DisarmSlot(CombatSlot& slot);

// Does nothing while IsDead. Shows the mark at lives <= WoundThreshold or at
// exactly 1 life (never removes it); below 1 life shows DeathMark, removes
// the mark and sets IsDead.
void DamageSlot(CombatSlot& slot, std::int32_t amount);

// Dead: nothing changes, and the window says that the dead stay dead.
enum class HealOutcome { Healed, Dead };

// Adds the amount up to MaxLives; removes the mark once lives exceed
// WoundThreshold.
HealOutcome HealSlot(CombatSlot& slot, std::int32_t amount);

void MagicUp(CombatSlot& slot);
// Does nothing at 0.
void MagicDown(CombatSlot& slot);

// Returns a slot to idle for a newly selected creature: lives "0", no mark,
// magic "0", controls disabled, MaxLives 0. WoundThreshold and IsDead stay;
// the amounts and the check box are the window's.
void ResetSlot(CombatSlot& slot);

// The wound threshold for a resilience and maxLives >= 1: 1 for 0, maxLives
// div 4 for 1..5, div 6 for 6..11, div 8 for 12..16, 1 for 17..36, and
// previous for any other resilience:
//   WoundThresholdFor(8, 25, 0) == 4;  WoundThresholdFor(37, 25, 3) == 3
std::int32_t WoundThresholdFor(std::int32_t resilience, std::int32_t maxLives,
                               std::int32_t previous);

// Whether a vitality of diceCount eight-sided dice plus bonus can ever roll at
// least 1 life, that is 8 * diceCount + bonus >= 1. ArmSlot refuses any other:
//   VitalityCanGiveLife(1, -7) == true;  VitalityCanGiveLife(0, 0) == false
bool VitalityCanGiveLife(std::int32_t diceCount, std::int32_t bonus);

// The resiliences the wound threshold table knows, the editor's range.
inline constexpr std::int32_t MinResilience = 0;
inline constexpr std::int32_t MaxResilience = 36;

} // namespace velmar
