// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the game master waits for in the windows, each as a ratio to an
// honest floor measured in the same run, with a bestiary of 100,000
// creatures:
//   start-up to the first idle after the first paint, against a process
//     that starts an empty QApplication and quits;
//   choosing the file in "Ze souboru:" and opening the editor on it, each
//     until the windows are idle again, against reading the file into
//     uncleared memory;
//   the editor's "Použij" (place the record, write, rebuild its lists) and
//     "OK" (the same, close, refresh the main window), against a durable
//     write of the same bytes (a temporary file synced, renamed over a copy,
//     the directory synced);
//   a keystroke in the creature combo box with a file of one 30 MB line,
//     against one with a small file;
//   peak memory once the main window and the editor hold the file and two
//     "Použij" and an "OK" have run, over the empty program, against the
//     file's size.
// The start-up and memory figures run in child processes of this program,
// so each starts clean. Run it on the offscreen platform; the files lie in
// $VELMAR_BENCH_DIR (or the temporary directory), and the run says whether
// that is on the disk or on tmpfs.

#include "../Floors.h"
#include "../Ratios.h"
#include "../bestiary/BigBestiary.h"
#include "bestiary/BestiaryFile.h"
#include "core/RandomSource.h"
#include "tests/support/PeakMemory.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/Tnova.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/MessageSink.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using velmar::Forms;
using velmar::InstallFontSubstitutes;
using velmar::MessageSink;
using velmar::SetMessageSink;
using velmar::TDR;
using velmar::Tnova;
using velmar::VelmarForms;

namespace {

std::string g_self;
std::string g_bigDir;      // holds a.bst (small) and big.bst (100,000 creatures)
std::string g_bigFirstDir; // holds only big.bst, which the refresh loads first
std::string g_emptyDir;    // holds no bestiary
std::string g_sampleDir;
std::string g_hugeLineDir;  // holds a bestiary of one 30 MB line
std::string g_smallLineDir; // holds a bestiary of one short line
std::uintmax_t g_bigSize = 0;
velmar::Bytes g_bigText;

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

// Sets the editor to overwrite one existing creature of the big file.
void ChooseCreatureToOverwrite(Tnova* ed, const char* name) {
    ed->nazev->setText(name);
    ed->uc->setText("12");
}

// Prints the peak resident size in KiB after opening the first file of dir in
// the main window and, with "editor", in the editor too, where two "Použij"
// and an "OK" then run.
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
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (editor) {
            Forms().DR->UpravitClick();
            QApplication::processEvents();
            Tnova* ed = Forms().nova;
            ChooseCreatureToOverwrite(ed, "Tvor 050000");
            ed->pouzClick();
            ChooseCreatureToOverwrite(ed, "Tvor 050001");
            ed->pouzClick();
            ChooseCreatureToOverwrite(ed, "Tvor 050002");
            ed->OKClick();
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        std::printf("%ld\n", velmar::test::PeakResidentKiB());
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

void BM_ReadFloor(benchmark::State& state) {
    const std::string name = g_bigDir + "/big.bst";
    for (auto _ : state)
        if (velmar::bench::ReadFloor(name) != static_cast<std::int64_t>(g_bigSize))
            state.SkipWithError("short read");
}

void BM_DurableWriteFloor(benchmark::State& state) {
    const std::string name = g_bigDir + "/floor.bst";
    for (auto _ : state)
        if (!velmar::bench::DurableWriteFloor(name, g_bigText))
            state.SkipWithError("cannot write the floor file");
}

// Runs body with the windows made in dir, the messages silenced.
template <class Body> void WithWindows(const std::string& dir, Body body) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir));
    SilentSink sink;
    SetMessageSink(&sink);
    velmar::FixedClock clock;
    {
        VelmarForms forms(clock);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        body();
    }
    SetMessageSink(nullptr);
    QDir::setCurrent(previous);
}

void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

void BM_ChooseBigFile(benchmark::State& state) {
    WithWindows(g_bigDir, [&] {
        TDR* dr = Forms().DR;
        for (auto _ : state) {
            dr->CBS->setText("big.bst");
            dr->CBSChange();
            Settle();
            state.PauseTiming();
            dr->CBS->setText("a.bst");
            dr->CBSChange();
            Settle();
            state.ResumeTiming();
        }
        if (dr->CB->count() != 3)
            state.SkipWithError("the small file was not listed");
    });
}

void BM_OpenEditor(benchmark::State& state) {
    WithWindows(g_bigFirstDir, [&] {
        for (auto _ : state) {
            Forms().DR->UpravitClick();
            Settle();
            state.PauseTiming();
            if (Forms().nova->bytost->count() != 100001)
                state.SkipWithError("the editor does not list the big file");
            Forms().nova->hide();
            Settle();
            state.ResumeTiming();
        }
    });
}

void BM_Pouzij(benchmark::State& state) {
    WithWindows(g_bigFirstDir, [&] {
        Forms().DR->UpravitClick();
        Settle();
        Tnova* ed = Forms().nova;
        int k = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ChooseCreatureToOverwrite(ed, k++ % 2 ? "Tvor 050000" : "Tvor 050001");
            state.ResumeTiming();
            ed->pouzClick();
            Settle();
        }
        if (ed->bytost->count() != 100001)
            state.SkipWithError("the save changed the number of creatures");
    });
}

void BM_OK(benchmark::State& state) {
    WithWindows(g_bigFirstDir, [&] {
        Tnova* ed = Forms().nova;
        int k = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Forms().DR->UpravitClick();
            Settle();
            ChooseCreatureToOverwrite(ed, k++ % 2 ? "Tvor 050000" : "Tvor 050001");
            state.ResumeTiming();
            ed->OKClick();
            Settle();
        }
        if (ed->isVisible() || Forms().DR->CB->count() != 100000)
            state.SkipWithError("OK did not close the editor and refresh the main window");
    });
}

// One letter typed at the end of the creature combo box's text and taken
// back, the window idle after each.
void TypeIntoCreatureCombo(benchmark::State& state, const std::string& dir) {
    WithWindows(dir, [&] {
        QLineEdit* edit = Forms().DR->CB->lineEdit();
        Forms().DR->CB->setEnabled(true);
        edit->end(false);
        for (auto _ : state) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QApplication::sendEvent(edit, &press);
            Settle();
            state.PauseTiming();
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(edit, &back);
            Settle();
            state.ResumeTiming();
        }
    });
}

void BM_KeystrokeSmallLine(benchmark::State& state) {
    TypeIntoCreatureCombo(state, g_smallLineDir);
}

void BM_KeystrokeHugeLine(benchmark::State& state) {
    TypeIntoCreatureCombo(state, g_hugeLineDir);
}

// Other work on the machine only ever slows a run down, so the ratios use
// the fastest of three repetitions.
BENCHMARK(BM_StartUpFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_ReadFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(50)
    ->Repetitions(3);
BENCHMARK(BM_ChooseBigFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_OpenEditor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_DurableWriteFloor)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_Pouzij)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_OK)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_KeystrokeSmallLine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
BENCHMARK(BM_KeystrokeHugeLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void WriteOneLine(const std::string& path, std::size_t length) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(length, 'a') << "\r\n";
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
    const std::string root = velmar::bench::BenchDirectory();
    const auto made = [&](const char* name) {
        const std::string dir = root + "/" + name;
        std::filesystem::create_directory(dir);
        return dir;
    };
    g_bigDir = made("big");
    g_bigFirstDir = made("big-first");
    g_emptyDir = made("empty");
    g_sampleDir = made("samples");
    g_hugeLineDir = made("huge-line");
    g_smallLineDir = made("small-line");
    for (const auto& entry : std::filesystem::directory_iterator(VELMAR_SAMPLES_DIR))
        if (entry.path().extension() == ".bst")
            std::filesystem::copy_file(entry.path(),
                                       g_sampleDir + "/" + entry.path().filename().string());
    WriteBigBestiary(g_bigDir + "/a.bst", 3);
    WriteBigBestiary(g_bigDir + "/big.bst", 100000);
    std::filesystem::copy_file(g_bigDir + "/big.bst", g_bigDir + "/floor.bst");
    std::filesystem::copy_file(g_bigDir + "/big.bst", g_bigFirstDir + "/big.bst");
    g_bigSize = std::filesystem::file_size(g_bigDir + "/big.bst");
    {
        std::ifstream in(g_bigDir + "/big.bst", std::ios::binary);
        g_bigText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    WriteOneLine(g_hugeLineDir + "/huge.bst", 30u * 1000 * 1000);
    WriteOneLine(g_smallLineDir + "/small.bst", 20);
    velmar::bench::WaitUntilSettled({g_bigDir + "/a.bst", g_bigDir + "/big.bst",
                                     g_bigFirstDir + "/big.bst", g_hugeLineDir + "/huge.bst"});
    velmar::bench::PrintFilesOn(root);

    QApplication app(argc, argv);
    InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    velmar::bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::string baselineOut, peakOut;
    RunChild({"--child-memory", g_emptyDir}, &baselineOut);
    RunChild({"--child-memory-editor", g_bigFirstDir}, &peakOut);
    const double baseline = std::atof(baselineOut.c_str()) * 1024.0;
    const double peak = std::atof(peakOut.c_str()) * 1024.0;

    const double read = reporter.time("BM_ReadFloor");
    const double durable = reporter.time("BM_DurableWriteFloor");
    std::printf("\n");
    velmar::bench::PrintFigure("start-up / empty QApplication",
                               reporter.time("BM_StartUp") / reporter.time("BM_StartUpFloor"), 3.0);
    velmar::bench::PrintFigure("choose 100,000 creatures / read",
                               reporter.time("BM_ChooseBigFile") / read, 3.0);
    velmar::bench::PrintFigure("open the editor / read", reporter.time("BM_OpenEditor") / read,
                               4.0);
    velmar::bench::PrintFigure("\"Použij\" / durable write", reporter.time("BM_Pouzij") / durable,
                               2.0);
    velmar::bench::PrintFigure("\"OK\" / durable write", reporter.time("BM_OK") / durable, 3.0);
    velmar::bench::PrintFigure(
        "keystroke, one 30 MB line / small file",
        reporter.time("BM_KeystrokeHugeLine") / reporter.time("BM_KeystrokeSmallLine"), 0);
    velmar::bench::PrintFigure("peak memory over the empty program / file size",
                               (peak - baseline) / double(g_bigSize), 2.5);
    std::printf("(file %.1f MiB, baseline %.1f MiB, peak %.1f MiB; read %.1f ms, durable write "
                "%.1f ms)\n",
                static_cast<double>(g_bigSize) / 1048576.0, baseline / 1048576.0, peak / 1048576.0,
                read * 1e3, durable * 1e3);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    benchmark::Shutdown();
    return 0;
}
