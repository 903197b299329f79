#pragma once
// Reads the dice count and the bonus out of a vitality text such as "3+1".
// Internal to the combat library: the windows arm slots through ArmSlot.
//
// Up to seven dice digits are read until a "+" or "-"; when none of the
// first seven characters is a sign, the eighth character stands in its place
// and only a "-" there makes the bonus negative. The single character after
// the sign is the bonus digit; anything after it is ignored. A character that
// must be a digit and is not fails with ConvertError naming that character; a
// text that ends before the bonus digit, the empty text included, fails with
// ConvertError naming the whole text. It does not check whether the numbers
// make sense as a roll:
//   ScanVitality("12-2") == {12, -2};  ScanVitality("+3") == {0, 3};
//   ScanVitality("3+12") == {3, 1};    ScanVitality("3x1") throws ConvertError("x")

#include "core/Bytes.h"

#include <cstdint>

namespace velmar::combat_internal {

struct VitalityDice {
    std::int32_t DiceCount = 0;
    std::int32_t DiceBonus = 0;

    friend bool operator==(const VitalityDice&, const VitalityDice&) = default;
};

VitalityDice ScanVitality(const Bytes& text); // throws ConvertError

} // namespace velmar::combat_internal
