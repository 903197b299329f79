// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one codec between code page 1250 bytes and Unicode (UTF-16).
//
// All 256 bytes decode: the 251 defined ones to their characters, the five
// undefined ones (0x81 0x83 0x88 0x90 0x98) to U+0081, U+0083, U+0088, U+0090
// and U+0098, so any file made elsewhere survives a load and a save. Encoding
// refuses a character the code page cannot hold rather than changing it:
//   Cp1250Decode("\xE8") == u"č";  Cp1250Encode(u"€") == "\x80";
//   Cp1250Encode(u"✓") == std::nullopt

#include "core/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmar {

std::u16string Cp1250Decode(std::string_view bytes);
std::optional<Bytes> Cp1250Encode(std::u16string_view text);
bool Cp1250CanEncode(char16_t ch);

// For texts that go to the error box, which speaks UTF-8.
std::string Cp1250ToUtf8(std::string_view bytes);
// UTF-8 of text in the Basic Multilingual Plane, which is all the code page holds.
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the one to four bytes of UTF-8 of a code point up to U+10FFFF:
//   AppendUtf8(out, U'č') appends "\xC4\x8D"
void AppendUtf8(std::string& out, char32_t code);

} // namespace velmar
