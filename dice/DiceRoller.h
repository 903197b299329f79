// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The dice roller without its window: the count, the die size, the range and
// the result, kept as the texts the controls show.
//
// The count and the die size set the range: the lower bound becomes the count,
// clamped against the upper bound as it stood before; the upper bound becomes
// count x die size, clamped to 2..1000000. Both bounds are spin-edit numbers
// that the user may also type. A roll reseeds the generator and draws one
// number from lower..upper, every value equally likely (draws below the lower
// bound are thrown away), not a sum of separate dice:
//   DiceRoller d;              // "1", "k2", range 1..2, result "0"
//   d.selectDie(2);            // "1", "k6", range 1..6
//   d.addDie(); d.addDie();    // "3", "k6", range 3..18
//   d.roll(random);            // result() is one of "3".."18"
// The roller never touches a window: the window copies the texts to its
// controls after each call, and copies typed bound texts into lower() and
// upper() before calling (calling upperChanged() when the upper text changed).
// The window's handlers druhClick, up, down, poChange and Button1Click each
// make one of these calls. It shows no message itself; a roll that cannot be
// made says so in its outcome and leaves the result alone.

#include "core/Bytes.h"
#include "core/RandomSource.h"
#include "core/SpinValue.h"

#include <cstdint>

namespace velmar {

enum class RollOutcome {
    // The result was written: a number of the range, or "0" when the lower
    // bound is 0 or below (then nothing is drawn).
    Rolled,
    // The lower bound exceeds the upper one, so no draw could reach it.
    // Nothing was drawn and the result is unchanged; the roll ends silently.
    EmptyRange,
};

class DiceRoller {
public:
    static constexpr std::int32_t MinCount = 1;
    static constexpr std::int32_t MaxCount = 1000001;
    static constexpr std::int32_t MaxUpper = 1000000;

    DiceRoller();

    const Bytes& count() const { return m_count; }       // the caption of `x`
    const Bytes& dieLabel() const { return m_dieLabel; } // the caption of `k`
    int dieIndex() const { return m_dieIndex; }          // the item of `druh`
    SpinValue& lower() { return m_lower; }               // `Od`
    SpinValue& upper() { return m_upper; }               // `po`
    const SpinValue& lower() const { return m_lower; }
    const SpinValue& upper() const { return m_upper; }
    const Bytes& result() const { return m_result; } // the text of `vysl`

    // Selects a die and recomputes both bounds from the count. The window
    // calls it only when the selection really changed.
    void selectDie(int dieIndex);
    // One die more (up to MaxCount) or less (down to MinCount), then the
    // bounds are recomputed; at the limit nothing changes at all.
    void addDie();
    void removeDie();
    // The upper text changed: the lower bound's maximum follows the upper
    // value (a text that is not a number reads as 2). The lower text stays.
    void upperChanged();
    // Reseeds, then draws from lower..upper, each bound read once.
    RollOutcome roll(RandomSource& random);

    // 2, 4, 6, 8, 10, 12, 20, 100, 1000 for the items 0..8; 2 for any other.
    static std::int32_t DieSize(int index);

private:
    void applyDieAndCount();

    Bytes m_count;
    Bytes m_dieLabel;
    int m_dieIndex = 0;
    SpinValue m_lower;
    SpinValue m_upper;
    Bytes m_result;
};

} // namespace velmar
