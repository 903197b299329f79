// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading and saving a bestiary of 100,000 creatures made of the sample
// creatures, each measured against the floor of the bare file operation on
// the same bytes in the same run:
//   load + list names   against one read of the file into a string;
//   save                against one write and fsync of the same bytes.
// After the run the two ratios are printed with their targets, and beside
// them what the list of lines alone costs against the read floor.

#include "BigBestiary.h"
#include "bestiary/BestiaryFile.h"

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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using velmar::Bytes;
using velmar::Lines;

constexpr int CreatureCount = 100000;

class Fixture {
public:
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bestiary-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary directory");
        m_dir = pattern;
        m_lines = velmar::bench::BigBestiary(VELMAR_SAMPLES_DIR, CreatureCount);
        m_text = velmar::JoinLines(m_lines);
        velmar::SaveBestiaryFile(source(), m_lines);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string source() const { return m_dir + "/source.bst"; }
    std::string target(const char* name) const { return m_dir + "/" + name; }
    const Lines& lines() const { return m_lines; }
    const Bytes& text() const { return m_text; }

private:
    std::string m_dir;
    Lines m_lines;
    Bytes m_text;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void ReadFloor(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0)
            state.SkipWithError("cannot open the bestiary");
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("short read");
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

void LoadAndList(benchmark::State& state) {
    const std::string name = TheFixture().source();
    for (auto _ : state) {
        const Lines lines = velmar::LoadBestiaryFile(name);
        const auto names = velmar::ListCreatureNames(lines);
        if (names.size() != CreatureCount)
            state.SkipWithError("wrong number of creatures");
        benchmark::DoNotOptimize(names.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

// Not a floor but the cost of the container alone: building and dropping the
// same 1.6 million lines from offsets known beforehand, with no file and no
// search for line ends. Load + list cannot go below read + this.
void LinesOnly(benchmark::State& state) {
    const Bytes& text = TheFixture().text();
    const Lines& source = TheFixture().lines();
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.reserve(source.size());
    std::size_t start = 0;
    for (const std::string_view line : source) {
        spans.emplace_back(start, line.size());
        start += line.size() + 2;
    }
    for (auto _ : state) {
        Lines lines;
        lines.reserve(spans.size(), source.byteCount());
        for (const auto& [offset, length] : spans)
            lines.push_back(std::string_view(text.data() + offset, length));
        benchmark::DoNotOptimize(lines.size());
    }
}

void WriteFloor(benchmark::State& state) {
    const std::string name = TheFixture().target("floor.bst");
    const Bytes& text = TheFixture().text();
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("cannot write the floor file");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void Save(benchmark::State& state) {
    const std::string name = TheFixture().target("saved.bst");
    const Lines& lines = TheFixture().lines();
    for (auto _ : state)
        velmar::SaveBestiaryFile(name, lines);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(TheFixture().text().size()));
}

BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(LoadAndList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(LinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(WriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps the real time per iteration of every run while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // A target of 0 prints the ratio for reference only.
    void PrintRatio(const char* subject, const char* floor, double target) const {
        const auto s = m_seconds.find(subject);
        const auto f = m_seconds.find(floor);
        if (s == m_seconds.end() || f == m_seconds.end() || f->second <= 0)
            return;
        const double ratio = s->second / f->second;
        if (target <= 0)
            std::printf("%-12s / %-10s = %5.2f  (reference)\n", subject, floor, ratio);
        else {
            std::printf("%-12s / %-10s = %5.2f  (target <= %.1f)%s\n", subject, floor, ratio,
                        target, ratio <= target ? "" : "  ABOVE TARGET");
            // The line bench/run gathers into its table.
            std::printf("FIGURE\t%s / %s\t%.2f\t%.2f\t%s\n", subject, floor, ratio, target,
                        ratio <= target ? "ok" : "ABOVE TARGET");
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheFixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("LoadAndList", "ReadFloor", 4.0);
    reporter.PrintRatio("LinesOnly", "ReadFloor", 0);
    reporter.PrintRatio("Save", "WriteFloor", 1.5);
    benchmark::Shutdown();
    return 0;
}
