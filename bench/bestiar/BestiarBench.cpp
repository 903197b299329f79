// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// velmar-bestiar on a bestiary of 100,000 creatures made of the sample
// creatures, each row against the floor of reading the same file in the same
// run (one open, fstat and read into memory that is not initialised first):
//   check                         what "velmar-bestiar check" does;
//   export --format=text          what "velmar-bestiar export" does: read,
//                                 convert to UTF-8, write to /dev/null.
// Beside them, for reference, what the program's loader costs against the
// floor and what the two rows cost against it.
// After the run the two ratios are printed with their targets.

#include "../Floors.h"
#include "../bestiary/BigBestiary.h"
#include "bestiar/lib/Findings.h"
#include "bestiar/lib/Formats.h"
#include "bestiary/BestiaryFile.h"

#include "../Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int CreatureCount = 100000;

class Fixture {
public:
    Fixture() : m_dir(velmar::bench::BenchDirectory()) {
        const velmar::Lines lines = velmar::bench::BigBestiary(VELMAR_SAMPLES_DIR, CreatureCount);
        m_size = lines.savedSize();
        velmar::SaveBestiaryFile(source(), lines);
        velmar::bench::WaitUntilSettled({source()});
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    const std::string& dir() const { return m_dir; }
    std::string source() const { return m_dir + "/big.bst"; }
    std::int64_t size() const { return static_cast<std::int64_t>(m_size); }

private:
    std::string m_dir;
    std::size_t m_size = 0;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void ReadFloor(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state)
        if (velmar::bench::ReadFloor(name) != TheFixture().size())
            state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() * TheFixture().size());
}

void Check(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state) {
        const std::vector<velmar::bestiar::Finding> findings =
            velmar::bestiar::CheckBestiaryFile(name);
        if (!findings.empty())
            state.SkipWithError("the big bestiary has findings");
        benchmark::DoNotOptimize(findings.data());
    }
    state.SetBytesProcessed(state.iterations() * TheFixture().size());
}

// Not a floor but the program's loader, which indexes every line.
void Load(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state) {
        const velmar::Lines lines = velmar::LoadBestiaryFile(name);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * TheFixture().size());
}

void ExportText(benchmark::State& state) {
    const std::string name = TheFixture().source();
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        const bool written = velmar::bestiar::StreamTextFile(name, [&](std::string_view piece) {
            return ::write(null, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
        });
        if (!written)
            state.SkipWithError("cannot write to /dev/null");
    }
    ::close(null);
    state.SetBytesProcessed(state.iterations() * TheFixture().size());
}

BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Check)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ExportText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheFixture();
    velmar::bench::PrintFilesOn(TheFixture().dir());
    velmar::bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    velmar::bench::PrintRatio(reporter, "Check", "ReadFloor", 3.0, "bestiar ");
    velmar::bench::PrintRatio(reporter, "ExportText", "ReadFloor", 4.0, "bestiar ");
    velmar::bench::PrintRatio(reporter, "Load", "ReadFloor", 0, "bestiar ");
    velmar::bench::PrintRatio(reporter, "Check", "Load", 0, "bestiar ");
    velmar::bench::PrintRatio(reporter, "ExportText", "Load", 0, "bestiar ");
    benchmark::Shutdown();
    return 0;
}
