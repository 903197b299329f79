// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Vitality.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmar {
namespace {

// Checks the text form of a vitality, a dice count followed by a signed bonus, in both directions.
// Tables of cases drive the formatter, in its returning and its buffer-filling variant, and the
// parser, whose failures are compared by their exact message. The last test feeds the formatter's
// output to the parser. The two agree only while the bonus is a single digit: the formatter writes
// 1+10 in full, but the parser stops after one bonus digit.
TEST(Vitality, FormatWritesTheSignOfTheBonus) {
    struct Case {
        std::int32_t dice;
        std::int32_t bonus;
        const char* text;
    };
    const Case cases[] = {
        {3, 0, "3+0"},
        {3, 2, "3+2"},
        {3, -2, "3-2"},
        {12, -7, "12-7"},
        {10000, 7, "10000+7"},
        {0, 0, "0+0"},
        {1, 10, "1+10"},
        {-4, -1, "-4-1"},
        {2147483647, -2147483647 - 1, "2147483647-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatVitality(c.dice, c.bonus), c.text);
        char buffer[VitalityTextCapacity];
        EXPECT_EQ(FormatVitalityInto(buffer, c.dice, c.bonus), c.text);
    }
    // The longest text there is fits the buffer.
    char buffer[VitalityTextCapacity];
    // Each minimum takes 11 characters and the bonus brings its own sign, so the text is 22
    // characters long. The values are written as a subtraction because 2147483648 alone does not
    // fit an int.
    EXPECT_EQ(FormatVitalityInto(buffer, -2147483647 - 1, -2147483647 - 1),
              "-2147483648-2147483648");
}

// The dice count takes at most seven digits, and the eighth character then stands in the sign's
// place whatever it is. So 1234567x5 gives a bonus of 5, while 12345678+1 uses up the 8 as the
// sign and fails on the plus.
TEST(Vitality, ParseReadsDiceUpToTheSignAndOneBonusDigit) {
    struct Case {
        std::string text;
        std::optional<Vitality> result; // none: the conversion error
        std::string errorSubject;
    };
    const Case cases[] = {
        {"3+0", Vitality{3, 0}, ""},
        {"12-2", Vitality{12, -2}, ""},
        {"10000+7", Vitality{10000, 7}, ""},
        {"3+12", Vitality{3, 1}, ""},
        {"+3", Vitality{0, 3}, ""},
        {"-3", Vitality{0, -3}, ""},
        {"1234567-5", Vitality{1234567, -5}, ""},
        {"1234567x5", Vitality{1234567, 5}, ""},
        {"9999999+9", Vitality{9999999, 9}, ""},
        {"0012+3", Vitality{12, 3}, ""},
        {"3-0 and more", Vitality{3, 0}, ""},
        {"12345678+1", std::nullopt, "+"},
        {"3x1", std::nullopt, "x"},
        {"3+x", std::nullopt, "x"},
        {" 3+1", std::nullopt, " "},
        {"3-+", std::nullopt, "+"},
        {"3+\xE8", std::nullopt, "\xC4\x8D"}, // č, shown in UTF-8
        // A text that ends before the bonus digit names the whole text.
        {"", std::nullopt, ""},
        {"3", std::nullopt, "3"},
        {"3+", std::nullopt, "3+"},
        {"-", std::nullopt, "-"},
        {"1234567", std::nullopt, "1234567"},
        {"1234567-", std::nullopt, "1234567-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: " + testing::PrintToString(c.text));
        if (c.result) {
            EXPECT_EQ(ParseVitality(c.text), *c.result);
            continue;
        }
        try {
            ParseVitality(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + c.errorSubject + "' is not a valid integer value");
        }
    }
}

TEST(Vitality, EveryEditorValueReadsBackAsWritten) {
    for (std::int32_t dice : {1, 2, 9, 10, 99, 100, 1234, 9999, 10000}) {
        // The range must stay within one digit, as 3+12 would read back as 3 and 1.
        for (std::int32_t bonus = -7; bonus <= 7; ++bonus) {
            const Vitality read = ParseVitality(FormatVitality(dice, bonus));
            EXPECT_EQ(read, (Vitality{dice, bonus})) << FormatVitality(dice, bonus);
        }
    }
}

} // namespace
} // namespace velmar
