// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dice/DiceRoller.h"

#include "core/IntText.h"

#include <array>
#include <cassert>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar {

namespace {

constexpr std::array<std::int32_t, 9> DieSizes{2, 4, 6, 8, 10, 12, 20, 100, 1000};

// A roll of a small range usually ends within a draw or two; these are taken
// one by one before any block starts.
constexpr int SerialSteps = 4;

#if defined(__SSE2__)
// The seeds are examined in blocks. Each seed of a block is computed straight
// from the block's starting seed by a jump a[j] * seed + c[j] of j + 1 steps,
// so the block's multiplications do not wait on each other.
constexpr int BlockSize = 32;

// The jumps as 64-bit lanes, since the SSE2 multiplication takes the low 32
// bits of each 64-bit lane; the low 32 bits of the sum are the seed. Adding
// 2^31 to c flips the seed's top bit, which turns the unsigned comparison
// with the threshold into the signed one that SSE2 has.
struct alignas(16) LaneJumps {
    std::uint64_t a[BlockSize];
    std::uint64_t c[BlockSize];
};

constexpr LaneJumps MakeLaneJumps() {
    LaneJumps jumps{};
    std::uint32_t a = RandomSource::Multiplier;
    std::uint32_t c = 1u;
    for (int i = 0; i < BlockSize; ++i) {
        jumps.a[i] = a;
        jumps.c[i] = static_cast<std::uint32_t>(c + 0x80000000u);
        // One step more: (a * seed + c) * M + 1.
        a *= RandomSource::Multiplier;
        c = c * RandomSource::Multiplier + 1u;
    }
    return jumps;
}

constexpr LaneJumps Jump = MakeLaneJumps();

std::uint32_t JumpA(int i) {
    return static_cast<std::uint32_t>(Jump.a[i]);
}
std::uint32_t JumpC(int i) {
    return static_cast<std::uint32_t>(Jump.c[i]) ^ 0x80000000u;
}

// Steps on from where the serial steps stopped; threshold >= 1.
SeedRun StepBlocks(std::uint32_t seed, std::uint32_t threshold, std::uint64_t steps) {
    const __m128i limit = _mm_set1_epi32(static_cast<int>((threshold - 1u) ^ 0x80000000u));
    const auto* a = reinterpret_cast<const __m128i*>(Jump.a);
    const auto* c = reinterpret_cast<const __m128i*>(Jump.c);
    for (;;) {
        const __m128i start = _mm_set1_epi32(static_cast<int>(seed));
        __m128i hit = _mm_setzero_si128();
        for (int v = 0; v < BlockSize / 2; ++v) {
            const __m128i next =
                _mm_add_epi32(_mm_mul_epu32(start, _mm_load_si128(a + v)), _mm_load_si128(c + v));
            hit = _mm_or_si128(hit, _mm_cmpgt_epi32(next, limit));
        }
        // Only the low 32 bits of each lane hold a seed.
        if (_mm_movemask_epi8(hit) & 0x0F0F) {
            for (int i = 0; i < BlockSize; ++i) {
                const std::uint32_t next = JumpA(i) * seed + JumpC(i);
                if (next >= threshold)
                    return {next, steps + static_cast<std::uint64_t>(i) + 1};
            }
        }
        seed = JumpA(BlockSize - 1) * seed + JumpC(BlockSize - 1);
        steps += BlockSize;
    }
}
#else
// Without SSE2 the seeds are stepped one at a time.
SeedRun StepBlocks(std::uint32_t seed, std::uint32_t threshold, std::uint64_t steps) {
    do {
        seed = RandomSource::NextSeed(seed);
        ++steps;
    } while (seed < threshold);
    return {seed, steps};
}
#endif

} // namespace

DiceRoller::DiceRoller()
    : m_count("1"), m_dieLabel("k2"), m_lower(1, 2, 1), m_upper(2, MaxUpper, 2), m_result("0") {}

std::int32_t DiceRoller::DieSize(int index) {
    if (index < 0 || index >= static_cast<int>(DieSizes.size()))
        return 2;
    return DieSizes[static_cast<std::size_t>(index)];
}

void DiceRoller::druhClick(int dieIndex) {
    m_dieIndex = dieIndex;
    applyDieAndCount();
}

void DiceRoller::applyDieAndCount() {
    const std::int32_t size = DieSize(m_dieIndex);
    // Built up in place: g++ 12 at -O3 warns falsely about "k" + text.
    Bytes label(1, 'k');
    label.append(IntToStr(size));
    m_dieLabel = std::move(label);
    const std::int64_t count = StrToInt(m_count);
    // The lower bound is clamped against the upper bound as it still stands;
    // only then does the upper bound move, and with it the lower maximum.
    m_lower.setValue(count);
    if (m_upper.setValue(count * size))
        poChange();
}

void DiceRoller::up() {
    const std::int32_t count = StrToInt(m_count);
    if (count >= MaxCount)
        return;
    m_count = IntToStr(count + 1);
    applyDieAndCount();
}

void DiceRoller::down() {
    const std::int32_t count = StrToInt(m_count);
    if (count <= MinCount)
        return;
    m_count = IntToStr(count - 1);
    applyDieAndCount();
}

void DiceRoller::poChange() {
    m_lower.setMaxValue(m_upper.value());
}

RollOutcome DiceRoller::Button1Click(RandomSource& random) {
    random.Reseed();
    const std::int32_t lower = m_lower.value();
    const std::int32_t upper = m_upper.value();
    if (lower <= 0) {
        m_result = Bytes("0");
        return RollOutcome::Rolled;
    }
    if (lower > upper)
        return RollOutcome::EmptyRange;
    // 1 <= lower <= upper <= 2^31 - 1, so upper + 1 fits the unsigned draw.
    const std::uint32_t n = static_cast<std::uint32_t>(upper) + 1u;
    m_result = IntToStr(DrawAtLeast(random, n, static_cast<std::uint32_t>(lower)));
    return RollOutcome::Rolled;
}

SeedRun StepSeedUntilAtLeast(std::uint32_t seed, std::uint32_t threshold) {
    std::uint64_t steps = 0;
    for (int i = 0; i < SerialSteps; ++i) {
        seed = RandomSource::NextSeed(seed);
        ++steps;
        if (seed >= threshold)
            return {seed, steps};
    }
    return StepBlocks(seed, threshold, steps);
}

std::uint32_t DrawAtLeast(RandomSource& random, std::uint32_t n, std::uint32_t lower) {
    assert(lower < n);
    if (lower == 0)
        return 0;
    // ceil(lower * 2^32 / n) fits 32 bits because lower < n.
    const std::uint64_t threshold =
        ((static_cast<std::uint64_t>(lower) << 32) + (n - 1)) / static_cast<std::uint64_t>(n);
    const SeedRun run = StepSeedUntilAtLeast(random.seed(), static_cast<std::uint32_t>(threshold));
    random.setSeed(run.seed);
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(run.seed) * n) >> 32);
}

} // namespace velmar
