// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The slowest roll the arrows reach, the single-value range 1000000..1000000,
// from the clock value whose draw loop is the longest of the day, against plain serial
// loops of the very same draws measured in the same run.
//
// Prints the roll's time as a ratio to each loop after the usual table. The
// first loop reads both bounds from their texts for every draw, as a direct
// reading of the roll would; the second holds them in locals and so leaves
// only the serial generator, the harder floor.

#include "core/FastDraw.h"
#include "dice/DiceRoller.h"

#include "../Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace velmar;

// 13:37:33.826 (49,053,826 ms after midnight) is the worst clock value of the
// day, as scripts/scan-worst-roll finds: the loop takes 8,496,184 draws,
// against about a million on average.
constexpr std::uint32_t UnluckyMs = 49053826u;
constexpr std::uint64_t UnluckyDraws = 8496184u;
const Bytes Bound = "1000000";

// The loop as a direct reading of the roll would write it: both bounds read
// from the spin edits for every draw.
void BM_PlainLoopReadingBounds(benchmark::State& state) {
    const SpinValue lower(1, 1000000, 1000000);
    const SpinValue upper(2, 1000000, 1000000);
    FixedClock clock(UnluckyMs);
    RandomSource random(clock);
    std::uint64_t draws = 0;
    for (auto _ : state) {
        random.Reseed();
        draws = 0;
        std::uint32_t result = 0;
        while (static_cast<std::int64_t>(result) < lower.value()) {
            result = random.Draw(static_cast<std::uint32_t>(upper.value()) + 1u);
            ++draws;
        }
        benchmark::DoNotOptimize(result);
    }
    if (draws != UnluckyDraws)
        state.SkipWithError("the clock value no longer gives the long loop");
    state.counters["draws"] = static_cast<double>(draws);
}

// The same draws with the bounds held in locals: the serial generator alone.
void BM_PlainLoopLocalBounds(benchmark::State& state) {
    FixedClock clock(UnluckyMs);
    RandomSource random(clock);
    std::uint32_t lower = 1000000u;
    std::uint32_t n = 1000001u;
    benchmark::DoNotOptimize(lower);
    benchmark::DoNotOptimize(n);
    for (auto _ : state) {
        random.Reseed();
        std::uint32_t result = 0;
        while (result < lower)
            result = random.Draw(n);
        benchmark::DoNotOptimize(result);
    }
    RandomSource fast(clock);
    fast.Reseed();
    DrawAtLeast(fast, n, lower);
    if (random.seed() != fast.seed())
        state.SkipWithError("the loop ended on another seed than the fast one");
}

void BM_Roll(benchmark::State& state) {
    FixedClock clock(UnluckyMs);
    RandomSource random(clock);
    DiceRoller roller;
    roller.upper().setText(Bound);
    roller.upperChanged();
    roller.lower().setText(Bound);
    for (auto _ : state) {
        roller.roll(random);
        benchmark::DoNotOptimize(roller.result().data());
    }
    if (roller.result() != Bound)
        state.SkipWithError("the roll did not give the single value");
}

// Other work on the machine only ever slows a repetition down, so the ratios
// use the fastest of several.
BENCHMARK(BM_PlainLoopReadingBounds)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainLoopLocalBounds)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Roll)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    velmar::bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double roll = reporter.time("BM_Roll");
    const double reading = reporter.time("BM_PlainLoopReadingBounds");
    const double local = reporter.time("BM_PlainLoopLocalBounds");
    if (roll > 0.0 && reading > 0.0)
        std::printf("ratio roll / plain loop reading the bounds: %.3f\n", roll / reading);
    if (roll > 0.0 && local > 0.0)
        std::printf("ratio roll / plain loop with local bounds:  %.3f\n", roll / local);
    // The line bench/run gathers into its table.
    if (roll > 0.0 && local > 0.0)
        velmar::bench::PrintFigure("worst-case roll / plain serial loop", roll / local, 0.35);
    return 0;
}
