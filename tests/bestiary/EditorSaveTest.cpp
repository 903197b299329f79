// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's writes against a file that other processes change between
// the load and the write: nothing anybody saved may be lost, and a file that
// turned into something else is not written at all.

#include "bestiary/EditorSave.h"

#include "bestiary/Editing.h"

#include "BestiaryTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velmar {
namespace {

using test::ChildPassed;
using test::MakeRecord;
using test::ReadBytes;
using test::RunInChild;
using test::Snapshot;
using test::Sys;
using test::TempDir;
using test::WriteBytes;

Lines Records(const std::vector<Lines>& records) {
    Lines lines;
    for (const Lines& record : records)
        lines.insert(lines.end(), record.begin(), record.end());
    return lines;
}

std::vector<Bytes> NamesIn(const std::string& path) {
    return ListCreatureNames(LoadBestiaryFile(path));
}

// How another program puts its version of the file in place.
enum class Rewrite { ByRename, InPlace };

// Another process writes the lines, as a second Velmar (by rename) or a
// plain text editor (truncate and write) would.
void RewriteInChild(const std::string& path, const Lines& lines, Rewrite how) {
    ASSERT_EQ(RunInChild([&] {
                  if (how == Rewrite::ByRename) {
                      SaveBestiaryFile(path, lines);
                      return ChildPassed;
                  }
                  const Bytes bytes = JoinLines(lines);
                  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
                  if (fd < 0 ||
                      ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                      return test::ChildFailed;
                  ::close(fd);
                  return ChildPassed;
              }),
              ChildPassed);
}

EditorCopy Open(const std::string& path) {
    return EditorCopy{LoadBestiary(path), {}};
}

struct ReplayCase {
    const char* label;
    Rewrite rewrite;
    bool remove; // the editor removes Orc instead of saving Goblin
    std::vector<Bytes> names;
};

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, KeepsWhatTheOtherProcessSavedAndAddsTheEditorsChange) {
    const ReplayCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc"), MakeRecord("Troll")})));
    EditorCopy copy = Open(path);

    // Someone adds Zombie while the editor is open.
    RewriteInChild(path, Records({MakeRecord("Orc"), MakeRecord("Troll"), MakeRecord("Zombie")}),
                   c.rewrite);

    if (c.remove)
        ApplyEdit(copy, PendingEdit::Remove("Orc"), path);
    else
        ApplyEdit(copy, PendingEdit::Place(MakeRecord("Goblin")), path);
    EXPECT_EQ(SaveEditorCopy(copy, path), EditorSaveResult::Merged);
    EXPECT_EQ(NamesIn(path), c.names);
    EXPECT_EQ(copy.file.lines, LoadBestiaryFile(path));
    EXPECT_TRUE(copy.pending.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, ReplayTest,
    ::testing::Values(
        ReplayCase{
            "SaveAfterRename", Rewrite::ByRename, false, {"Goblin", "Orc", "Troll", "Zombie"}},
        ReplayCase{
            "SaveAfterInPlace", Rewrite::InPlace, false, {"Goblin", "Orc", "Troll", "Zombie"}},
        ReplayCase{"RemoveAfterRename", Rewrite::ByRename, true, {"Troll", "Zombie"}},
        ReplayCase{"RemoveAfterInPlace", Rewrite::InPlace, true, {"Troll", "Zombie"}}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(EditorSave, AnUnchangedFileIsWrittenFromTheCopy) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    EditorCopy copy = Open(path);
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    EXPECT_EQ(SaveEditorCopy(copy, path), EditorSaveResult::Written);
    EXPECT_EQ(NamesIn(path), (std::vector<Bytes>{"Orc", "Troll"}));
    // The identity now describes the file as written.
    FileIdentity now;
    ASSERT_EQ(KindOf(path, &now), FileKind::Regular);
    EXPECT_TRUE(now.sameStat(copy.file.identity));
    EXPECT_EQ(copy.file.identity.hash, LoadBestiary(path).identity.hash);
}

// Settled times prove the bytes, so such a load takes no hash; a file changed
// to other bytes of the same size and settled again before the save must
// still be read and merged, never taken for the editor's own copy.
TEST(EditorSave, ASettledFileRewrittenToTheSameSizeIsMerged) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    const auto waitUntilSettled = [&] {
        for (int i = 0; i < 40 && !LoadBestiary(path).identity.settled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    waitUntilSettled();
    EditorCopy copy = Open(path);
    ASSERT_TRUE(copy.file.identity.settled);
    EXPECT_FALSE(copy.file.identity.hashed);
    WriteBytes(path, JoinLines(Records({MakeRecord("Elf")})));
    waitUntilSettled();
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    EXPECT_EQ(SaveEditorCopy(copy, path), EditorSaveResult::Merged);
    EXPECT_EQ(NamesIn(path), (std::vector<Bytes>{"Elf", "Troll"}));
}

// On a file system whose clock step hides a write of the same size, equal
// times do not prove equal bytes: the hash decides, without a second copy.
TEST(EditorSave, EqualTimesOfAFreshFileAreCheckedByTheBytes) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        EditorCopy copy = Open(path);
        ASSERT_FALSE(copy.file.identity.settled);
        if (changed) {
            WriteBytes(path, JoinLines(Records({MakeRecord("Elf")})));
            // As such a file system would show it: the times of the load.
            const std::uint64_t loadedHash = copy.file.identity.hash;
            ASSERT_EQ(KindOf(path, &copy.file.identity), FileKind::Regular);
            copy.file.identity.hash = loadedHash;
            copy.file.identity.hashed = true;
            copy.file.identity.settled = false;
        }
        ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
        EXPECT_EQ(SaveEditorCopy(copy, path),
                  changed ? EditorSaveResult::Merged : EditorSaveResult::Written);
        EXPECT_EQ(NamesIn(path), changed ? (std::vector<Bytes>{"Elf", "Troll"})
                                         : (std::vector<Bytes>{"Orc", "Troll"}));
    }
}

TEST(EditorSave, TwoEditorsSavingOneAfterTheOtherKeepBothCreatures) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    EditorCopy first = Open(path);
    EditorCopy second = Open(path);
    // The first editor runs in a process of its own.
    ASSERT_EQ(RunInChild([&] {
                  ApplyEdit(first, PendingEdit::Place(MakeRecord("Goblin", "2+1", "a")), path);
                  ApplyEdit(first, PendingEdit::Place(MakeRecord("Troll")), path);
                  SaveEditorCopy(first, path);
                  return ChildPassed;
              }),
              ChildPassed);
    ApplyEdit(second, PendingEdit::Place(MakeRecord("Goblin", "5+3", "b")), path);
    ApplyEdit(second, PendingEdit::Place(MakeRecord("Zombie")), path);
    EXPECT_EQ(SaveEditorCopy(second, path), EditorSaveResult::Merged);
    const Lines lines = LoadBestiaryFile(path);
    EXPECT_EQ(ListCreatureNames(lines), (std::vector<Bytes>{"Goblin", "Orc", "Troll", "Zombie"}));
    // The same name saved twice: the later save's content stands.
    EXPECT_EQ(lines[2], "5+3");
}

TEST(EditorSave, AFileDeletedMeanwhileIsCreatedAgainFromTheCopy) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    EditorCopy copy = Open(path);
    ASSERT_EQ(RunInChild([&] { return ::unlink(path.c_str()) == 0 ? ChildPassed : 1; }),
              ChildPassed);
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    EXPECT_EQ(SaveEditorCopy(copy, path), EditorSaveResult::Recreated);
    EXPECT_EQ(NamesIn(path), (std::vector<Bytes>{"Orc", "Troll"}));
}

// What another process puts where the file was.
enum class SwappedIn { Link, Directory };

class SwapTest : public ::testing::TestWithParam<SwappedIn> {};

TEST_P(SwapTest, AFileThatBecameSomethingElseIsNotWritten) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    const std::string other = dir.file("other.txt");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    WriteBytes(other, "somebody's notes\n");
    EditorCopy copy = Open(path);
    ASSERT_EQ(RunInChild([&] {
                  if (::unlink(path.c_str()) != 0)
                      return 1;
                  const int made = GetParam() == SwappedIn::Link
                                       ? ::symlink(other.c_str(), path.c_str())
                                       : ::mkdir(path.c_str(), 0755);
                  return made == 0 ? ChildPassed : 1;
              }),
              ChildPassed);
    const auto before = Snapshot(dir.path());
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    try {
        SaveEditorCopy(copy, path);
        ADD_FAILURE() << "written through what was swapped in";
    } catch (const StaleCopyError& error) {
        EXPECT_EQ(error.reason(), StaleCopyError::Reason::NotAFile);
        EXPECT_EQ(error.fileName(), path);
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
    // The change stays pending for a later save.
    EXPECT_EQ(copy.pending.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Editor, SwapTest,
                         ::testing::Values(SwappedIn::Link, SwappedIn::Directory));

TEST(EditorSave, ALinkThatWasThereAtTheLoadIsFollowed) {
    TempDir dir;
    const std::string real = dir.file("real.bst");
    const std::string link = dir.file("a.bst");
    WriteBytes(real, JoinLines(Records({MakeRecord("Orc")})));
    Sys(::symlink("real.bst", link.c_str()), "symlink");
    EditorCopy copy = Open(link);
    RewriteInChild(real, Records({MakeRecord("Orc"), MakeRecord("Zombie")}), Rewrite::InPlace);
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), link);
    EXPECT_EQ(SaveEditorCopy(copy, link), EditorSaveResult::Merged);
    struct stat st;
    Sys(::lstat(link.c_str(), &st), "lstat");
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(NamesIn(real), (std::vector<Bytes>{"Orc", "Troll", "Zombie"}));
}

TEST(EditorSave, NothingIsWrittenWhenTheChangedFileCannotTakeTheChange) {
    struct Case {
        const char* label;
        Lines now; // what the other process left
        bool remove;
        const char* error; // "gone", "damaged"
    };
    const Case cases[] = {
        {"creature removed meanwhile", Records({MakeRecord("Troll")}), true, "gone"},
        {"damaged meanwhile",
         [] {
             Lines l = Records({MakeRecord("Orc")});
             l.push_back("stray");
             return l;
         }(),
         false, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file("a.bst");
        WriteBytes(path, JoinLines(Records({MakeRecord("Orc"), MakeRecord("Troll")})));
        EditorCopy copy = Open(path);
        RewriteInChild(path, c.now, Rewrite::ByRename);
        const Bytes onDisk = ReadBytes(path);
        if (c.remove)
            ApplyEdit(copy, PendingEdit::Remove("Orc"), path);
        else
            ApplyEdit(copy, PendingEdit::Place(MakeRecord("Goblin")), path);
        bool refused = false;
        try {
            SaveEditorCopy(copy, path);
        } catch (const StaleCopyError& error) {
            refused = std::string(c.error) == "gone" &&
                      error.reason() == StaleCopyError::Reason::CreatureGone &&
                      error.creature() == "Orc";
        } catch (const DamagedFileError&) {
            refused = std::string(c.error) == "damaged";
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(ReadBytes(path), onDisk);
    }
}

TEST(EditorSave, AChangeWhoseWriteFailedIsReplayedWithTheNextOne) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    EditorCopy copy = Open(path);
    // The write fails: a file nobody may write (root is held to the owner bit).
    Sys(::chmod(path.c_str(), 0444), "chmod");
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Goblin")), path);
    if (::geteuid() != 0 && ::access(path.c_str(), W_OK) == 0)
        GTEST_SKIP() << "the file stays writable here";
    EXPECT_THROW(SaveEditorCopy(copy, path), FileCreateError);
    EXPECT_EQ(copy.pending.size(), 1u);
    // Meanwhile somebody else makes it writable again and adds Zombie.
    Sys(::chmod(path.c_str(), 0644), "chmod");
    RewriteInChild(path, Records({MakeRecord("Orc"), MakeRecord("Zombie")}), Rewrite::InPlace);
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    EXPECT_EQ(SaveEditorCopy(copy, path), EditorSaveResult::Merged);
    EXPECT_EQ(NamesIn(path), (std::vector<Bytes>{"Goblin", "Orc", "Troll", "Zombie"}));
}

TEST(EditorSave, AReloadRightAfterTheSaveReusesTheLinesUntilTheFileChanges) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(Records({MakeRecord("Orc")})));
    EditorCopy copy = Open(path);
    ApplyEdit(copy, PendingEdit::Place(MakeRecord("Troll")), path);
    SaveEditorCopy(copy, path);
    // The file is not read: a copy whose lines differ from the file shows it.
    LoadedFile known = copy.file;
    known.lines.push_back("only in memory");
    EXPECT_EQ(LoadBestiaryReusing(path, &known).lines, known.lines);
    RewriteInChild(path, Records({MakeRecord("Zombie")}), Rewrite::InPlace);
    EXPECT_EQ(ListCreatureNames(LoadBestiaryReusing(path, &known).lines),
              (std::vector<Bytes>{"Zombie"}));
}

} // namespace
} // namespace velmar
