// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The draw loop "draw until the number reaches a lower bound" without the
// loop: the seed is stepped in blocks and the result computed once, so a
// million draws cost little more than a few. The dice roll uses it, and any
// rule that throws away draws below a bound can.

#include "core/RandomSource.h"

#include <cstdint>

namespace velmar {

// Where a run of generator steps ends: the seed reached and the steps taken.
struct SeedRun {
    std::uint32_t seed;
    std::uint64_t steps;
};

// Steps the seed as Draw does, at least once, until it is threshold or above.
// The generator has the full period 2^32, so the run always ends, and since
// seed 0xFFFFFFFF is never below a threshold it ends within 2^32 steps. Runs
// of steps are taken many at a time from precomputed jumps, yet the first seed
// that qualifies is the one returned:
//   StepSeedUntilAtLeast(0, 1) == {1, 1}
SeedRun StepSeedUntilAtLeast(std::uint32_t seed, std::uint32_t threshold);

// Exactly `r = 0; while (r < lower) r = random.Draw(n); return r;`, leaving
// the same seed behind, but fast even for a million draws. Draw(n) >= lower
// holds exactly when the new seed >= ceil(lower * 2^32 / n), so only seeds are
// stepped and the result is computed once. Needs lower < n (else the loop
// would never end); lower 0 draws nothing and gives 0:
//   DrawAtLeast(random, 1000001, 1000000) == 1000000
std::uint32_t DrawAtLeast(RandomSource& random, std::uint32_t n, std::uint32_t lower);

} // namespace velmar
