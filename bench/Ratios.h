// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How every benchmark turns its runs into ratios. TimingReporter prints the
// runs as usual and keeps each benchmark's fastest real time per iteration;
// PrintRatio prints one time over another for the reader, and PrintFigure the
// line that bench/run gathers into its table (a target of 0 marks a figure
// that is there for reference):
//   PrintRatio(reporter, "LoadAndList", "ReadFloor", 2.5);
//   // LoadAndList / ReadFloor = 2.19  (target <= 2.5)
//   // FIGURE	LoadAndList / ReadFloor	2.19	2.50	ok

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmar::bench {

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double t = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.run_name.function_name;
            const auto it = m_times.find(name);
            if (it == m_times.end() || t < it->second)
                m_times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration, or 0 for a benchmark that did not run.
    double time(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

inline void PrintFigure(const std::string& name, double ratio, double target) {
    if (target <= 0) {
        std::printf("FIGURE\t%s\t%.2f\t-\treference\n", name.c_str(), ratio);
        return;
    }
    std::printf("FIGURE\t%s\t%.2f\t%.2f\t%s\n", name.c_str(), ratio, target,
                ratio <= target ? "ok" : "ABOVE TARGET");
}

// prefix names the program in the figure, where the benchmark's own names
// do not.
inline void PrintRatio(const TimingReporter& reporter, const std::string& subject,
                       const std::string& floor, double target, const std::string& prefix = {}) {
    const double s = reporter.time(subject);
    const double f = reporter.time(floor);
    if (s <= 0 || f <= 0)
        return;
    const double ratio = s / f;
    if (target <= 0)
        std::printf("%-13s / %-17s = %5.2f  (reference)\n", subject.c_str(), floor.c_str(), ratio);
    else
        std::printf("%-13s / %-17s = %5.2f  (target <= %.1f)%s\n", subject.c_str(), floor.c_str(),
                    ratio, target, ratio <= target ? "" : "  ABOVE TARGET");
    PrintFigure(prefix + subject + " / " + floor, ratio, target);
}

} // namespace velmar::bench
