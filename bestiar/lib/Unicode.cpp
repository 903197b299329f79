// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Unicode.h"

#include "core/Cp1250.h"

#include <array>
#include <bit>
#include <cstdio>
#include <optional>
#include <vector>

namespace velmar::bestiar {
namespace {

// One character of UTF-8 at text[i]; size 0 when the sequence is invalid.
struct Decoded {
    char32_t ch;
    std::size_t size;
};

Decoded DecodeOne(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t n;
    char32_t ch;
    char32_t minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        ch = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        ch = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        ch = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + n > text.size())
        return {0, 0};
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return {0, 0};
        ch = (ch << 6) | (b & 0x3F);
    }
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return {0, 0};
    return {ch, n};
}

std::string Hex(char32_t ch) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
    return buffer;
}

} // namespace

const Utf8Table& TheUtf8Table() {
    // Taken once from the codec.
    static const Utf8Table table = [] {
        Utf8Table t;
        for (unsigned b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const std::u16string u = Cp1250Decode(std::string_view(&byte, 1));
            std::string s;
            velmar::AppendUtf8(s, u[0]);
            t.size[b] = static_cast<unsigned char>(s.size());
            for (std::size_t i = 0; i < s.size(); ++i)
                t.bytes[b][i] = s[i];
        }
        return t;
    }();
    return table;
}

char* AppendUtf8To(char* p, std::string_view cp1250) {
    return AppendUtf8To(p, cp1250, TheUtf8Table());
}

namespace {

// The UTF-8 of two bytes of code page 1250 without their CRs: up to six
// bytes, padded to eight, with their count in the last.
struct PairTable {
    std::vector<std::uint64_t> entries = std::vector<std::uint64_t>(65536);

    PairTable() {
        const Utf8Table& utf8 = TheUtf8Table();
        for (unsigned a = 0; a < 256; ++a) {
            for (unsigned b = 0; b < 256; ++b) {
                unsigned char bytes[8] = {};
                unsigned size = 0;
                for (const unsigned c : {a, b}) {
                    if (c == '\r')
                        continue;
                    for (unsigned k = 0; k < utf8.size[c]; ++k)
                        bytes[size++] = static_cast<unsigned char>(utf8.bytes[c][k]);
                }
                bytes[7] = static_cast<unsigned char>(size);
                // Indexed by the first byte plus 256 times the second.
                std::memcpy(&entries[a | (b << 8)], bytes, 8);
            }
        }
    }
};

// The count in the last byte of an entry, as it lies in memory.
std::size_t PairSize(std::uint64_t entry) {
    if constexpr (std::endian::native == std::endian::big)
        return entry & 0xFF;
    return entry >> 56;
}

} // namespace

char* AppendUtf8WithoutCrTo(char* p, std::string_view cp1250) {
    static const PairTable pairs;
    const std::uint64_t* const table = pairs.entries.data();
    // Short lines put a CR every few bytes, so no run of plain bytes is worth
    // a branch: every two bytes write eight and move on by their length.
    const char* s = cp1250.data();
    const char* const end = s + cp1250.size();
    for (; end - s >= 8; s += 8) {
        std::uint64_t word;
        std::memcpy(&word, s, 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        for (int k = 0; k < 4; ++k) {
            const std::uint64_t e = table[(word >> (16 * k)) & 0xFFFF];
            std::memcpy(p, &e, 8);
            p += PairSize(e);
        }
    }
    for (; end - s >= 2; s += 2) {
        const std::uint64_t e =
            table[static_cast<unsigned char>(s[0]) |
                  (static_cast<unsigned>(static_cast<unsigned char>(s[1])) << 8)];
        std::memcpy(p, &e, 8);
        p += PairSize(e);
    }
    if (s != end) {
        // The last byte alone, as the pair of it and a CR.
        const std::uint64_t e = table[static_cast<unsigned char>(*s) | ('\r' << 8)];
        std::memcpy(p, &e, 8);
        p += PairSize(e);
    }
    return p;
}

void AppendUtf8(std::string& out, std::string_view cp1250) {
    const std::size_t start = out.size();
    out.resize(start + 3 * cp1250.size() + 1);
    char* end = AppendUtf8To(out.data() + start, cp1250);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string ToUtf8(std::string_view cp1250) {
    std::string out;
    AppendUtf8(out, cp1250);
    return out;
}

int Cp1250ByteOf(char32_t ch) {
    if (ch > 0xFFFF)
        return -1;
    const char16_t u = static_cast<char16_t>(ch);
    if (!Cp1250CanEncode(u))
        return -1;
    const std::optional<Bytes> b = Cp1250Encode(std::u16string_view(&u, 1));
    return b ? static_cast<unsigned char>((*b)[0]) : -1;
}

bool IsUndefinedCp1250Byte(unsigned char byte) {
    if (byte < 0x80)
        return false;
    const char c = static_cast<char>(byte);
    // The codec gives an undefined byte the C1 control of its own number.
    const char16_t u = Cp1250Decode(std::string_view(&c, 1))[0];
    return u >= 0x80 && u < 0xA0;
}

std::string NameCharacter(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return Hex(ch);
    std::string out = "„";
    velmar::AppendUtf8(out, ch);
    return out + "“ (" + Hex(ch) + ")";
}

EncodedText EncodeUtf8Text(std::string_view utf8) {
    EncodedText result;
    std::size_t i = 0;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    result.bytes.reserve(utf8.size() - i);
    std::size_t line = 1;
    std::size_t column = 1;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            if (b == 0) {
                result.problems.push_back({line, column, "bajt NUL nemůže být v bestiáři"});
            } else {
                result.bytes += static_cast<char>(b);
            }
            ++i;
            if (b == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
            continue;
        }
        const Decoded d = DecodeOne(utf8, i);
        if (d.size == 0) {
            result.problems.push_back({line, column, "neplatný zápis UTF-8"});
            ++i;
            // Skip the rest of the broken sequence as one character.
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
            ++column;
            continue;
        }
        const int byte = Cp1250ByteOf(d.ch);
        if (byte < 0)
            result.problems.push_back(
                {line, column,
                 "znak " + NameCharacter(d.ch) + " nelze zapsat v kódové stránce 1250"});
        else
            result.bytes += static_cast<char>(byte);
        i += d.size;
        ++column;
    }
    return result;
}

std::string Quoted(std::string_view cp1250, std::size_t maxCharacters) {
    if (cp1250.size() <= maxCharacters)
        return "„" + ToUtf8(cp1250) + "“";
    return "„" + ToUtf8(cp1250.substr(0, maxCharacters)) + "…“";
}

} // namespace velmar::bestiar
