// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the game master feels of the windows, each as a ratio to a floor
// measured in the same run:
//   start-up to the first painted main window, with the sample bestiaries,
//     against a process that starts an empty QApplication and quits;
//   choosing a bestiary of 100,000 creatures in "Ze souboru:" until the
//     window is idle again, against loading and listing the same file;
//   peak memory with that file open in the main window and the editor,
//     over the empty program's baseline, against the file's size.
// The start-up and memory figures run in child processes of this program,
// so each starts clean. Run it on the offscreen platform.

#include "../bestiary/BigBestiary.h"
#include "bestiary/BestiaryFile.h"
#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/Tnova.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/MessageSink.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_self;
std::string g_bigDir;   // holds a.bst (small) and big.bst (100,000 creatures)
std::string g_emptyDir; // holds no bestiary
std::string g_sampleDir;
std::uintmax_t g_bigSize = 0;

class SilentSink : public MessageSink {
public:
    void message(const QString&) override {}
    void error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
};

void WriteBigBestiary(const std::string& path, int creatures) {
    std::ofstream out(path, std::ios::binary);
    out << velmar::JoinLines(velmar::bench::BigBestiary(VELMAR_SAMPLES_DIR, creatures));
}

long PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// Child process modes.
int ChildEmpty(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

int ChildStartUp(int argc, char** argv, const char* dir) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    SilentSink sink;
    SetMessageSink(&sink);
    if (::chdir(dir) != 0)
        return 2;
    velmar::SystemClock clock;
    struct FirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                QTimer::singleShot(0, [] { QApplication::quit(); });
            return false;
        }
    } firstPaint;
    VelmarForms* forms = nullptr;
    QTimer::singleShot(0, [&] {
        forms = new VelmarForms(clock);
        Forms().DR->installEventFilter(&firstPaint);
        Forms().DR->update();
    });
    QApplication::exec();
    delete forms;
    SetMessageSink(nullptr);
    return 0;
}

// Prints the peak resident size in KiB after opening the first file of dir in
// the main window and, with "editor", in the editor too.
int ChildMemory(int argc, char** argv, const char* dir, bool editor) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    SilentSink sink;
    SetMessageSink(&sink);
    if (::chdir(dir) != 0)
        return 2;
    velmar::SystemClock clock;
    {
        VelmarForms forms(clock);
        if (editor)
            Forms().DR->UpravitClick();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        std::printf("%ld\n", PeakRssKiB());
    }
    SetMessageSink(nullptr);
    return 0;
}

int RunChild(const std::vector<std::string>& args, std::string* output = nullptr) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFd[1], 1);
        ::close(pipeFd[0]);
        ::close(pipeFd[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(g_self.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(g_self.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartUpFloor(benchmark::State& state) {
    for (auto _ : state)
        if (RunChild({"--child-empty"}) != 0)
            state.SkipWithError("child failed");
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state)
        if (RunChild({"--child-startup", g_sampleDir}) != 0)
            state.SkipWithError("child failed");
}

void BM_LoadAndListFloor(benchmark::State& state) {
    const std::string name = g_bigDir + "/big.bst";
    for (auto _ : state) {
        auto lines = velmar::LoadBestiaryFile(name);
        auto names = velmar::ListCreatureNames(lines);
        benchmark::DoNotOptimize(names.data());
    }
}

void BM_ChooseBigFile(benchmark::State& state) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(g_bigDir));
    SilentSink sink;
    SetMessageSink(&sink);
    velmar::FixedClock clock;
    {
        VelmarForms forms(clock);
        TDR* dr = Forms().DR;
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (auto _ : state) {
            dr->CBS->setText("big.bst");
            dr->CBSChange();
            QApplication::processEvents();
            QApplication::processEvents();
            state.PauseTiming();
            dr->CBS->setText("a.bst");
            dr->CBSChange();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    SetMessageSink(nullptr);
    QDir::setCurrent(previous);
}

BENCHMARK(BM_StartUpFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_LoadAndListFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ChooseBigFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& prefix) const {
        for (const auto& [name, t] : m_times)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0;
    }

private:
    std::map<std::string, double> m_times;
};

void PrintFigure(const char* name, double ratio, double target) {
    std::printf("FIGURE\t%s\t%.2f\t%.2f\t%s\n", name, ratio, target,
                ratio <= target ? "ok" : "ABOVE TARGET");
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--child-empty") == 0)
        return ChildEmpty(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--child-startup") == 0)
        return ChildStartUp(argc, argv, argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--child-memory") == 0)
        return ChildMemory(argc, argv, argv[2], false);
    if (argc >= 3 && std::strcmp(argv[1], "--child-memory-editor") == 0)
        return ChildMemory(argc, argv, argv[2], true);

    g_self = std::filesystem::canonical("/proc/self/exe").string();
    QTemporaryDir big, empty, samples;
    g_bigDir = big.path().toStdString();
    g_emptyDir = empty.path().toStdString();
    g_sampleDir = samples.path().toStdString();
    for (const auto& entry : std::filesystem::directory_iterator(VELMAR_SAMPLES_DIR))
        if (entry.path().extension() == ".bst")
            std::filesystem::copy_file(entry.path(),
                                       g_sampleDir + "/" + entry.path().filename().string());
    WriteBigBestiary(g_bigDir + "/a.bst", 3);
    WriteBigBestiary(g_bigDir + "/big.bst", 100000);
    g_bigSize = std::filesystem::file_size(g_bigDir + "/big.bst");

    QApplication app(argc, argv);
    InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Memory: the big file first in its own directory.
    QTemporaryDir bigFirst;
    std::filesystem::copy_file(g_bigDir + "/big.bst", bigFirst.path().toStdString() + "/big.bst");
    std::string baselineOut, peakOut;
    RunChild({"--child-memory", g_emptyDir}, &baselineOut);
    RunChild({"--child-memory-editor", bigFirst.path().toStdString()}, &peakOut);
    const double baseline = std::atof(baselineOut.c_str()) * 1024.0;
    const double peak = std::atof(peakOut.c_str()) * 1024.0;

    std::printf("\n");
    PrintFigure("start-up / empty QApplication",
                reporter.time("BM_StartUp/") / reporter.time("BM_StartUpFloor"), 3.0);
    PrintFigure("choose 100,000 creatures / load and list",
                reporter.time("BM_ChooseBigFile") / reporter.time("BM_LoadAndListFloor"), 3.0);
    PrintFigure("peak memory over baseline / file size", (peak - baseline) / double(g_bigSize),
                3.0);
    std::printf("(file %.1f MiB, baseline %.1f MiB, peak %.1f MiB)\n",
                static_cast<double>(g_bigSize) / 1048576.0, baseline / 1048576.0, peak / 1048576.0);
    benchmark::Shutdown();
    return 0;
}
