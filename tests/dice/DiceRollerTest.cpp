// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dice roller's rules: the range from the count and the die size, the
// count's limits, typed bounds, and the roll with a pinned clock.

#include "dice/DiceRoller.h"

#include "core/Cp1250.h"
#include "core/IntText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmar {
namespace {

// Drives a DiceRoller as its window would: the count and the die set both bounds, typed texts
// override them, and roll() reseeds the random source from the clock and leaves a total as text.
// Expected totals come from PlainRoll, which repeats the draw loop on a clock and source of its
// own. The seed left behind is compared too, so a missing or extra draw shows up even when the
// total happens to agree.
constexpr std::int32_t MaxUpper = DiceRoller::MaxUpper;

// The roll as the plain loop makes it from a given clock value.
std::uint32_t PlainRoll(std::uint32_t clockMs, std::uint32_t upper, std::uint32_t lower,
                        std::uint32_t* finalSeed = nullptr) {
    // A private clock and source, so that working out the expected roll leaves the fixture's own
    // seed untouched.
    FixedClock clock(clockMs);
    RandomSource random(clock);
    random.Reseed();
    std::uint32_t result = 0;
    // Draws from 0..upper and throws away what lies below lower, which keeps the remaining values
    // equally likely: for 3..18 the draws 0, 1 and 2 are repeated. With lower 0 nothing is drawn.
    // With lower above upper the loop would not end, so callers must rule that out first.
    while (result < lower)
        result = random.Draw(upper + 1u);
    if (finalSeed)
        *finalSeed = random.seed();
    return result;
}

// Each test gets a fresh fixture, with the clock at 0 and a new roller. The helpers stand in for
// the user's actions and for the comparisons shared by the tests.
class DiceRollerTest : public ::testing::Test {
protected:
    // What the window does when the user types into `po`.
    void typeUpper(const Bytes& text) {
        // The roller is told only of a real change; upperChanged then makes the number read from
        // the upper text the maximum of the lower field.
        if (roller.upper().setText(text))
            roller.upperChanged();
    }
    // No follow-up call is needed here, as the lower text affects no other field and is read when
    // rolling.
    void typeLower(const Bytes& text) { roller.lower().setText(text); }
    void raiseCount(int times) {
        for (int i = 0; i < times; ++i)
            roller.addDie();
    }
    void expectRange(std::int32_t lower, std::int32_t upper) {
        EXPECT_EQ(roller.lower().text(), IntToStr(lower));
        EXPECT_EQ(roller.upper().text(), IntToStr(upper));
        // The lower field's maximum has to follow the upper bound, or its arrows and clampText
        // would work with an outdated limit.
        EXPECT_EQ(roller.lower().maxValue(), upper);
    }
    // Rolls at the given clock value and checks the result against the
    // plain loop, including the seed it leaves for the combat tracker.
    void expectRollMatchesPlainLoop(std::uint32_t clockMs) {
        const auto lower = static_cast<std::uint32_t>(roller.lower().value());
        const auto upper = static_cast<std::uint32_t>(roller.upper().value());
        // These two checks are what lets PlainRoll finish, and they also rule out negative bounds,
        // which the unsigned conversions would turn into huge ones.
        ASSERT_GE(roller.lower().value(), 1);
        ASSERT_LE(roller.lower().value(), roller.upper().value());
        std::uint32_t seed = 0;
        const std::uint32_t expected = PlainRoll(clockMs, upper, lower, &seed);
        clock.setMilliseconds(clockMs);
        ASSERT_EQ(roller.roll(random), RollOutcome::Rolled);
        EXPECT_EQ(roller.result(), IntToStr(expected));
        EXPECT_EQ(random.seed(), seed);
        EXPECT_GE(expected, lower);
        EXPECT_LE(expected, upper);
    }

    // Declared before the source, which keeps a reference to it; members are built in this order
    // and destroyed in reverse.
    FixedClock clock{0};
    RandomSource random{clock};
    DiceRoller roller;
};

TEST_F(DiceRollerTest, StartsAsOneTwoSidedDie) {
    EXPECT_EQ(roller.count(), "1");
    EXPECT_EQ(roller.dieLabel(), "k2");
    EXPECT_EQ(roller.dieIndex(), 0);
    EXPECT_EQ(roller.lower().text(), "1");
    EXPECT_EQ(roller.lower().minValue(), 1);
    EXPECT_EQ(roller.lower().maxValue(), 2);
    EXPECT_EQ(roller.upper().text(), "2");
    EXPECT_EQ(roller.upper().minValue(), 2);
    EXPECT_EQ(roller.upper().maxValue(), MaxUpper);
    EXPECT_EQ(roller.result(), "0");
    for (std::uint32_t ms : {0u, 1u, 999u, 43200000u, 86399999u})
        expectRollMatchesPlainLoop(ms);
}

TEST_F(DiceRollerTest, DieSizeTable) {
    // Indices outside 0..8 fall back to two sides, so an empty selection (-1) still gives a usable
    // die.
    const std::map<int, std::int32_t> sizes = {
        {0, 2},  {1, 4},   {2, 6},    {3, 8},  {4, 10}, {5, 12},
        {6, 20}, {7, 100}, {8, 1000}, {-1, 2}, {9, 2},  {1000, 2},
    };
    for (const auto& [index, size] : sizes)
        EXPECT_EQ(DiceRoller::DieSize(index), size) << "index " << index;
}

TEST_F(DiceRollerTest, CountAndDieSetTheRange) {
    struct Case {
        int ups;
        int die;
        const char* label;
        std::int32_t lower;
        std::int32_t upper;
    };
    // The lower bound is the count and the upper is count times size, capped at 1000000: 3 dice of
    // 6 give 3..18, while 2000 dice of 1000 would reach 2000000 and are cut. Index -1 is kept as
    // the selection although it counts as two sides.
    const Case cases[] = {
        {0, 6, "k20", 1, 20},     {2, 2, "k6", 3, 18},
        {0, 8, "k1000", 1, 1000}, {999, 8, "k1000", 1000, 1000000},
        {4, 7, "k100", 5, 500},   {4, -1, "k2", 5, 10},
        {0, 0, "k2", 1, 2},       {1999, 8, "k1000", 2000, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts again from one die, so ups alone fixes the count. The clock and source carry
        // over, but each roll sets the seed anew.
        roller = DiceRoller();
        raiseCount(c.ups);
        roller.selectDie(c.die);
        EXPECT_EQ(roller.count(), IntToStr(c.ups + 1));
        EXPECT_EQ(roller.dieLabel(), c.label);
        EXPECT_EQ(roller.dieIndex(), c.die);
        expectRange(c.lower, c.upper);
        for (std::uint32_t ms : {7u, 5000000u})
            expectRollMatchesPlainLoop(ms);
    }
}

TEST_F(DiceRollerTest, ChangingTheDieRecomputesHandEditedBounds) {
    raiseCount(2);
    roller.selectDie(2);
    typeLower("10");
    typeUpper("12");
    // Three dice of 20 give 3..60, and the typed 10 and 12 are lost.
    roller.selectDie(6);
    EXPECT_EQ(roller.dieLabel(), "k20");
    expectRange(3, 60);
}

TEST_F(DiceRollerTest, DownAtOneChangesNothing) {
    roller.selectDie(2);
    typeLower("4");
    typeUpper("5");
    // With the count already at 1 nothing is recomputed, so the typed 4 and 5 survive. Going up
    // and down again below does recompute and brings back 1..6.
    roller.removeDie();
    EXPECT_EQ(roller.count(), "1");
    expectRange(4, 5);
    roller.addDie();
    roller.removeDie();
    EXPECT_EQ(roller.count(), "1");
    expectRange(1, 6);
}

TEST_F(DiceRollerTest, CountRunsToOneMillionAndOne) {
    raiseCount(999999);
    EXPECT_EQ(roller.count(), "1000000");
    expectRange(1000000, 1000000);
    roller.addDie();
    EXPECT_EQ(roller.count(), "1000001");
    // The new count would make the lower bound 1000001, but it is held at the upper bound of
    // 1000000.
    expectRange(1000000, 1000000);
    for (std::uint32_t ms : {0u, 86399999u}) {
        clock.setMilliseconds(ms);
        EXPECT_EQ(roller.roll(random), RollOutcome::Rolled);
        EXPECT_EQ(roller.result(), "1000000");
    }

    // At the top the arrow does nothing at all, and hand edits stay.
    typeLower("7");
    typeUpper("9");
    roller.addDie();
    EXPECT_EQ(roller.count(), "1000001");
    expectRange(7, 9);

    // Going down, the lower bound is clamped against the typed upper bound.
    roller.removeDie();
    EXPECT_EQ(roller.count(), "1000000");
    // The lower bound 1000000 meets the typed maximum 9 and becomes 9; only afterwards is the
    // upper bound renewed, with 2000000 cut to 1000000.
    expectRange(9, 1000000);
}

TEST_F(DiceRollerTest, LowerBoundIsClampedAgainstThePreviousUpperBound) {
    raiseCount(2);
    roller.selectDie(2);
    typeUpper("3");
    EXPECT_EQ(roller.lower().maxValue(), 3);
    roller.addDie();
    EXPECT_EQ(roller.count(), "4");
    // The order matters: the lower bound 4 is clamped to the old maximum 3 before the upper bound
    // becomes 4 * 6 = 24.
    expectRange(3, 24);
}

TEST_F(DiceRollerTest, TypedUpperBoundSetsTheLowerMaximumUnclamped) {
    // Text that is no number reads as the upper field's minimum, 2. Numbers pass through whole,
    // even below that minimum or above 1000000, and "$10" is hexadecimal.
    const std::vector<std::pair<Bytes, std::int32_t>> cases = {
        {"50", 50}, {"", 2}, {"abc", 2}, {"-", 2}, {"2000000", 2000000}, {"-5", -5}, {"$10", 16},
    };
    for (const auto& [text, max] : cases) {
        SCOPED_TRACE(text);
        roller = DiceRoller();
        typeUpper(text);
        EXPECT_EQ(roller.upper().text(), text);
        EXPECT_EQ(roller.lower().maxValue(), max);
        EXPECT_EQ(roller.lower().text(), "1");
    }
}

TEST_F(DiceRollerTest, LowerArrowsReachTheTypedUpperBound) {
    typeUpper("50");
    // Only 49 steps are needed from 1 to 50; the surplus ones must stop there.
    for (int i = 0; i < 60; ++i)
        roller.lower().step(+1);
    EXPECT_EQ(roller.lower().text(), "50");
}

TEST_F(DiceRollerTest, LowerTextIsClampedOnLeavingTheField) {
    roller.selectDie(1);
    expectRange(1, 4);
    typeLower("5");
    EXPECT_EQ(roller.lower().value(), 5);
    roller.lower().clampText();
    EXPECT_EQ(roller.lower().text(), "4");
}

TEST_F(DiceRollerTest, EmptiedUpperBoundRollsAsTwo) {
    typeUpper("");
    EXPECT_EQ(roller.lower().maxValue(), 2);
    for (std::uint32_t ms : {3u, 600000u, 86000000u}) {
        expectRollMatchesPlainLoop(ms);
        EXPECT_EQ(roller.upper().text(), "");
    }
}

TEST_F(DiceRollerTest, LowerBoundZeroOrBelowShowsZeroWithoutDrawing) {
    for (const char* text : {"0", "-5", "-2147483648", "+0"}) {
        SCOPED_TRACE(text);
        // Choosing the die again restores the lower bound 1 after the previous pass. The first
        // roll then leaves a nonzero result, so the "0" found later must come from the second
        // roll.
        roller.selectDie(4);
        clock.setMilliseconds(1234u);
        ASSERT_EQ(roller.roll(random), RollOutcome::Rolled);
        ASSERT_NE(roller.result(), "0");
        typeLower(text);
        clock.setMilliseconds(98765u);
        EXPECT_EQ(roller.roll(random), RollOutcome::Rolled);
        EXPECT_EQ(roller.result(), "0");
        EXPECT_EQ(random.seed(), 98765u); // reseeded, nothing drawn
    }
}

TEST_F(DiceRollerTest, SingleValueRangeAlwaysGivesThatValue) {
    const std::vector<std::pair<Bytes, Bytes>> ranges = {
        {"1", "1"}, {"2", "2"}, {"5", "5"}, {"1000", "1000"}, {"1000000", "1000000"},
    };
    for (const auto& [lower, upper] : ranges) {
        SCOPED_TRACE(upper);
        typeUpper(upper);
        typeLower(lower);
        // Only one draw value is acceptable here, so 1000000..1000000 takes about a million draws
        // on average in the plain loop.
        for (std::uint32_t ms : {0u, 17u, 40000000u, 86399999u}) {
            clock.setMilliseconds(ms);
            ASSERT_EQ(roller.roll(random), RollOutcome::Rolled);
            EXPECT_EQ(roller.result(), upper);
        }
    }
}

TEST_F(DiceRollerTest, LargestTypedUpperBoundDoesNotOverflow) {
    // The draw size is upper + 1 = 2147483648, which overflows a signed 32-bit integer but fits an
    // unsigned one.
    typeUpper("2147483647");
    // With 2147483000 only 648 of the 2^31 possible draws are accepted, so the comparison covers a
    // very long run of rejections too.
    for (const char* lower : {"1", "1073741824", "2147483000"}) {
        SCOPED_TRACE(lower);
        typeLower(lower);
        for (std::uint32_t ms : {0u, 99999u})
            expectRollMatchesPlainLoop(ms);
    }
}

TEST_F(DiceRollerTest, LowerAboveUpperEndsAtOnceAndKeepsTheResult) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"3", "2"}, {"19", "18"}, {"1", "-7"}, {"5", "0"}, {"2", "1"}, {"2147483647", "2147483646"},
        {"7", ""}, // an empty upper bound reads as 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + ".." + c.upper);
        roller = DiceRoller();
        // The range 1..1000 gives a first result other than the initial "0", so a result that was
        // reset would be noticed below.
        roller.selectDie(8);
        clock.setMilliseconds(555u);
        ASSERT_EQ(roller.roll(random), RollOutcome::Rolled);
        const Bytes before = roller.result();
        typeUpper(c.upper);
        typeLower(c.lower);
        clock.setMilliseconds(777u);
        // Drawing would go on forever here, so the range is refused first. The bounds must be
        // compared as signed numbers: -7 taken as unsigned is 4294967289, and 1..-7 would look
        // like a wide range.
        EXPECT_EQ(roller.roll(random), RollOutcome::EmptyRange);
        EXPECT_EQ(roller.result(), before);
        EXPECT_EQ(random.seed(), 777u); // reseeded, nothing drawn

        // Once the range is mended, the next roll works.
        typeUpper("1000");
        typeLower("1");
        expectRollMatchesPlainLoop(888u);
    }
}

TEST_F(DiceRollerTest, ThreeSixSidedDiceGiveEveryTotalEquallyOften) {
    raiseCount(2);
    roller.selectDie(2);
    expectRange(3, 18);
    constexpr int Rolls = 160000;
    std::map<std::int32_t, int> counts;
    for (int i = 0; i < Rolls; ++i) {
        // Clock values spread over the whole day.
        clock.setMilliseconds(static_cast<std::uint32_t>((i * 7919LL) % 86400000LL));
        ASSERT_EQ(roller.roll(random), RollOutcome::Rolled);
        ++counts[StrToInt(roller.result())];
    }
    // Totals 3 to 18 make 16 values; the check comes before the map's first and last entries are
    // used.
    ASSERT_EQ(counts.size(), 16u);
    EXPECT_EQ(counts.begin()->first, 3);
    EXPECT_EQ(counts.rbegin()->first, 18);

    // Each total is a binomial count with p = 1/16; the difference of two of
    // them has the variance Rolls * 2p (they are negatively correlated).
    const double p = 1.0 / 16.0;
    const double expected = Rolls * p;
    // 10000 hits are expected for each total with a deviation of about 97, so counts may stray by
    // about 484.
    const double oneSd = std::sqrt(Rolls * p * (1.0 - p));
    for (const auto& [total, count] : counts)
        EXPECT_NEAR(count, expected, 5.0 * oneSd) << "total " << total;
    const double differenceSd = std::sqrt(Rolls * 2.0 * p);
    // Summing three real dice would give 10 in 27 ways and 3 in only one. Here both are single
    // draws from one range, so their counts may differ by no more than about 707.
    EXPECT_NEAR(counts[3], counts[10], 5.0 * differenceSd);
}

} // namespace
} // namespace velmar
