// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "combat/CombatSlot.h"

#include "core/Cp1250.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {
namespace {

// The generator's formula, written out independently of RandomSource.
struct Lcg {
    std::uint32_t seed;

    // Advances the seed modulo 2^32, then scales it to 0..n-1 by taking the upper half of the
    // 64-bit product. From seed 0 the next seed is 1, and Draw(8) gives 8 >> 32, which is 0.
    std::uint32_t Draw(std::uint32_t n) {
        seed = static_cast<std::uint32_t>(std::uint64_t{seed} * 134775813u + 1u);
        return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
    }
};

// The lives an arming must roll: one d8 per die plus the bonus, rolled again
// while below 1. Counts the draws it used.
std::int64_t ExpectedRoll(Lcg& lcg, std::int64_t dice, std::int64_t bonus, int* draws = nullptr) {
    std::int64_t total;
    // Declared outside the loop so that the draws of rejected rounds are counted too, while the
    // total starts again from the bonus in each round.
    int used = 0;
    do {
        total = bonus;
        for (std::int64_t i = 0; i < dice; ++i, ++used)
            total += lcg.Draw(8) + 1;
    } while (total < 1);
    if (draws)
        *draws = used;
    return total;
}

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a caught error
// can be classified inside its handler.
bool IsConvertError(const Error& e) {
    return dynamic_cast<const ConvertError*>(&e) != nullptr;
}

// Both ends of the 32-bit range are included. Zero is a usable seed, as the added 1 moves the
// generator off it.
const std::uint32_t Seeds[] = {0u, 1u, 123456789u, 0x9E3779B9u, 0xFFFFFFFFu};

TEST(CombatSlot, MarksAreTheCodePageBytes) {
    EXPECT_EQ(Cp1250Decode(WoundMark), u"\u00A7"); // section sign
    EXPECT_EQ(Cp1250Decode(DeathMark), u"\u2020"); // dagger
}

// Runs the arming and the model from the same seed and compares the results. The final seeds are
// compared as well, because an extra or missing draw could otherwise go unnoticed when the lives
// happen to agree.
TEST(CombatSlot, ArmRollsLivesFromTheVitality) {
    const struct {
        const char* vitality;
        int dice, bonus;
        // The bounds come from all ones and all eights: 12-2 spans 12 - 2 = 10 to 96 - 2 = 94. The
        // lower bound is never less than 1, since smaller totals are rolled again.
        std::int64_t minLives, maxLives;
        int draws; // -1 where the roll may be repeated
    } cases[] = {
        {"3+1", 3, 1, 4, 25, 3},
        {"2-1", 2, -1, 1, 15, 2},
        {"1-7", 1, -7, 1, 1, -1},
        {"+3", 0, 3, 3, 3, 0},
        {"12-2", 12, -2, 10, 94, 12},
        {"3+12", 3, 1, 4, 25, 3},
        {"10000+7", 10000, 7, 10007, 80007, 10000},
    };
    FixedClock clock(55555);
    for (const auto& c : cases) {
        for (std::uint32_t seed : Seeds) {
            SCOPED_TRACE(std::string(c.vitality) + " seed " + std::to_string(seed));
            RandomSource random(clock);
            random.setSeed(seed);
            Lcg lcg{seed};
            int draws = 0;
            const std::int64_t expected = ExpectedRoll(lcg, c.dice, c.bonus, &draws);

            CombatSlot slot;
            // Set beforehand so that the check below proves the arming clears it, rather than
            // seeing a value that was false all along.
            slot.IsDead = true;
            ArmSlot(slot, c.vitality, "8", random);

            EXPECT_EQ(slot.lives, std::to_string(expected));
            EXPECT_EQ(slot.MaxLives, expected);
            EXPECT_GE(expected, c.minLives);
            EXPECT_LE(expected, c.maxLives);
            // 1-7 rolls until the die shows 8, so its number of draws depends on the seed and has
            // no fixed expectation.
            if (c.draws >= 0) {
                EXPECT_EQ(draws, c.draws);
            }
            EXPECT_EQ(random.seed(), lcg.seed); // no reseed, no extra draw
            // A resilience of 8 divides the maximum by 6 and drops the remainder: 25 lives give a
            // threshold of 4.
            EXPECT_EQ(slot.WoundThreshold, expected / 6);
            EXPECT_FALSE(slot.IsDead);
            EXPECT_TRUE(slot.enabled);
        }
    }
}

// With a bonus of -7 a single die yields life only on an 8, which leaves exactly 1. Whatever the
// seed and however many rounds it takes, the result must be the same.
TEST(CombatSlot, OneMinusSevenAlwaysGivesOneLife) {
    FixedClock clock;
    RandomSource random(clock);
    for (std::uint32_t i = 0; i < 500; ++i) {
        // The unsigned product wraps modulo 2^32, which spreads the 500 seeds over the whole range
        // instead of testing neighbours.
        random.setSeed(i * 2654435761u);
        CombatSlot slot;
        ArmSlot(slot, "1-7", "3", random);
        ASSERT_EQ(slot.lives, "1") << "seed " << i * 2654435761u;
        ASSERT_EQ(slot.MaxLives, 1);
        ASSERT_EQ(slot.WoundThreshold, 0);
    }
}

// Uses the largest dice count seven digits can hold, so a limit on the count or a shortcut for the
// sum would show up in the lives or in the seed.
TEST(CombatSlot, HugeDiceCountRollsEveryDie) {
    FixedClock clock;
    RandomSource random(clock);
    random.setSeed(1);
    Lcg lcg{1};
    const std::int64_t expected = ExpectedRoll(lcg, 9999999, 9);

    CombatSlot slot;
    ArmSlot(slot, "9999999+9", "0", random);

    EXPECT_EQ(slot.lives, std::to_string(expected));
    EXPECT_EQ(random.seed(), lcg.seed);
    // The mean is 4.5 per die; the standard deviation of the sum is about 7250.
    EXPECT_NEAR(static_cast<double>(expected), 4.5 * 9999999 + 9, 100000.0);
    // A resilience of 0 gives the constant 1, however large the maximum is.
    EXPECT_EQ(slot.WoundThreshold, 1);
}

// Both slots share one generator, so the second roll has to begin at the seed the first one left
// behind. The model is rolled in the same order, three draws for each arming.
TEST(CombatSlot, TwoArmingsTakeSuccessiveDraws) {
    FixedClock clock(86399999);
    RandomSource random(clock);
    random.setSeed(4242);
    Lcg lcg{4242};
    const std::int64_t first = ExpectedRoll(lcg, 3, 1);
    const std::int64_t second = ExpectedRoll(lcg, 3, 1);

    CombatSlot one, two;
    ArmSlot(one, "3+1", "2", random);
    ArmSlot(two, "3+1", "2", random);

    EXPECT_EQ(one.lives, std::to_string(first));
    EXPECT_EQ(two.lives, std::to_string(second));
    EXPECT_EQ(random.seed(), lcg.seed);
}

// A bad vitality line stops the arming after the controls were enabled and
// before any draw, leaving every other value as it was.
TEST(CombatSlot, BadVitalityLeavesTheSlotAsItWas) {
    const struct {
        const char* vitality;
        // Null marks the vitalities that parse but can never reach 1, such as 1-9, whose best roll
        // is 8 - 9 = -1. These are told apart by the error's type and the line it carries, not by
        // its text.
        const char* message;
        bool convertError;
    } cases[] = {
        {"x+1", "'x' is not a valid integer value", true},
        {"3x1", "'x' is not a valid integer value", true},
        {"", "'' is not a valid integer value", true},
        {"3+", "'3+' is not a valid integer value", true},
        // Never a life: a typed error that names the line.
        {"0+0", nullptr, false},
        {"1-9", nullptr, false},
        {"+0", nullptr, false},
        {"-3", nullptr, false},
    };
    FixedClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vitality);
        RandomSource random(clock);
        random.setSeed(777);
        CombatSlot slot;
        // These values differ from those of an idle slot, so an arming that resets or recomputes
        // them before it fails is caught by the checks after the handler.
        slot.mark = WoundMark;
        slot.magic = "2";
        slot.WoundThreshold = 7;
        slot.IsDead = true;
        try {
            ArmSlot(slot, c.vitality, "8", random);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(IsConvertError(e), c.convertError);
            const auto* never = dynamic_cast<const NeverLivingVitalityError*>(&e);
            // A null message and this error type must go together, so the test also fails if a
            // plain conversion error turns up as a never-living one.
            EXPECT_EQ(never != nullptr, c.message == nullptr);
            if (never) {
                EXPECT_EQ(never->vitality(), c.vitality);
            }
        }
        EXPECT_TRUE(slot.enabled);
        EXPECT_EQ(slot.lives, "0");
        EXPECT_EQ(slot.MaxLives, 0);
        EXPECT_EQ(slot.WoundThreshold, 7);
        EXPECT_TRUE(slot.IsDead);
        EXPECT_EQ(slot.mark, WoundMark);
        EXPECT_EQ(slot.magic, "2");
        // An unchanged seed proves that no die was drawn, so a failed arming does not shift the
        // rolls that follow it.
        EXPECT_EQ(random.seed(), 777u);
    }
}

// The limit is a best roll of at least 1: 1-7 can give 8 - 7 = 1, but 1-8 gives at most 0. Without
// dice the bonus alone decides, so 0 and 1 pass and 0 and 0 do not.
TEST(CombatSlot, VitalityThatCanGiveLife) {
    struct Case {
        std::int32_t dice, bonus;
        bool canLive;
    };
    const Case cases[] = {{0, 0, false},  {0, 1, true},  {1, -7, true},  {1, -8, false},
                          {1, -9, false}, {2, -9, true}, {0, -1, false}, {1234567, 9, true}};
    for (const Case& c : cases)
        EXPECT_EQ(VitalityCanGiveLife(c.dice, c.bonus), c.canLive) << c.dice << " " << c.bonus;
}

TEST(CombatSlot, ThresholdFollowsTheResilienceLine) {
    // Twenty dice give at most 160 lives, and the smallest divisor is 4, so a computed threshold
    // is at most 40 and can't be mistaken for this value.
    constexpr std::int32_t Previous = 99;
    // divisor 0: the threshold is the constant given; -1: the previous one stays.
    const struct {
        // The line may start with a blank or a plus sign, and a dollar sign introduces
        // hexadecimal: $10 is 16 and so falls in the group with divisor 8.
        const char* resilience;
        int divisor;
        std::int32_t constant;
    } cases[] = {
        {"0", 0, 1},  {"1", 4, 0},   {"5", 4, 0},   {"6", 6, 0},   {"11", 6, 0},
        {"12", 8, 0}, {"16", 8, 0},  {"17", 0, 1},  {"36", 0, 1},  {" 8", 6, 0},
        {"+2", 4, 0}, {"$10", 8, 0}, {"37", -1, 0}, {"-1", -1, 0}, {"2147483647", -1, 0},
    };
    FixedClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resilience);
        RandomSource random(clock);
        random.setSeed(2024);
        Lcg lcg{2024};
        // Twenty dice without a malus total at least 20, so the model needs just one round, and at
        // most 160, so the narrowing loses nothing.
        const auto lives = static_cast<std::int32_t>(ExpectedRoll(lcg, 20, 0));
        CombatSlot slot;
        slot.WoundThreshold = Previous;
        slot.IsDead = true;

        ArmSlot(slot, "20+0", c.resilience, random);

        const std::int32_t expected = c.divisor > 0    ? lives / c.divisor
                                      : c.divisor == 0 ? c.constant
                                                       : Previous;
        EXPECT_EQ(slot.WoundThreshold, expected);
        EXPECT_EQ(slot.MaxLives, lives);
        // The arming revives the slot even for a resilience outside 0..36, where the old threshold
        // stays.
        EXPECT_FALSE(slot.IsDead);
    }
}

// A bad resilience line keeps the new roll but not the new threshold, and a
// slot still dead from before goes on acting dead.
TEST(CombatSlot, BadResilienceKeepsTheNewRoll) {
    // A trailing blank is an error although a leading one is accepted. 2147483648 is one more than
    // a signed 32-bit integer can hold.
    const char* const lines[] = {"8 ", "", "x", "-", "2147483648", "8.0"};
    FixedClock clock;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        RandomSource random(clock);
        random.setSeed(31337);
        Lcg lcg{31337};
        const std::int64_t expected = ExpectedRoll(lcg, 3, 1);
        CombatSlot slot;
        slot.WoundThreshold = 5;
        slot.IsDead = true;
        try {
            ArmSlot(slot, "3+1", line, random);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            // Here the message quotes the whole line, unlike a bad character in the vitality,
            // which is named alone.
            EXPECT_EQ(e.what(), "'" + std::string(line) + "' is not a valid integer value");
        }
        EXPECT_TRUE(slot.enabled);
        EXPECT_EQ(slot.lives, std::to_string(expected));
        EXPECT_EQ(slot.MaxLives, expected);
        EXPECT_EQ(slot.WoundThreshold, 5);
        EXPECT_TRUE(slot.IsDead);

        // The roll is at least 4, so on a living slot this damage would lower the number.
        // Unchanged lives show that the dead flag, not the lives text, makes damage do nothing.
        DamageSlot(slot, 3);
        EXPECT_EQ(slot.lives, std::to_string(expected));
        EXPECT_EQ(HealSlot(slot, 1), HealOutcome::Dead);
    }
}

// Calls the rule directly with -3 as the previous threshold, a value no division of positive lives
// can give. It comes back for a resilience below 0 or above 36; within that range the quotient is
// truncated, as in 25 / 6 = 4 and 3 / 4 = 0.
TEST(CombatSlot, WoundThresholdTable) {
    const struct {
        std::int32_t resilience, maxLives, expected;
    } cases[] = {
        {8, 25, 4},   {2, 3, 0},           {0, 48, 1},          {1, 48, 12}, {5, 48, 12},
        {6, 48, 8},   {11, 48, 8},         {12, 48, 6},         {16, 48, 6}, {17, 48, 1},
        {36, 48, 1},  {0, 1, 1},           {1, 25, 6},          {12, 25, 3}, {37, 48, -3},
        {-1, 48, -3}, {INT32_MIN, 48, -3}, {INT32_MAX, 48, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resilience) + " / " + std::to_string(c.maxLives));
        EXPECT_EQ(WoundThresholdFor(c.resilience, c.maxLives, -3), c.expected);
    }
}

enum class Op { Damage, Heal };

// One operation with the visible state expected right after it. The slot carries over from step to
// step, so the order of the steps matters.
struct Step {
    Op op;
    std::int32_t amount;
    const char* lives; // nullptr: the death mark
    bool marked;
    bool dead;
};

// The starting state is set directly rather than by arming, which allows states such as dead with
// lives left. The maximum and the threshold must hold through all the steps.
struct Sequence {
    const char* name;
    const char* lives;
    std::int32_t maxLives;
    std::int32_t threshold;
    bool marked;
    bool dead;
    std::vector<Step> steps;
};

// Damage sets the mark when the lives left are at or below the threshold, or are exactly 1, and
// keeps a mark already there. Healing looks at the threshold alone: with threshold 0 and 1 life,
// damage of 0 marks the slot and healing by 0 clears it. Reaching 0 replaces the lives with the
// death mark and removes the wound mark. Healing stops at the maximum, even where 2147483600 +
// 1000 would exceed 32 bits.
TEST(CombatSlot, DamageAndHealingSequences) {
    const Sequence sequences[] = {
        {"threshold reached and passed",
         "10",
         10,
         4,
         false,
         false,
         {{Op::Damage, 6, "4", true, false},
          {Op::Damage, 0, "4", true, false},
          {Op::Heal, 0, "4", true, false},
          {Op::Heal, 1, "5", false, false},
          {Op::Damage, 1, "4", true, false},
          {Op::Heal, 1000, "10", false, false}}},
        {"damage to exactly 0 kills",
         "10",
         10,
         4,
         false,
         false,
         {{Op::Damage, 10, nullptr, false, true},
          {Op::Damage, 5, nullptr, false, true},
          {Op::Heal, 3, nullptr, false, true}}},
        {"death removes the mark",
         "10",
         10,
         4,
         false,
         false,
         {{Op::Damage, 7, "3", true, false}, {Op::Damage, 3, nullptr, false, true}}},
        {"exactly one life",
         "2",
         2,
         0,
         false,
         false,
         {{Op::Damage, 1, "1", true, false},
          {Op::Heal, 0, "1", false, false},
          {Op::Damage, 0, "1", true, false},
          {Op::Damage, 1, nullptr, false, true}}},
        {"damage keeps an earlier mark",
         "10",
         10,
         4,
         true,
         false,
         {{Op::Damage, 1, "9", true, false}, {Op::Heal, 0, "9", false, false}}},
        {"healing stops at the maximum",
         "7",
         10,
         2,
         false,
         false,
         {{Op::Heal, 2, "9", false, false}, {Op::Heal, 1000, "10", false, false}}},
        {"still dead with lives from a failed arming",
         "5",
         5,
         1,
         false,
         true,
         {{Op::Damage, 3, "5", false, true}, {Op::Heal, 1, "5", false, true}}},
        {"zero lives after a failed arming",
         "0",
         0,
         0,
         false,
         false,
         {{Op::Heal, 5, "0", false, false}, {Op::Damage, 0, nullptr, false, true}}},
        {"largest damage", "3", 3, 0, false, false, {{Op::Damage, 1000, nullptr, false, true}}},
        {"no overflow at the top",
         "2147483600",
         INT32_MAX,
         0,
         false,
         false,
         {{Op::Heal, 1000, "2147483647", false, false},
          {Op::Damage, INT32_MAX, nullptr, false, true}}},
    };
    for (const auto& s : sequences) {
        CombatSlot slot;
        slot.lives = s.lives;
        slot.MaxLives = s.maxLives;
        slot.WoundThreshold = s.threshold;
        slot.mark = s.marked ? Bytes(WoundMark) : Bytes();
        slot.IsDead = s.dead;
        slot.enabled = true;
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            SCOPED_TRACE(std::string(s.name) + ", step " + std::to_string(i + 1));
            // Taken before the step, because the healing outcome depends on whether the slot was
            // already dead when the call came.
            const bool deadBefore = slot.IsDead;
            if (step.op == Op::Damage) {
                DamageSlot(slot, step.amount);
            } else {
                EXPECT_EQ(HealSlot(slot, step.amount),
                          deadBefore ? HealOutcome::Dead : HealOutcome::Healed);
            }
            EXPECT_EQ(slot.lives, step.lives ? Bytes(step.lives) : Bytes(DeathMark));
            EXPECT_EQ(slot.mark, step.marked ? Bytes(WoundMark) : Bytes());
            EXPECT_EQ(slot.IsDead, step.dead);
            EXPECT_EQ(slot.MaxLives, s.maxLives);
            EXPECT_EQ(slot.WoundThreshold, s.threshold);
        }
    }
}

// Magic is kept as decimal text and stays within 0..2147483647. From 2147483646 the first of three
// steps up reaches the limit and the other two change nothing.
TEST(CombatSlot, MagicPoints) {
    const struct {
        const char* start;
        const char* ops; // '+' MagicUp, '-' MagicDown
        bool dead;
        const char* expected;
    } cases[] = {
        {"0", "-", false, "0"},
        {"0", "++-", false, "1"},
        {"1", "--", false, "0"},
        {"5", "---", false, "2"},
        {"0", "++++", true, "4"}, // a dead instance's magic still counts
        {"2147483646", "+++", false, "2147483647"},
        {"2147483647", "-", false, "2147483646"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.ops);
        CombatSlot slot;
        slot.magic = c.start;
        slot.IsDead = c.dead;
        for (const char* op = c.ops; *op; ++op)
            *op == '+' ? MagicUp(slot) : MagicDown(slot);
        EXPECT_EQ(slot.magic, c.expected);
    }
}

// Both return the slot to idle; only the reset also clears mark and magic.
// Neither touches the threshold or the death of the instance.
TEST(CombatSlot, DisarmAndResetLeaveThresholdAndDeath) {
    const struct {
        const char* name;
        // A plain function pointer lets both operations run through the same checks, with the flag
        // below holding their one expected difference.
        void (*op)(CombatSlot&);
        bool keepsMarkAndMagic;
    } cases[] = {{"disarm", DisarmSlot, true}, {"reset", ResetSlot, false}};
    for (const auto& c : cases) {
        for (bool dead : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dead ? " dead" : " wounded"));
            CombatSlot slot;
            // The two starting states are consistent ones: a dead slot shows the death mark and no
            // wound mark, a living one a number and the wound mark.
            slot.lives = dead ? Bytes(DeathMark) : Bytes("3");
            slot.mark = dead ? Bytes() : Bytes(WoundMark);
            slot.magic = "6";
            slot.MaxLives = 12;
            slot.WoundThreshold = 4;
            slot.IsDead = dead;
            slot.enabled = true;

            c.op(slot);

            EXPECT_EQ(slot.lives, "0");
            EXPECT_FALSE(slot.enabled);
            EXPECT_EQ(slot.MaxLives, 0);
            EXPECT_EQ(slot.WoundThreshold, 4);
            // The flag outlives the death mark: the lives read 0 again, yet the slot still counts
            // as dead until an arming succeeds.
            EXPECT_EQ(slot.IsDead, dead);
            const Bytes mark = dead ? Bytes() : Bytes(WoundMark);
            EXPECT_EQ(slot.mark, c.keepsMarkAndMagic ? mark : Bytes());
            EXPECT_EQ(slot.magic, c.keepsMarkAndMagic ? "6" : "0");
        }
    }
}

TEST(CombatSlot, ReArmingKeepsMarkAndMagicUntilHealed) {
    FixedClock clock;
    RandomSource random(clock);
    CombatSlot slot;
    ArmSlot(slot, "+9", "2", random); // 9 lives, threshold 2
    // 9 - 7 leaves 2, which equals the threshold, and that is enough for the mark. Without dice
    // the 9 lives are certain, so no seed is needed.
    DamageSlot(slot, 7);
    MagicUp(slot);
    ASSERT_EQ(slot.mark, WoundMark);
    DisarmSlot(slot);
    EXPECT_EQ(slot.mark, WoundMark);

    ArmSlot(slot, "+9", "2", random);
    EXPECT_EQ(slot.lives, "9");
    EXPECT_EQ(slot.mark, WoundMark);
    EXPECT_EQ(slot.magic, "1");
    // Healing by 0 adds no lives but checks the mark again, and 9 lives are above the threshold of
    // 2.
    EXPECT_EQ(HealSlot(slot, 0), HealOutcome::Healed);
    EXPECT_EQ(slot.mark, "");
}

TEST(CombatSlot, KilledSlotLivesAgainAfterReArming) {
    FixedClock clock;
    RandomSource random(clock);
    random.setSeed(99);
    CombatSlot killed, other;
    ArmSlot(other, "2+0", "0", random);
    // Two dice give at most 16, so 1000 kills whatever was rolled.
    DamageSlot(other, 1000);
    ArmSlot(killed, "2+0", "0", random);
    DamageSlot(killed, 1000);
    ASSERT_TRUE(killed.IsDead);

    DisarmSlot(killed);
    // The model starts from the generator's present seed, because the two earlier armings have
    // already used draws.
    Lcg lcg{random.seed()};
    const std::int64_t expected = ExpectedRoll(lcg, 2, 0);
    ArmSlot(killed, "2+0", "0", random);

    EXPECT_FALSE(killed.IsDead);
    EXPECT_EQ(killed.lives, std::to_string(expected));
    EXPECT_TRUE(other.IsDead);
    EXPECT_EQ(other.lives, DeathMark);
    // The new roll is at least 2, so the slot survives this and its lives remain a number.
    DamageSlot(killed, 1);
    EXPECT_EQ(killed.lives, std::to_string(expected - 1));
}

} // namespace
} // namespace velmar
