// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>
#include <limits>

namespace velmar {
namespace {

// The generator written out a second way: the full product in 64 bits, the
// modulus taken with %, and the result by division instead of a shift.
struct ReferenceGenerator {
    std::uint64_t seed = 0;
    // Advances the seed first and scales the new seed into 0..n-1. Both products fit in 64 bits,
    // as seed and n stay below 2^32. With seed 3698175007 and n = 8 the quotient is 6.89, which
    // gives 6.
    std::uint64_t draw(std::uint64_t n) {
        seed = (seed * 134775813ull + 1ull) % 4294967296ull;
        return seed * n / 4294967296ull;
    }
};

TEST(RandomSource, FirstDrawsFromSeedZero) {
    // Computed beforehand outside this program.
    struct Step {
        std::uint32_t seed;
        std::uint32_t draw8;
        std::uint32_t draw1000001;
    };
    const Step steps[] = {
        {1u, 0u, 0u},
        {134775814u, 0u, 31379u},
        {3698175007u, 6u, 861049u},
        {870078620u, 1u, 202581u},
        {1172187917u, 2u, 272921u},
    };
    const FixedClock clock;
    // The seed's path does not depend on the size asked for, so two sources drawing in step share
    // one list of seeds.
    RandomSource eights(clock);
    RandomSource millions(clock);
    EXPECT_EQ(eights.seed(), 0u);
    for (const Step& step : steps) {
        EXPECT_EQ(eights.Draw(8), step.draw8);
        EXPECT_EQ(eights.seed(), step.seed);
        EXPECT_EQ(millions.Draw(1000001), step.draw1000001);
        EXPECT_EQ(millions.seed(), step.seed);
    }
}

TEST(RandomSource, LongRunMatchesReferenceForManySizes) {
    // Size 1 can only give 0, while the largest sizes bring the product close to 2^64, where
    // arithmetic cut to 32 bits would lose the result.
    const std::uint32_t sizes[] = {
        1u,       2u,          6u,
        8u,       10u,         100u,
        1000001u, 0x7FFFFFFFu, std::numeric_limits<std::uint32_t>::max()};
    const FixedClock clock;
    for (const std::uint32_t n : sizes) {
        SCOPED_TRACE(n);
        RandomSource source(clock);
        ReferenceGenerator reference;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t got = source.Draw(n);
            // ASSERT rather than EXPECT: after one mismatch the two seeds may stay apart, and the
            // remaining draws would only repeat the failure.
            ASSERT_EQ(got, reference.draw(n)) << "draw " << i;
            ASSERT_LT(got, n);
            ASSERT_EQ(source.seed(), reference.seed);
        }
    }
}

TEST(RandomSource, NextSeedIsTheStepOfDraw) {
    const std::uint32_t seeds[] = {0u, 1u, 86399999u, 0x80000000u, 0xFFFFFFFFu};
    const FixedClock clock;
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        ReferenceGenerator reference{seed};
        // Called only to advance the seed; with n = 1 the result is 0 anyway.
        reference.draw(1);
        EXPECT_EQ(RandomSource::NextSeed(seed), reference.seed);

        RandomSource source(clock);
        source.setSeed(seed);
        EXPECT_EQ(source.seed(), seed);
        source.Draw(8);
        EXPECT_EQ(source.seed(), reference.seed);
    }
    EXPECT_EQ(RandomSource::Multiplier, 134775813u);
}

TEST(RandomSource, ReseedTakesTheClockValueEachTime) {
    FixedClock clock(86399999u);
    RandomSource source(clock);
    // Moves the seed off its starting value, so that Reseed is seen to replace a used seed and not
    // only a fresh one.
    source.Draw(8);
    source.Reseed();
    EXPECT_EQ(source.seed(), 86399999u);

    // The source keeps a reference to the clock, so a later time is seen.
    clock.setMilliseconds(12345678u);
    // Changing the clock leaves the seed alone until the next Reseed.
    EXPECT_EQ(source.seed(), 86399999u);
    source.Reseed();
    EXPECT_EQ(source.seed(), 12345678u);

    ReferenceGenerator reference{12345678u};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(source.Draw(1000001), reference.draw(1000001));

    clock.setMilliseconds(0u);
    source.Reseed();
    EXPECT_EQ(source.seed(), 0u);
    // Seed 0 steps to 1, and 1 * 8 / 2^32 rounds down to 0.
    EXPECT_EQ(source.Draw(8), 0u);
}

std::uint32_t WallMillisecondsSinceMidnightUtc() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // The remainder by 86400 is the number of seconds since UTC midnight, so the largest result is
    // 86399 * 1000 + 999 = 86399999.
    return static_cast<std::uint32_t>((now.tv_sec % 86400) * 1000 + now.tv_usec / 1000);
}

TEST(RandomSource, SystemClockIsTheUtcTimeOfDay) {
    const SystemClock clock;
    for (int i = 0; i < 100; ++i)
        ASSERT_LE(clock.MillisecondsSinceMidnightUtc(), 86399999u);

    // Bracketed by the wall clock read before and after; a bracket that
    // spans midnight says nothing and is taken again.
    bool bracketed = false;
    for (int attempt = 0; attempt < 3 && !bracketed; ++attempt) {
        const std::uint32_t before = WallMillisecondsSinceMidnightUtc();
        const std::uint32_t value = clock.MillisecondsSinceMidnightUtc();
        const std::uint32_t after = WallMillisecondsSinceMidnightUtc();
        if (before > after)
            continue;
        bracketed = true;
        // Equality is allowed on both sides, since all three readings can fall within the same
        // millisecond.
        EXPECT_LE(before, value);
        EXPECT_LE(value, after);
    }
    EXPECT_TRUE(bracketed);

    RandomSource source(clock);
    source.Reseed();
    EXPECT_LE(source.seed(), 86399999u);
}

} // namespace
} // namespace velmar
