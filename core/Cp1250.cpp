// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Cp1250.h"

#include <array>

namespace velmar {
namespace {

// Unicode of the bytes 0x80..0xFF; below 0x80 the code page is ASCII. The five
// undefined bytes map to the C1 control of the same number.
// clang-format off
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};
// clang-format on

struct Reverse {
    // Unicode 0x0000..0x2FFF covers every character of the table.
    std::array<unsigned char, 0x3000> byte{};
    // Kept beside byte because 0 is itself a valid code, that of U+0000; a zero in byte alone
    // could not tell an encodable character from an absent one.
    std::array<bool, 0x3000> known{};
    constexpr Reverse() {
        for (unsigned b = 0; b < 0x80; ++b) {
            byte[b] = static_cast<unsigned char>(b);
            known[b] = true;
        }
        // Inverts HighHalf: b = 0x68 reads 0x010D there, so byte[0x010D] becomes 0xE8. No table
        // value is below 0x80, so the ASCII entries set above stay intact. A table value of 0x3000
        // or more would index past both arrays and, as this runs at compile time, stop the build.
        for (unsigned b = 0; b < 0x80; ++b) {
            byte[HighHalf[b]] = static_cast<unsigned char>(0x80 + b);
            known[HighHalf[b]] = true;
        }
    }
};

// Built from HighHalf at compile time, so the two directions cannot drift apart when the table is
// edited, and no start-up order matters.
constexpr Reverse ReverseTable;

} // namespace

std::u16string Cp1250Decode(std::string_view bytes) {
    std::u16string out;
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, byte 0xE8 would be negative, pass the test below 0x80 and come out
        // as U+FFE8; the cast keeps it in 0..255.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? char16_t(b) : HighHalf[b - 0x80];
    }
    return out;
}

bool Cp1250CanEncode(char16_t ch) {
    // The size test must come first, as it guards the index. It also turns away surrogates (0xD800
    // and up), so a character outside the Basic Multilingual Plane is refused at its first half.
    return ch < ReverseTable.known.size() && ReverseTable.known[ch];
}

std::optional<Bytes> Cp1250Encode(std::u16string_view text) {
    Bytes out;
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        // One character that does not fit drops the whole result, so a caller never gets a partial
        // text. Empty text skips the loop and gives empty Bytes, not nullopt.
        if (!Cp1250CanEncode(ch))
            return std::nullopt;
        out[i] = static_cast<char>(ReverseTable.byte[ch]);
    }
    return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    return Utf16ToUtf8(Cp1250Decode(bytes));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t ch : text)
        AppendUtf8(out, ch);
    return out;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Twelve of the sixteen bits go into two continuation bytes, six each, and the top four
        // into the lead byte. For U+20AC: 0xE0 | 2 = 0xE2, 0x80 | 0x02 = 0x82, 0x80 | 0x2C = 0xAC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace velmar
