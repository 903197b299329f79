#include "combat/VitalityScan.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

namespace velmar::combat_internal {
namespace {

TEST(VitalityScan, ReadsDiceCountAndBonus) {
    const struct {
        const char* text;
        VitalityDice expected;
    } cases[] = {
        {"3+0", {3, 0}},
        {"12-2", {12, -2}},
        {"10000+7", {10000, 7}},
        {"3+12", {3, 1}}, // one bonus digit only
        {"+3", {0, 3}},   // a leading sign means no dice
        {"-5", {0, -5}},
        {"1234567-5", {1234567, -5}},
        {"1234567x5", {1234567, 5}}, // the eighth character takes the sign's place
        {"9999999+9", {9999999, 9}},
        {"0000003+1", {3, 1}},
        {"3+1 rest", {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanVitality(c.text), c.expected);
    }
}

// A bad character is named alone; a text too short to hold a bonus digit is
// quoted whole.
TEST(VitalityScan, FailsNamingTheOffendingText) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"3x1", "'x' is not a valid integer value"},
        {"3+x", "'x' is not a valid integer value"},
        {"x+1", "'x' is not a valid integer value"},
        {" 3+1", "' ' is not a valid integer value"},
        {"12345678+1", "'+' is not a valid integer value"},
        {"\xE8+1", "'\xC4\x8D' is not a valid integer value"}, // c with caron, as UTF-8
        {"", "'' is not a valid integer value"},
        {"3", "'3' is not a valid integer value"},
        {"3+", "'3+' is not a valid integer value"},
        {"+", "'+' is not a valid integer value"},
        {"1234567", "'1234567' is not a valid integer value"},
        {"12345678", "'12345678' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ScanVitality(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace velmar::combat_internal
