// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Between the code page 1250 bytes of a bestiary and the UTF-8 of the
// terminal, built on the one codec table.
//
// AppendUtf8 writes every byte as the UTF-8 of its character; the five
// undefined bytes become U+0081, U+0083, U+0088, U+0090 and U+0098, so they
// come back unchanged. EncodeUtf8Text does the reverse for a whole source
// text and reports every place it cannot take, with line and column counted
// from 1 in characters:
//   AppendUtf8(out, "\xE8") appends "č";  EncodeUtf8Text("a\n✓").problems
//   == {2, 1, "znak „✓“ (U+2713) nelze zapsat v kódové stránce 1250"}
// A UTF-8 byte order mark at the very start is skipped. Invalid UTF-8 and
// NUL are refused too; CR and LF pass through for the formats to handle.

#include "core/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

struct SourceProblem {
    std::size_t line = 0;   // from 1; 0 when the problem has no line
    std::size_t column = 0; // from 1; 0 when the problem has no column
    std::string text;       // Czech, UTF-8

    friend bool operator==(const SourceProblem&, const SourceProblem&) = default;
};

void AppendUtf8(std::string& out, std::string_view cp1250);
// Writes the UTF-8 to p, which has room for four bytes a byte, and returns
// the end of what it wrote.
char* AppendUtf8To(char* p, std::string_view cp1250);

// The UTF-8 of each byte, padded to four bytes, and its length.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};
};
const Utf8Table& TheUtf8Table();

inline char* AppendUtf8To(char* p, std::string_view cp1250, const Utf8Table& table) {
    const char* s = cp1250.data();
    const char* const end = s + cp1250.size();
    while (s != end) {
        // Eight plain ASCII bytes at a time, the common case of long lines.
        if (end - s >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s, 8);
            if ((word & 0x8080808080808080u) == 0) {
                std::memcpy(p, s, 8);
                p += 8;
                s += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(*s++);
        std::memcpy(p, table.bytes[b].data(), 4);
        p += table.size[b];
    }
    return p;
}
std::string ToUtf8(std::string_view cp1250);

// The same as AppendUtf8To but leaving out every CR, for text whose CRs are
// all line ends: the saved form of a list turned into lines ended by LF. It
// may write up to eight bytes past the end of what it gives, so p needs room
// for four bytes a byte and eight more.
char* AppendUtf8WithoutCrTo(char* p, std::string_view cp1250);

struct EncodedText {
    Bytes bytes; // code page 1250; valid only when problems is empty
    std::vector<SourceProblem> problems;
};

EncodedText EncodeUtf8Text(std::string_view utf8);

// The byte of a character, or -1 when code page 1250 has none for it.
int Cp1250ByteOf(char32_t ch);

// How a message names a character: „✓“ (U+2713), or only U+0009 for
// characters that do not print.
std::string NameCharacter(char32_t ch);

// Whether the byte is one of the five the code page leaves undefined.
bool IsUndefinedCp1250Byte(unsigned char byte);

// A name or line for a message: UTF-8, cut to maxCharacters with "…".
std::string Quoted(std::string_view cp1250, std::size_t maxCharacters = 60);

} // namespace velmar::bestiar
