// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one scan of a vitality text, shared by the plain reader and the
// editor's clamped reader; the sink decides what a digit does.
//
// The sink gets diceDigit(digit, isFirst) for each dice digit, negative() when
// the character at the stop position is "-", and bonusDigit(digit) last. A
// failure throws ConvertError after the calls made so far:
//   "3-x": diceDigit(3, true), negative(), then ConvertError("x").

#include "core/Bytes.h"
#include "core/Errors.h"

#include <cstddef>
#include <string_view>

namespace velmar::detail {

inline constexpr std::size_t VitalityDiceWidth = 7;

inline bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class Sink> void ScanVitality(std::string_view text, Sink& sink) {
    std::size_t p = 0;
    for (; p < VitalityDiceWidth; ++p) {
        if (p >= text.size())
            throw ConvertError(Bytes(text));
        const char c = text[p];
        if (c == '+' || c == '-')
            break;
        if (!IsDecimalDigit(c))
            throw ConvertError(Bytes(1, c));
        sink.diceDigit(c - '0', p == 0);
    }
    // Here p is the stop position: the sign, or the eighth character when the
    // first seven were all digits. Only a "-" there makes the bonus negative.
    if (p < text.size() && text[p] == '-')
        sink.negative();
    if (p + 1 >= text.size())
        throw ConvertError(Bytes(text));
    const char b = text[p + 1];
    if (!IsDecimalDigit(b))
        throw ConvertError(Bytes(1, b));
    sink.bonusDigit(b - '0');
}

} // namespace velmar::detail
