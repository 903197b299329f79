// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text to integer and back, the rule wherever a number is read from a label,
// an edit or a file line.
//
// Leading blanks are skipped; then an optional sign and decimal digits to the
// end of the text (-2147483648..2147483647), or "$" and up to eight
// significant hexadecimal digits taken as a 32-bit pattern. Anything else,
// a trailing blank, an empty text or a lone sign included, fails:
//   StrToInt(" 42") == 42, StrToInt("$FFFFFFFF") == -1,
//   StrToInt("42 ") throws ConvertError("42 ").

#include "core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmar {

std::optional<std::int32_t> TryStrToInt(std::string_view text);
std::int32_t StrToInt(const Bytes& text); // throws ConvertError
Bytes IntToStr(std::int64_t value);
// Writes the same digits to out, which has room for IntCharsCapacity bytes,
// and returns the end of what it wrote.
inline constexpr std::size_t IntCharsCapacity = 20;
char* IntToChars(char* out, std::int64_t value);

} // namespace velmar
