// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dice/DiceRoller.h"

#include "core/FastDraw.h"
#include "core/IntText.h"

#include <array>
#include <utility>

namespace velmar {

namespace {

constexpr std::array<std::int32_t, 9> DieSizes{2, 4, 6, 8, 10, 12, 20, 100, 1000};

} // namespace

DiceRoller::DiceRoller()
    : m_count("1"), m_dieLabel("k2"), m_lower(1, 2, 1), m_upper(2, MaxUpper, 2), m_result("0") {}

std::int32_t DiceRoller::DieSize(int index) {
    if (index < 0 || index >= static_cast<int>(DieSizes.size()))
        return 2;
    return DieSizes[static_cast<std::size_t>(index)];
}

void DiceRoller::selectDie(int dieIndex) {
    m_dieIndex = dieIndex;
    applyDieAndCount();
}

void DiceRoller::applyDieAndCount() {
    const std::int32_t size = DieSize(m_dieIndex);
    // Built up in place: g++ 12 at -O3 warns falsely about "k" + text.
    Bytes label(1, 'k');
    label.append(IntToStr(size));
    m_dieLabel = std::move(label);
    const std::int64_t count = StrToInt(m_count);
    // The lower bound is clamped against the upper bound as it still stands;
    // only then does the upper bound move, and with it the lower maximum.
    m_lower.setValue(count);
    if (m_upper.setValue(count * size))
        upperChanged();
}

void DiceRoller::addDie() {
    const std::int32_t count = StrToInt(m_count);
    if (count >= MaxCount)
        return;
    m_count = IntToStr(count + 1);
    applyDieAndCount();
}

void DiceRoller::removeDie() {
    const std::int32_t count = StrToInt(m_count);
    if (count <= MinCount)
        return;
    m_count = IntToStr(count - 1);
    applyDieAndCount();
}

void DiceRoller::upperChanged() {
    m_lower.setMaxValue(m_upper.value());
}

RollOutcome DiceRoller::roll(RandomSource& random) {
    random.Reseed();
    const std::int32_t lower = m_lower.value();
    const std::int32_t upper = m_upper.value();
    if (lower <= 0) {
        m_result = Bytes("0");
        return RollOutcome::Rolled;
    }
    if (lower > upper)
        return RollOutcome::EmptyRange;
    // 1 <= lower <= upper <= 2^31 - 1, so upper + 1 fits the unsigned draw.
    const std::uint32_t n = static_cast<std::uint32_t>(upper) + 1u;
    m_result = IntToStr(DrawAtLeast(random, n, static_cast<std::uint32_t>(lower)));
    return RollOutcome::Rolled;
}

} // namespace velmar
