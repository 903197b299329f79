// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Cp1250.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <set>
#include <string>

namespace velmar {
namespace {

// Checks the conversions between code page 1250, UTF-16 and UTF-8. Bulk tests walk all 256 bytes
// and all 65536 UTF-16 units to show that decoding and encoding are inverse and that other
// characters are refused. The C library's iconv is the outside reference for the defined bytes,
// while the five bytes listed here have no character there and are tested separately. Tables of
// fixed pairs then pin single characters, a Czech sentence and the limits of each UTF-8 length.
constexpr unsigned char UndefinedBytes[] = {0x81, 0x83, 0x88, 0x90, 0x98};

bool IsUndefined(unsigned b) {
    for (const unsigned char u : UndefinedBytes)
        if (u == b)
            return true;
    return false;
}

// The code page as the C library's own converter has it: the character of
// each byte, or nullopt where the library knows none.
std::array<std::optional<char16_t>, 256> LibraryTable() {
    std::array<std::optional<char16_t>, 256> table{};
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    // iconv_open reports failure by this value rather than by null. The empty table returned then
    // makes the comparing test stop at its first defined byte.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "the C library has no CP1250 converter";
        return table;
    }
    for (unsigned b = 0; b < 256; ++b) {
        // Null arguments put the converter back in its initial state, so a byte it rejected can't
        // affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        // iconv advances both pointers and lowers both counts, so they are set up afresh for each
        // byte.
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (done == static_cast<std::size_t>(-1) || inLeft != 0)
            continue;
        EXPECT_EQ(sizeof out - outLeft, 2u) << "byte " << b;
        // The low byte comes first: byte 0xE8 yields 0D 01, which joins to 0x010D. The buffer is
        // unsigned, so high values are not sign-extended.
        table[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
    }
    iconv_close(cd);
    return table;
}

Bytes AllBytes() {
    Bytes all;
    for (unsigned b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

TEST(Cp1250, AllBytesRoundTrip) {
    const Bytes all = AllBytes();
    const std::u16string text = Cp1250Decode(all);
    // Exactly one UTF-16 unit per byte is required, which the index-wise tests below rely on.
    ASSERT_EQ(text.size(), 256u);
    const std::optional<Bytes> back = Cp1250Encode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);

    // Byte by byte too, so a fault names its byte.
    for (unsigned b = 0; b < 256; ++b) {
        const Bytes one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1250Encode(Cp1250Decode(one)), one) << "byte " << b;
    }
}

TEST(Cp1250, DefinedBytesDecodeAsTheCLibraryDoes) {
    const auto table = LibraryTable();
    int defined = 0;
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::u16string decoded = Cp1250Decode(Bytes(1, static_cast<char>(b)));
        ASSERT_EQ(decoded.size(), 1u);
        if (IsUndefined(b)) {
            EXPECT_FALSE(table[b].has_value()) << "the library defines an undefined byte";
            continue;
        }
        ASSERT_TRUE(table[b].has_value()) << "the library does not know this byte";
        ++defined;
        EXPECT_EQ(static_cast<unsigned>(decoded[0]), static_cast<unsigned>(*table[b]));
    }
    // 256 bytes less the five undefined ones, which shows that the loop compared the rest and did
    // not skip them.
    EXPECT_EQ(defined, 251);
}

// Each of these bytes maps to the code of equal value and back, as 0x81 to U+0081. This keeps
// arbitrary bytes intact through a round trip.
TEST(Cp1250, UndefinedBytesMapToTheirC1Controls) {
    for (const unsigned char b : UndefinedBytes) {
        SCOPED_TRACE(static_cast<unsigned>(b));
        const Bytes one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1250Decode(one), std::u16string(1, char16_t(b)));
        EXPECT_TRUE(Cp1250CanEncode(char16_t(b)));
        EXPECT_EQ(Cp1250Encode(std::u16string(1, char16_t(b))), one);
    }
}

TEST(Cp1250, ExactlyTheDecodedCharactersEncode) {
    const std::u16string decoded = Cp1250Decode(AllBytes());
    // A set drops duplicates, so a size of 256 proves that no two bytes share a character and that
    // encoding has one answer.
    const std::set<char16_t> image(decoded.begin(), decoded.end());
    ASSERT_EQ(image.size(), 256u) << "two bytes decode to one character";
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop. Surrogates are passed as lone units and must be refused.
    for (unsigned ch = 0; ch <= 0xFFFF; ++ch) {
        const auto c = static_cast<char16_t>(ch);
        const bool expected = image.count(c) != 0;
        ASSERT_EQ(Cp1250CanEncode(c), expected) << "U+" << std::hex << ch;
        ASSERT_EQ(Cp1250Encode(std::u16string(1, c)).has_value(), expected)
            << "U+" << std::hex << ch;
    }
}

TEST(Cp1250, KnownCharacters) {
    const struct {
        std::u16string text;
        // None means the text can't be encoded at all; there is no substitute character and no
        // partial result. An empty text does succeed, with empty bytes.
        std::optional<Bytes> bytes;
    } cases[] = {
        {u"", Bytes()},
        {u"\u0141", Bytes("\xA3")}, // Ł is in the code page
        {u"\u20AC", Bytes("\x80")}, // €
        {u"\u2122", Bytes("\x99")}, // ™
        {u"\u02D9", Bytes("\xFF")}, // ˙
        {u"\u00A0", Bytes("\xA0")}, // no-break space
        {u"\u010D", Bytes("\xE8")}, // č
        {u"\u2713", std::nullopt},  // ✓
        {u"\u00C6", std::nullopt},  // Æ
        {u"\u0082", std::nullopt},  // a C1 control of a defined byte
        {u"\u00FF", std::nullopt},  // ÿ, where 0xFF is in Latin-1
        {u"\uFFFD", std::nullopt},
        {std::u16string(1, char16_t(0xD800)), std::nullopt},
        // One character outside spoils the whole text.
        {u"\u0141\u2713", std::nullopt},
        {u"abc\u00C6", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Cp1250Encode(c.text), c.bytes);
        if (c.bytes) {
            EXPECT_EQ(Cp1250Decode(*c.bytes), c.text);
        }
    }
}

TEST(Cp1250, CzechTextToUtf8) {
    // "Příliš žluťoučký kůň úpěl ďábelské ódy" in code page 1250.
    const Bytes cp1250 = "\x50\xF8\xED\x6C\x69\x9A\x20\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD\x20\x6B"
                         "\xF9\xF2\x20\xFA\x70\xEC\x6C\x20\xEF\xE1\x62\x65\x6C\x73\x6B\xE9\x20\xF3"
                         "\x64\x79";
    EXPECT_EQ(Cp1250ToUtf8(cp1250), "Příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(Cp1250Decode(cp1250), u"Příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(Cp1250Encode(u"Příliš žluťoučký kůň úpěl ďábelské ódy"), cp1250);

    // The case with an embedded zero passes its length explicitly, as the literal alone would be
    // cut to one byte.
    const struct {
        Bytes bytes;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\x80", "\xE2\x82\xAC"}, // three UTF-8 bytes
        {"\x8A", "\xC5\xA0"},     // Š, two
        {"\x81", "\xC2\x81"},     // an undefined byte as its C1 control
        {"\xC8"
         "ert",
         "\xC4\x8C"
         "ert"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.utf8);
}

// The codes sit on both sides of each change in length: 0x7F takes one byte and 0x80 two, 0x7FF
// two and 0x800 three, 0xFFFD three and 0x10000 four. 0x10FFFF is the last code point in Unicode.
TEST(Cp1250, Utf8OfEveryLengthOfCodePoint) {
    const struct {
        char32_t code;
        std::string utf8;
    } cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // Starting with text in the string shows that the bytes are appended and nothing is
        // overwritten.
        std::string out = "x";
        AppendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<std::uint32_t>(c.code);
    }
}

} // namespace
} // namespace velmar
