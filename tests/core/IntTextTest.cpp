// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/IntText.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace velmar {
namespace {

using namespace std::string_literals;

// Each row runs through both TryStrToInt and StrToInt, so the two conversions are held to the same
// rules. The text is a std::string because some rows hold a NUL, which a plain C string would cut
// off.
struct TextCase {
    std::string text;
    std::optional<std::int32_t> value; // nullopt: the conversion fails
};

// The decimal limits are lopsided: "-2147483648" converts while "2147483648" fails. Leading zeros
// do not count as digits in either base. Hexadecimal fills the 32-bit pattern and is then read as
// signed, so "$80000000" is the minimum, "$FFFFFFFF" is -1 and "$100000000" fails with its ninth
// digit.
const TextCase TextCases[] = {
    // Decimal, with blanks and signs.
    {"0", 0},
    {"42", 42},
    {" 42", 42},
    {"     7", 7},
    {"+5", 5},
    {"-5", -5},
    {" -5", -5},
    {"-0", 0},
    {"+0", 0},
    {"007", 7},
    {"-007", -7},
    {"2147483647", 2147483647},
    {"+2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"000000000000002147483647", 2147483647},
    {"-000000000000002147483648", std::numeric_limits<std::int32_t>::min()},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"4294967296", std::nullopt},
    {"99999999999999999999999999", std::nullopt},
    {"-99999999999999999999999999", std::nullopt},
    // Hexadecimal: a 32-bit pattern of up to eight significant digits.
    {"$0", 0},
    {"$FF", 255},
    {"$ff", 255},
    {"$aBcD", 0xABCD},
    {" $10", 16},
    {"$00000000FF", 255},
    {"$0000000000000001", 1},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", std::numeric_limits<std::int32_t>::min()},
    {"$FFFFFFFF", -1},
    {"$FFFFFFFE", -2},
    {"$100000000", std::nullopt},
    {"$123456789", std::nullopt},
    {"$", std::nullopt},
    {" $", std::nullopt},
    {"$G", std::nullopt},
    {"$1G", std::nullopt},
    {"$ 1", std::nullopt},
    {"$1 ", std::nullopt},
    {"-$1", std::nullopt},
    {"+$1", std::nullopt},
    {"$-1", std::nullopt},
    {"$$1", std::nullopt},
    {"0x10", std::nullopt},
    // Everything else fails.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"    ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {" -", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"- 5", std::nullopt},
    {"5-", std::nullopt},
    {"42 ", std::nullopt},
    {" 1 ", std::nullopt},
    {"4 2", std::nullopt},
    {"1.5", std::nullopt},
    {"1,5", std::nullopt},
    {"1e3", std::nullopt},
    {"12a", std::nullopt},
    {"a12", std::nullopt},
    {"\t5", std::nullopt}, // only the space character is skipped
    {"5\0"s, std::nullopt},
    {"\0"s
     "5",
     std::nullopt},
    {"\xB9", std::nullopt},
    {"3\xE8", std::nullopt},
};

TEST(IntText, TextToIntegerRules) {
    for (const TextCase& c : TextCases) {
        // The byte count tells apart rows that may look the same when printed, such as "5"
        // followed by a NUL and a plain "5".
        SCOPED_TRACE("text '" + c.text + "' (" + std::to_string(c.text.size()) + " bytes)");
        EXPECT_EQ(TryStrToInt(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            // A call that returns reaches ADD_FAILURE. An exception of another type passes this
            // catch and fails the test as well.
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no ConvertError";
            } catch (const ConvertError& e) {
                // Only printable ASCII texts are checked here; the message
                // of a code page 1250 text is checked below.
                if (c.text.find_first_of("\0\xB9\xE8"s) == std::string::npos) {
                    // The search set above needs its s suffix because it starts with a NUL: as a C
                    // string it would be empty, nothing would be found, and the code page 1250
                    // rows would be compared with their unconverted bytes.
                    EXPECT_EQ(e.what(), "'" + c.text + "' is not a valid integer value");
                }
            }
        }
    }
}

// The message quotes the text as it was passed in, blanks included, and not the part left after
// the leading blanks are skipped.
TEST(IntText, FailureNamesTheWholeText) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {" 1 ", "' 1 ' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"  -", "'  -' is not a valid integer value"},
        // The text is code page 1250; the message is UTF-8.
        {"3\xE8", "'3\xC4\x8D' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            StrToInt(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The handler catches the common base, so the cast is what proves the type: another
            // Error with the same words would fail here.
            EXPECT_NE(dynamic_cast<const ConvertError*>(&e), nullptr);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(IntText, IntegerToText) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {-42, "-42"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {4294967296LL, "4294967296"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToStr(c.value), c.text);
        // The buffer form writes the same digits and nothing past them.
        char buffer[IntCharsCapacity + 1];
        // The buffer is one character longer than IntCharsCapacity. Filling it with '#' gives that
        // extra character a known value, and a write past the capacity would change it.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        const char* end = IntToChars(buffer, c.value);
        // The returned pointer marks the end of the digits, so the length comes from it and the
        // check does not rely on a terminating NUL.
        EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), c.text);
        EXPECT_EQ(buffer[IntCharsCapacity], '#');
    }
}

TEST(IntText, IntegerTextRoundTrips) {
    // The smallest value is written as a subtraction because 2147483648, the number behind its
    // minus sign, does not fit a 32-bit int.
    const std::int32_t values[] = {0,  1,   -1,    9,          10,          -10,
                                   99, 100, 12345, 2147483647, -2147483647, -2147483647 - 1};
    for (const std::int32_t v : values)
        EXPECT_EQ(StrToInt(IntToStr(v)), v) << v;
}

} // namespace
} // namespace velmar
