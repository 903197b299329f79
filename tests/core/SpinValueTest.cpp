// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/SpinValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace velmar {
namespace {

// Exercises a number field that stores its text and works out the number when asked. Typed text
// goes in through setText unchanged, and value() parses it, falling back to the minimum when it is
// no 32-bit number. Clamping happens only on the way in through setValue and step, or when
// clampText is called on text already typed. The setters return whether the text changed, which
// the tests check along with the text itself.
TEST(SpinValue, ReadsTheTextUnclamped) {
    const struct {
        Bytes text;
        std::int32_t value;
    } cases[] = {
        {"3", 3},          {"0", 0},
        {"-7", -7},        {"99", 99},
        {" 5", 5},         {"+2", 2},
        {"$A", 10},        {"", 1},
        {"-", 1},          {"+", 1},
        {"5 ", 1},         {"abc", 1},
        {"1,5", 1},        {"2147483647", 2147483647},
        {"2147483648", 1},
    };
    // The minimum 1 doubles as the answer for unreadable text, while -7 and 99 lie outside 1..10
    // and still come back as they are. A leading space is accepted, a trailing one is not.
    SpinValue spin(1, 10, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        spin.setText(c.text);
        EXPECT_EQ(spin.text(), c.text);
        EXPECT_EQ(spin.value(), c.value);
    }
}

TEST(SpinValue, StartsWithTheGivenValueAsText) {
    const SpinValue spin(1, 4, 3);
    EXPECT_EQ(spin.text(), "3");
    EXPECT_EQ(spin.value(), 3);
    EXPECT_EQ(spin.minValue(), 1);
    EXPECT_EQ(spin.maxValue(), 4);
}

TEST(SpinValue, SetValueClamps) {
    const struct {
        std::int32_t min;
        std::int32_t max;
        // Wider than the bounds on purpose: 4294967296 cut to 32 bits would be 0, and the range
        // 0..100 would then give 0 instead of 100.
        std::int64_t set;
        Bytes text;
    } cases[] = {
        {1, 4, 3, "3"},
        {1, 4, 1, "1"},
        {1, 4, 4, "4"},
        {1, 4, 0, "1"},
        {1, 4, 5, "4"},
        {1, 4, -100, "1"},
        {-10, -2, 0, "-2"},
        {-10, -2, -11, "-10"},
        {0, 100, 4294967296LL, "100"},
        // Equal bounds clamp nothing, not even past the 32-bit range.
        {0, 0, 7, "7"},
        {0, 0, -7, "-7"},
        {5, 5, 4294967296LL, "4294967296"},
        // Crossed bounds: below the minimum gives the minimum, anything else
        // lies above the maximum and gives the maximum.
        {10, 1, 5, "10"},
        {10, 1, 0, "10"},
        {10, 1, 10, "1"},
        {10, 1, 11, "1"},
        {10, 1, 100, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " +
                     std::to_string(c.set));
        SpinValue spin(c.min, c.max, 0);
        // No case ends in "x", so setValue has to change the text and return true whatever the
        // constructor left there.
        spin.setText("x");
        EXPECT_TRUE(spin.setValue(c.set));
        EXPECT_EQ(spin.text(), c.text);
        // The bare clamp must agree with the stored text; stoll is needed because one expected
        // text exceeds 32 bits.
        EXPECT_EQ(spin.clamp(c.set), std::stoll(c.text));
    }
}

TEST(SpinValue, TextTooLongForANumberReadsAsMinimum) {
    SpinValue spin(5, 5, 5);
    // Equal bounds let the number through unclamped, so the text holds more than value() can
    // return and the minimum is read instead.
    spin.setValue(4294967296LL);
    EXPECT_EQ(spin.value(), 5);
}

TEST(SpinValue, ReportsOnlyRealChanges) {
    SpinValue spin(1, 4, 2);
    EXPECT_FALSE(spin.setText("2"));
    // Changes are judged by text, not by number: "02" and "2" both read as 2 but count as
    // different.
    EXPECT_TRUE(spin.setText("02"));
    EXPECT_EQ(spin.value(), 2);
    EXPECT_TRUE(spin.setValue(2)); // "02" becomes "2"
    EXPECT_FALSE(spin.setValue(2));
    EXPECT_TRUE(spin.setValue(9)); // clamps to 4 ...
    EXPECT_EQ(spin.text(), "4");
    EXPECT_FALSE(spin.setValue(4)); // ... and 4 it stays
    EXPECT_FALSE(spin.setValue(9));
    EXPECT_TRUE(spin.setText(""));
    EXPECT_FALSE(spin.setText(""));
}

TEST(SpinValue, BoundsNeverTouchTheText) {
    SpinValue spin(1, 10, 8);
    spin.setMaxValue(4);
    EXPECT_EQ(spin.text(), "8");
    EXPECT_EQ(spin.value(), 8);
    // Puts the minimum 9 above the maximum 4; neither setter adjusts the other bound.
    spin.setMinValue(9);
    EXPECT_EQ(spin.text(), "8");
    EXPECT_EQ(spin.minValue(), 9);
    EXPECT_EQ(spin.maxValue(), 4);
    spin.setText("x");
    EXPECT_EQ(spin.value(), 9); // a non-number reads as the current minimum
}

TEST(SpinValue, ClampTextOnLeavingTheField) {
    const struct {
        std::int32_t min;
        std::int32_t max;
        Bytes text;
        bool changed;
        Bytes after;
    } cases[] = {
        {1, 4, "5", true, "4"},
        {1, 4, "0", true, "1"},
        {1, 4, "+9", true, "4"},
        {1, 4, " -3", true, "1"},
        {1, 4, "$FF", true, "4"},
        // In range: kept as typed.
        {1, 4, "3", false, "3"},
        {1, 4, "+3", false, "+3"},
        {1, 4, " 2", false, " 2"},
        {1, 4, "04", false, "04"},
        // Not a number: kept as typed.
        {1, 4, "", false, ""},
        {1, 4, "-", false, "-"},
        {1, 4, "9 ", false, "9 "},
        {1, 4, "99999999999", false, "99999999999"},
        // Equal bounds: nothing is out of range.
        {3, 3, "100", false, "100"},
        // Crossed bounds: no number is in range.
        {10, 1, "5", true, "10"},
        {10, 1, "11", true, "1"},
        {10, 1, "10", true, "1"},
        {10, 1, "1", true, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " '" + c.text + "'");
        SpinValue spin(c.min, c.max, c.min);
        // The return value is left unchecked, since the typed text may equal the text the field
        // started with.
        spin.setText(c.text);
        EXPECT_EQ(spin.clampText(), c.changed);
        EXPECT_EQ(spin.text(), c.after);
    }
}

TEST(SpinValue, StepGoesThroughTheClampedSet) {
    SpinValue spin(1, 3, 2);
    EXPECT_TRUE(spin.step(1));
    EXPECT_EQ(spin.text(), "3");
    EXPECT_FALSE(spin.step(1));
    EXPECT_EQ(spin.text(), "3");
    spin.setText("7"); // out of range as typed
    // The step starts from the typed 7, not from the maximum: 7 - 1 = 6, which clamps to 3.
    EXPECT_TRUE(spin.step(-1));
    EXPECT_EQ(spin.text(), "3");
    spin.setText("x"); // reads as the minimum
    EXPECT_TRUE(spin.step(1));
    EXPECT_EQ(spin.text(), "2");

    SpinValue wide(std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::int32_t>::max(),
                   std::numeric_limits<std::int32_t>::max());
    // The sum 2147483648 has to be formed in more than 32 bits; it then clamps back to the same
    // text, so no change is reported.
    EXPECT_FALSE(wide.step(1)); // no overflow past the top
    EXPECT_EQ(wide.text(), "2147483647");
    wide.setValue(std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(wide.step(-1));
    EXPECT_EQ(wide.text(), "-2147483648");
}

} // namespace
} // namespace velmar
