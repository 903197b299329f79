// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/BestiaryFile.h"
#include "bestiary/CreatureRecord.h"

#include "BestiaryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::Sys;
using test::TempDir;
using test::WriteBytes;

// Runs the body with the directory as the current one, as the program runs.
void InDirectory(const std::string& directory, const std::function<void()>& body) {
    // The current directory belongs to the whole process, so it is put back on the normal path and
    // on a throw alike. Otherwise later tests would run in the wrong place.
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(directory);
    try {
        body();
    } catch (...) {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);
}

TEST(Load, ARecordSavedAndLoadedByBareNameComesBackUnchanged) {
    TempDir dir;
    // The literal is cut after \xF8 because a hex escape takes in all hex digits that follow, and
    // the e of "et" would be read as one of them.
    const Lines record = test::MakeRecord("Sk\xF8"
                                          "et \x8A\xE1\xFE",
                                          "2+1");
    // A bare name has no directory part, so save and load must both resolve it against the current
    // directory.
    InDirectory(dir.path(), [&] {
        SaveBestiaryFile("orki.bst", record);
        EXPECT_EQ(LoadBestiaryFile("orki.bst"), record);
    });
    // Read by its full path from outside, which shows that the bare name landed in this directory.
    const Bytes bytes = ReadBytes(dir.file("orki.bst"));
    EXPECT_EQ(bytes, JoinLines(record));
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')),
              CreatureRecordLines);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(Load, ReadsTheLineEndsOfFilesMadeElsewhere) {
    struct Case {
        Bytes bytes;
        Lines lines;
    };
    // In the third case CR LF, LF and CR each end one line, but LF CR counts as two ends and
    // leaves an empty line before e. In the fourth the NUL ends the text: b is kept without a line
    // end, and c and d are dropped.
    const Case cases[] = {
        {"", {}},
        {" \r\n", {" "}},
        {"a\r\nb\nc\rd\n\re\r\n", {"a", "b", "c", "d", "", "e"}},
        {"a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
        {"no line end", {"no line end"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteBytes(dir.file("f.bst"), c.bytes);
        EXPECT_EQ(LoadBestiaryFile(dir.file("f.bst")), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(Load, LeavesTheFileAsItWas) {
    TempDir dir;
    const std::string name = dir.file("f.bst");
    WriteBytes(name, "a\r\nb\r\n");
    // Without write permission, an unprivileged load that opened the file for writing would fail
    // here. The snapshot comes after this call, so the mode change is not counted as a difference.
    Sys(::chmod(name.c_str(), 0444), "chmod");
    const auto before = test::Snapshot(dir.path());
    EXPECT_EQ(LoadBestiaryFile(name), (Lines{"a", "b"}));
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

TEST(Load, RefusesWhatIsNotAReadableBestiaryWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> make; // gives the name to load
    };
    const Case cases[] = {
        {"a missing file", [](const TempDir& d) { return d.file("missing.bst"); }},
        {"a directory",
         [](const TempDir& d) {
             Sys(::mkdir(d.file("dir.bst").c_str(), 0755), "mkdir");
             return d.file("dir.bst");
         }},
        {"a FIFO with no writer",
         [](const TempDir& d) {
             // A plain open of a FIFO for reading waits for a writer. A load that did so would
             // hang the test instead of failing it.
             Sys(::mkfifo(d.file("fifo.bst").c_str(), 0644), "mkfifo");
             return d.file("fifo.bst");
         }},
        {"a character device", [](const TempDir&) { return std::string("/dev/null"); }},
        {"a file in a missing directory", [](const TempDir& d) { return d.file("nowhere/f.bst"); }},
        {"a file one byte over the limit",
         [](const TempDir& d) {
             const std::string name = d.file("huge.bst");
             // The content itself is loadable, so the size alone can be the reason for the
             // refusal. Growing the file with truncate avoids writing all its bytes.
             WriteBytes(name, "a\r\n");
             Sys(::truncate(name.c_str(), MaxBestiaryFileSize + 1), "truncate");
             return name;
         }},
        {"an empty name", [](const TempDir&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string name = c.make(dir);
        try {
            LoadBestiaryFile(name);
            ADD_FAILURE() << "loaded " << c.what;
        } catch (const FileOpenError& e) {
            // The message repeats the name just as it was passed; for the empty name it ends after
            // the space.
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + name) << c.what;
        }
    }
}

TEST(Load, TakesAFileOfExactlyTheLimit) {
    TempDir dir;
    const std::string name = dir.file("big.bst");
    WriteBytes(name, "a\r\nb\r\n");
    // Must stop the test on failure, since the six bytes written above would load as the same two
    // lines without the limit ever being reached.
    ASSERT_EQ(::truncate(name.c_str(), MaxBestiaryFileSize), 0);
    // The sparse rest reads as NUL bytes, where the text ends.
    EXPECT_EQ(LoadBestiaryFile(name), (Lines{"a", "b"}));
}

} // namespace
} // namespace velmar
