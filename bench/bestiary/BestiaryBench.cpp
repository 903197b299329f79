// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading and saving a bestiary of 100,000 creatures made of the sample
// creatures, each measured against the floor of the bare file operation on
// the same bytes in the same run:
//   load + list names   against a read of the file into uncleared memory;
//   save (unchanged, and with one record replaced)
//                       against a durable write of the same bytes: a
//                       temporary file synced and renamed over a copy, and
//                       the directory synced.
// The files lie in $VELMAR_BENCH_DIR (or the temporary directory); the run
// says whether that is on the disk or on tmpfs.

#include "../Floors.h"
#include "BigBestiary.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Browser.h"

#include "../Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using velmar::Bytes;
using velmar::Lines;

// The ratios compare whole-file times, so both sides of a ratio must work on this same number of
// creatures. LoadAndList also checks its listing against it.
constexpr int CreatureCount = 100000;

// Holds the files and line lists that the benchmarks share, so that each one works on the same
// bytes. The lists that get saved come from loading source.bst back, not from the builder, so the
// save benchmarks start from what the loader yields.
class Fixture {
public:
    Fixture() : m_dir(velmar::bench::BenchDirectory()) {
        const Lines built = velmar::bench::BigBestiary(VELMAR_SAMPLES_DIR, CreatureCount);
        // The joined text gives the byte count that ReadFloor expects of source.bst, and the bytes
        // that DurableWriteFloor writes.
        m_text = velmar::JoinLines(built);
        velmar::SaveBestiaryFile(source(), built);
        m_loaded = velmar::LoadBestiaryFile(source());
        m_changed = m_loaded;
        Lines record(m_loaded.begin() + 16 * 500, m_loaded.begin() + 16 * 501);
        record.set(3, "changed");
        m_changed.replace(16 * 500, record);
        // Makes the copy that DurableWriteFloor renames over, so that its first pass already
        // replaces an existing file.
        velmar::SaveBestiaryFile(target("floor.bst"), m_loaded);
        // Only source.bst is waited for, since the timed loops load no other file.
        velmar::bench::WaitUntilSettled({source()});
    }
    ~Fixture() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    const std::string& dir() const { return m_dir; }
    std::string source() const { return m_dir + "/source.bst"; }
    std::string target(const char* name) const { return m_dir + "/" + name; }
    const Lines& loaded() const { return m_loaded; }
    const Lines& changed() const { return m_changed; }
    const Bytes& text() const { return m_text; }

private:
    std::string m_dir;
    Lines m_loaded;
    Lines m_changed;
    Bytes m_text;
};

// Built on the first call and destroyed at normal program exit, which removes the directory.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void ReadFloor(benchmark::State& state) {
    const std::string name = TheFixture().source();
    // A failed open gives -1, which can't equal the size, so it is reported as a short read too.
    for (auto _ : state)
        if (velmar::bench::ReadFloor(name) != static_cast<std::int64_t>(TheFixture().text().size()))
            state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

void LoadAndList(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state) {
        // A new Browser for each pass keeps earlier loads out of the figure; making and destroying
        // it is part of the time.
        velmar::Browser browser;
        browser.load(name);
        browser.list();
        if (browser.listedCount() != CreatureCount)
            state.SkipWithError("wrong number of creatures");
        benchmark::DoNotOptimize(browser.listedName(CreatureCount - 1).data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

void DurableWriteFloor(benchmark::State& state) {
    const std::string name = TheFixture().target("floor.bst");
    const Bytes& text = TheFixture().text();
    for (auto _ : state)
        if (!velmar::bench::DurableWriteFloor(name, text))
            state.SkipWithError("cannot write the floor file");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The fixture makes no saved.bst, so the first save may create it, while later ones find the copy
// left by the save before.
void SaveUnchanged(benchmark::State& state) {
    const std::string name = TheFixture().target("saved.bst");
    const Lines& lines = TheFixture().loaded();
    for (auto _ : state)
        velmar::SaveBestiaryFile(name, lines);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

void SaveChanged(benchmark::State& state) {
    const std::string name = TheFixture().target("saved.bst");
    const Lines& lines = TheFixture().changed();
    for (auto _ : state)
        velmar::SaveBestiaryFile(name, lines);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(LoadAndList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
// Real time matters here because a sync mostly waits for the disk, which CPU time would not show.
// The writes get a longer minimum time than the reads.
BENCHMARK(DurableWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(SaveUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(SaveChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the files before any timing starts, but after the arguments are checked, so a
    // mistyped option ends the run without that work.
    TheFixture();
    velmar::bench::PrintFilesOn(TheFixture().dir());
    velmar::bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions. One that did not run, say because of a
    // filter, has time 0 and its ratio is left out. A load of 50 ms over a read of 20 ms gives
    // 2.50, which still meets the target.
    velmar::bench::PrintRatio(reporter, "LoadAndList", "ReadFloor", 2.5);
    velmar::bench::PrintRatio(reporter, "SaveUnchanged", "DurableWriteFloor", 0);
    velmar::bench::PrintRatio(reporter, "SaveChanged", "DurableWriteFloor", 0);
    benchmark::Shutdown();
    return 0;
}
