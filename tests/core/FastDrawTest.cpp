// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block-wise seed stepping against the plain one-draw-at-a-time loop: the
// same result, the same seed left behind, for every range and start seed.

#include "core/FastDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace velmar {
namespace {

struct Plain {
    std::uint32_t result;
    std::uint32_t seed;
};

// The loop as the roll describes it, one Draw after the other.
Plain PlainDrawLoop(std::uint32_t seed, std::uint32_t n, std::uint32_t lower) {
    FixedClock clock;
    RandomSource random(clock);
    random.setSeed(seed);
    std::uint32_t result = 0;
    while (result < lower)
        result = random.Draw(n);
    return {result, random.seed()};
}

const std::vector<std::uint32_t> StartSeeds = {
    0u, 1u, 2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 12345678u, 86399999u,
};

void ExpectSameAsPlain(std::uint32_t seed, std::uint32_t n, std::uint32_t lower) {
    const Plain expected = PlainDrawLoop(seed, n, lower);
    FixedClock clock;
    RandomSource random(clock);
    random.setSeed(seed);
    const std::uint32_t result = DrawAtLeast(random, n, lower);
    EXPECT_EQ(result, expected.result) << "seed " << seed << " n " << n << " lower " << lower;
    EXPECT_EQ(random.seed(), expected.seed) << "seed " << seed << " n " << n << " lower " << lower;
}

TEST(FastDraw, StopsAtTheFirstQualifyingSeedWhereverItFalls) {
    // A threshold equal to the k-th seed of a run makes the run end at step k
    // or earlier, so the hit lands in every position of the serial start and
    // of the first blocks; one above it makes that seed fall just short.
    std::vector<std::uint32_t> seeds = StartSeeds;
    std::mt19937 gen(20240601u);
    for (int i = 0; i < 40; ++i)
        seeds.push_back(static_cast<std::uint32_t>(gen()));
    for (std::uint32_t start : seeds) {
        std::uint32_t kth = start;
        for (int k = 1; k <= 120; ++k) {
            kth = RandomSource::NextSeed(kth);
            // The k-th seed itself must qualify, the one just below it not.
            for (std::uint32_t threshold : {kth, kth + 1u}) {
                std::uint32_t seed = start;
                std::uint64_t steps = 0;
                do {
                    seed = RandomSource::NextSeed(seed);
                    ++steps;
                } while (seed < threshold);
                const SeedRun run = StepSeedUntilAtLeast(start, threshold);
                ASSERT_EQ(run.seed, seed) << "start " << start << " k " << k;
                ASSERT_EQ(run.steps, steps) << "start " << start << " k " << k;
            }
        }
        const SeedRun once = StepSeedUntilAtLeast(start, 0u);
        EXPECT_EQ(once.seed, RandomSource::NextSeed(start));
        EXPECT_EQ(once.steps, 1u);
    }
}

TEST(FastDraw, MatchesThePlainLoopOnChosenRanges) {
    struct Range {
        std::uint32_t n;
        std::uint32_t lower;
    };
    const Range ranges[] = {
        {1000001u, 1000000u}, // the single-value range 1000000..1000000
        {1000001u, 999990u},  // a narrow range at the top
        {1000001u, 1u},       // the widest range the arrows reach
        {1000001u, 500000u},  // half of it
        {3u, 2u},             // 2..2
        {19u, 3u},            // 3k6
        {0x80000000u, 1u},    // a typed upper bound of 2147483647
        {0x80000000u, 0x40000000u},
        {1001u, 1000u}, // 1000..1000
    };
    for (const Range& range : ranges) {
        for (std::uint32_t seed : StartSeeds)
            ExpectSameAsPlain(seed, range.n, range.lower);
    }
}

TEST(FastDraw, MatchesThePlainLoopOnEverySmallRange) {
    for (std::uint32_t n = 2; n <= 40; ++n) {
        for (std::uint32_t lower = 1; lower < n; ++lower) {
            for (std::uint32_t seed : StartSeeds)
                ExpectSameAsPlain(seed, n, lower);
        }
    }
}

TEST(FastDraw, MatchesThePlainLoopOnRandomRanges) {
    std::mt19937 gen(77u);
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t n = 2u + static_cast<std::uint32_t>(gen() % 0x7FFFFFFFu);
        // The accepted span n - lower, kept wide enough that a plain loop
        // needs no more than about 20000 draws on average.
        std::uint32_t span = 1u + static_cast<std::uint32_t>(gen() % (n - 1u));
        if (span < n / 20000u + 1u)
            span = n / 20000u + 1u;
        if (span > n - 1u)
            span = n - 1u;
        const std::uint32_t lower = n - span;
        for (int s = 0; s < 8; ++s)
            ExpectSameAsPlain(static_cast<std::uint32_t>(gen()), n, lower);
    }
}

// The seed before `seed`: the step inverted through the multiplier's inverse.
std::uint32_t PreviousSeed(std::uint32_t seed) {
    std::uint32_t inverse = RandomSource::Multiplier; // right in the lowest 3 bits
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - RandomSource::Multiplier * inverse;
    return (seed - 1u) * inverse;
}

TEST(FastDraw, FirstDrawRightAtTheThreshold) {
    // The first draw lands on the largest seed that still gives lower - 1, or
    // on the smallest that gives lower; only an exact threshold tells them
    // apart, random seeds almost never hit them.
    struct Range {
        std::uint32_t n;
        std::uint32_t lower;
    };
    const Range ranges[] = {
        {1000001u, 1000000u}, {1000001u, 1u}, {19u, 3u},     {3u, 2u},
        {0x80000000u, 1u},    {7u, 6u},       {1001u, 500u},
    };
    for (const Range& range : ranges) {
        const std::uint64_t scaled = static_cast<std::uint64_t>(range.lower) << 32;
        const auto below = static_cast<std::uint32_t>((scaled - 1u) / range.n);
        const auto atOrAbove = static_cast<std::uint32_t>((scaled + range.n - 1u) / range.n);
        for (std::uint32_t first : {below, atOrAbove}) {
            ASSERT_EQ(RandomSource::NextSeed(PreviousSeed(first)), first);
            ExpectSameAsPlain(PreviousSeed(first), range.n, range.lower);
        }
    }
}

TEST(FastDraw, LowerZeroDrawsNothing) {
    FixedClock clock;
    RandomSource random(clock);
    random.setSeed(4242u);
    EXPECT_EQ(DrawAtLeast(random, 10u, 0u), 0u);
    EXPECT_EQ(random.seed(), 4242u);
}

} // namespace
} // namespace velmar
