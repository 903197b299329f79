// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The vitality line of a creature record: a dice count, a sign and a bonus.
//
// FormatVitality writes the dice count, then the bonus with its "-" when it
// is negative, or "+" and the bonus otherwise:
//   FormatVitality(3, 0) == "3+0";  FormatVitality(12, -7) == "12-7"
//
// ParseVitality reads at most seven characters of dice count up to a "+" or
// "-", then exactly one bonus digit right after the stop position (the
// eighth character when no sign came); anything after it is ignored:
//   ParseVitality("12-2") == {12, -2};   ParseVitality("3+12") == {3, 1}
//   ParseVitality("+3") == {0, 3};       ParseVitality("1234567x5") == {1234567, 5}
// A character that is not a digit where one is needed throws ConvertError
// naming that character alone ("3x1" names "x"). A text that ends before the
// bonus digit ("", "3", "3+") throws ConvertError naming the whole text.
// Nothing here clamps; the editor's clamped variant is ScanVitalityInto
// (bestiary/Editing.h).

#include "core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmar {

struct Vitality {
    std::int32_t dice;
    std::int32_t bonus;

    friend bool operator==(const Vitality&, const Vitality&) = default;
};

Bytes FormatVitality(std::int32_t dice, std::int32_t bonus);

// The same text written into buffer, for callers that format many lines
// without allocating; the view points into buffer.
inline constexpr std::size_t VitalityTextCapacity = 24;
std::string_view FormatVitalityInto(char (&buffer)[VitalityTextCapacity], std::int32_t dice,
                                    std::int32_t bonus);
Vitality ParseVitality(std::string_view text);

} // namespace velmar
