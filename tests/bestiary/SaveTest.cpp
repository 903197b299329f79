// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/BestiaryFile.h"

#include "BestiaryTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::Snapshot;
using test::Sys;
using test::TempDir;
using test::WriteBytes;

const Bytes OldBytes = "Orc\r\n\r\n3+2\r\n";

// Enough lines to overflow the small limits that the failure tests set.
Lines ManyLines() {
    // Joined with CR LF the lines come to 448890 bytes, well past both the 4096 byte file limit
    // and the 64k file system used below. Keep the count high enough if either limit is raised.
    Lines lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back("line " + std::to_string(i) + " \xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A");
    return lines;
}

mode_t ModeOf(const std::string& path) {
    // lstat does not follow a symbolic link, so the mode is that of the named entry itself. The
    // mask keeps the permission bits together with setuid, setgid and sticky.
    struct stat st;
    Sys(::lstat(path.c_str(), &st), "lstat " + path);
    return st.st_mode & 07777;
}

// Sets the umask for one scope. The umask belongs to the whole process, and umask() returns the
// previous value, which the destructor puts back even when a test leaves early.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(Save, WritesExactlyTheLinesAndLeavesNoOtherFile) {
    struct Case {
        Lines lines;
        Bytes bytes;
    };
    const Case cases[] = {
        {{}, ""},
        {{" "}, " \r\n"},
        {{"a", "", "\x8A"}, "a\r\n\r\n\x8A\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The first save creates the file and the second, below, replaces an existing one. Both
        // must give the same bytes.
        SaveBestiaryFile(dir.file("new.bst"), c.lines);
        EXPECT_EQ(ReadBytes(dir.file("new.bst")), c.bytes);
        // A longer old file leaves nothing of itself behind.
        WriteBytes(dir.file("old.bst"), JoinLines(ManyLines()));
        SaveBestiaryFile(dir.file("old.bst"), c.lines);
        EXPECT_EQ(ReadBytes(dir.file("old.bst")), c.bytes);
        // The exact set of names also proves that no temporary file stays in the directory.
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"new.bst", "old.bst"}));
    }
}

TEST(Save, ANewFileGetsTheUmaskAndAnOldOneKeepsItsMode) {
    for (mode_t mask : {022, 077, 0, 027}) {
        TempDir dir;
        // Set after the directory is made, so the mask does not affect the directory's own mode.
        // With mask 027 the new file must get 0666 & ~027, which is 0640.
        ScopedUmask scoped(mask);
        SaveBestiaryFile(dir.file("new.bst"), {" "});
        EXPECT_EQ(ModeOf(dir.file("new.bst")), 0666 & ~mask) << "umask " << mask;
    }
    for (mode_t mode : {0600, 0640, 0604, 0660, 0666, 0755, 02644}) {
        TempDir dir;
        const std::string name = dir.file("old.bst");
        WriteBytes(name, OldBytes);
        // chmod is not subject to the umask, so the file has exactly this mode before the save.
        // Modes such as 0666 and 02644 would show a save that gave the file a fresh default mode
        // instead of the old one.
        Sys(::chmod(name.c_str(), mode), "chmod");
        SaveBestiaryFile(name, {"new"});
        EXPECT_EQ(ReadBytes(name), "new\r\n");
        EXPECT_EQ(ModeOf(name), mode) << "mode " << std::oct << mode;
    }
}

TEST(Save, KeepsTheOwnerOfAFileItMayGiveAway) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged process can save a file that another user owns";
    TempDir dir;
    const std::string name = dir.file("theirs.bst");
    WriteBytes(name, OldBytes);
    // The ids are plain numbers and need no account on the system. User and group differ, so
    // mixing them up would show.
    Sys(::chown(name.c_str(), 4321, 8765), "chown");
    SaveBestiaryFile(name, {"new"});
    struct stat st;
    Sys(::stat(name.c_str(), &st), "stat");
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
}

TEST(Save, ASymbolicLinkStaysALinkAndItsTargetGetsTheContent) {
    // Paths are relative to the test directory, but a link's text is resolved from the directory
    // that holds the link: "../real.bst" in sub/link.bst means real.bst at the top.
    struct Case {
        const char* what;
        const char* save;                                       // the name passed to the save
        std::vector<std::pair<std::string, std::string>> links; // link name, link text
        const char* target; // the file that must get the content
        bool targetExists;
    };
    const Case cases[] = {
        {"a link beside its target", "link.bst", {{"link.bst", "real.bst"}}, "real.bst", true},
        {"a link into another directory",
         "link.bst",
         {{"link.bst", "sub/real.bst"}},
         "sub/real.bst",
         true},
        {"a link from another directory",
         "sub/link.bst",
         {{"sub/link.bst", "../real.bst"}},
         "real.bst",
         true},
        {"a chain of links",
         "a.bst",
         {{"a.bst", "sub/b.bst"}, {"sub/b.bst", "../real.bst"}},
         "real.bst",
         true},
        {"a dangling link", "link.bst", {{"link.bst", "sub/made.bst"}}, "sub/made.bst", false},
        {"an absolute link", "link.bst", {{"link.bst", "@/sub/real.bst"}}, "sub/real.bst", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Sys(::mkdir(dir.file("sub").c_str(), 0755), "mkdir");
        // For the dangling link no target is made, so the save has to create it through the link.
        // An existing target gets 0640, which the check after the save expects to find again.
        if (c.targetExists) {
            WriteBytes(dir.file(c.target), OldBytes);
            Sys(::chmod(dir.file(c.target).c_str(), 0640), "chmod");
        }
        for (const auto& [link, text] : c.links) {
            // A leading @ stands for the test directory, whose path is known only at run time.
            // With the directory /tmp/x, "@/sub/real.bst" becomes /tmp/x/sub/real.bst.
            const std::string resolved = text[0] == '@' ? dir.path() + text.substr(1) : text;
            Sys(::symlink(resolved.c_str(), dir.file(link).c_str()), "symlink");
        }
        // Taken once the links exist and before the save, so that only the save can cause a
        // difference.
        auto expected = Snapshot(dir.path());

        SaveBestiaryFile(dir.file(c.save), {"new", "content"});

        EXPECT_EQ(ReadBytes(dir.file(c.target)), "new\r\ncontent\r\n");
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(dir.file(c.target)), 0640u);
        }
        // Everything else, the links above all, is as it was.
        auto after = Snapshot(dir.path());
        // The target is taken out of both snapshots because its content is meant to change. In the
        // dangling case it is only in the later one, and erasing a missing key does nothing.
        after.erase(c.target);
        expected.erase(c.target);
        EXPECT_EQ(after, expected);
    }
}

// What a failed save must leave behind: the same tree, byte for byte.
::testing::AssertionResult Untouched(const std::map<std::string, std::string>& before,
                                     const std::string& directory) {
    // The result carries the names that differ, so a failed check tells what changed. A renamed
    // file is listed twice, under "now" with its new name and under "gone" with its old one.
    const auto after = Snapshot(directory);
    if (after == before)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the directory changed:";
    // Covers entries that are new as well as those whose content differs; count is asked first
    // because at() throws for a missing key.
    for (const auto& [name, what] : after)
        if (!before.count(name) || before.at(name) != what)
            failure << "\n  now " << name;
    for (const auto& [name, what] : before)
        if (!after.count(name))
            failure << "\n  gone " << name;
    return failure;
}

// The kinds of error a save may end with; SaveFails accepts just the one its caller names.
enum class Expected { CreateError, WriteError, LineBreakError };

// Saves and checks the kind and the text of the error; an empty string when
// all was as expected, else what went wrong.
std::string SaveFails(const std::string& name, const Lines& lines, Expected expected) {
    // Gives back a string instead of using test assertions, so that it also serves in a child
    // process, where a recorded failure would not reach the parent. The std::exception handler
    // must stay last, or it would catch the specific errors first.
    try {
        SaveBestiaryFile(name, lines);
        return "the save reported success";
    } catch (const FileCreateError& e) {
        // The message must hold the name as the caller passed it. For a link that is the name of
        // the link, not of its target.
        if (expected == Expected::CreateError && e.what() == "Cannot create file " + name)
            return "";
        return "unexpected: "s + e.what();
    } catch (const WriteError& e) {
        if (expected == Expected::WriteError && e.what() == "Stream write error"s)
            return "";
        return "unexpected: "s + e.what();
    } catch (const LineBreakError& e) {
        // Only the kind is compared here, as the caller passes no line number or text to expect.
        if (expected == Expected::LineBreakError)
            return "";
        return "unexpected: "s + e.what();
    } catch (const std::exception& e) {
        return "unexpected error: "s + e.what();
    }
}

TEST(Save, AFailedSaveLeavesEverythingAsItWas) {
    // The lines default to one harmless line, so in those cases the file name alone causes the
    // failure. The cases about line breaks bring their own lines and use names that could be
    // saved.
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> make; // gives the name to save
        Expected expected;
        Lines lines = {"new"};
    };
    // The content is written first and the mode set afterwards, since a mode such as 0444 would
    // stop an unprivileged process from writing it.
    const auto oldFile = [](const TempDir& d, const char* name, mode_t mode) {
        WriteBytes(d.file(name), OldBytes);
        Sys(::chmod(d.file(name).c_str(), mode), "chmod");
        return d.file(name);
    };
    // With mode 0066 group and others may write but the owner may not, and the save is still
    // refused. The case with CR starts with no file, so the refused save must not leave a new one,
    // not even an empty one.
    const Case cases[] = {
        {"a read-only file", [&](const TempDir& d) { return oldFile(d, "ro.bst", 0444); },
         Expected::CreateError},
        {"a file without the owner's write bit",
         [&](const TempDir& d) { return oldFile(d, "ro.bst", 0066); }, Expected::CreateError},
        {"a link to a read-only file",
         [&](const TempDir& d) {
             oldFile(d, "ro.bst", 0400);
             Sys(::symlink("ro.bst", d.file("link.bst").c_str()), "symlink");
             return d.file("link.bst");
         },
         Expected::CreateError},
        {"a directory",
         [](const TempDir& d) {
             Sys(::mkdir(d.file("dir.bst").c_str(), 0755), "mkdir");
             // Gives the directory some content, so that the snapshot would show a save that
             // replaced or emptied it.
             WriteBytes(d.file("dir.bst/inside"), OldBytes);
             return d.file("dir.bst");
         },
         Expected::CreateError},
        {"a link to a directory",
         [](const TempDir& d) {
             Sys(::mkdir(d.file("dir").c_str(), 0755), "mkdir");
             Sys(::symlink("dir", d.file("link.bst").c_str()), "symlink");
             return d.file("link.bst");
         },
         Expected::CreateError},
        {"a FIFO",
         [](const TempDir& d) {
             Sys(::mkfifo(d.file("fifo.bst").c_str(), 0644), "mkfifo");
             return d.file("fifo.bst");
         },
         Expected::CreateError},
        {"a parent that is a regular file",
         [](const TempDir& d) {
             WriteBytes(d.file("plain"), OldBytes);
             return d.file("plain/x.bst");
         },
         Expected::CreateError},
        {"a missing directory", [](const TempDir& d) { return d.file("missing/x.bst"); },
         Expected::CreateError},
        {"a link loop",
         [](const TempDir& d) {
             // The two links point at each other, so following them never reaches a file. The save
             // must give up with an error and not go round for ever.
             Sys(::symlink("b.bst", d.file("a.bst").c_str()), "symlink");
             Sys(::symlink("a.bst", d.file("b.bst").c_str()), "symlink");
             return d.file("a.bst");
         },
         Expected::CreateError},
        {"a line holding LF", [&](const TempDir& d) { return oldFile(d, "f.bst", 0644); },
         Expected::LineBreakError, Lines{"a", "b\nc"}},
        {"a line holding CR, as a new file", [](const TempDir& d) { return d.file("f.bst"); },
         Expected::LineBreakError, Lines{"a\r"}},
        {"a line holding NUL", [&](const TempDir& d) { return oldFile(d, "f.bst", 0644); },
         Expected::LineBreakError, Lines{"a", "b\0c"s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = c.make(dir);
        // Must follow the set-up, which itself changes the directory, and come before the save.
        const auto before = Snapshot(dir.path());
        // Neither check stops the test, so the directory is compared even when the error was not
        // the expected one.
        EXPECT_EQ(SaveFails(name, c.lines, c.expected), "");
        EXPECT_TRUE(Untouched(before, dir.path()));
    }
}

// The child reports on standard error and exits with its verdict.
int ChildVerdict(const std::string& failure, const std::map<std::string, std::string>& before,
                 const std::string& directory) {
    // Compared whatever the save reported, so one run shows both a wrong error and a changed
    // directory. The child passes only if neither occurred.
    const auto untouched = Untouched(before, directory);
    if (failure.empty() && untouched)
        return test::ChildPassed;
    std::fprintf(stderr, "child: %s %s\n", failure.c_str(), untouched.message());
    return test::ChildFailed;
}

// GTEST_SKIP returns from this function only, so the caller goes on with the lines after the call.
// Checks placed there must also hold when the child gave up before saving.
void ExpectChildPassed(int code) {
    if (code == test::ChildSkipped)
        GTEST_SKIP() << "this environment does not permit the set-up (see the output above)";
    EXPECT_EQ(code, test::ChildPassed) << "see the child's output above";
}

TEST(Save, AWriteCutShortByTheFileSizeLimitLeavesTheOldFile) {
    TempDir dir;
    const std::string name = dir.file("orki.bst");
    WriteBytes(name, OldBytes);
    // Runs in a child because the signal setting and the file size limit act on a whole process
    // and would disturb the other tests.
    const int code = test::RunInChild([&] {
        const auto before = Snapshot(dir.path());
        // By default SIGXFSZ kills a process that writes past its limit. When it is ignored, the
        // write fails with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, to 4096 bytes, a small part of what ManyLines needs. The
        // save therefore starts normally and fails part of the way through.
        const rlimit limit{4096, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::perror("child: setrlimit");
            return test::ChildSkipped;
        }
        return ChildVerdict(SaveFails(name, ManyLines(), Expected::WriteError), before, dir.path());
    });
    ExpectChildPassed(code);
    // Checked again from the parent, which sees the same directory. This also holds after a
    // skipped child, since that one never reached the save.
    EXPECT_EQ(ReadBytes(name), OldBytes);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"orki.bst"}));
}

// Mounts a small tmpfs over the directory in a mount namespace of the child
// alone; returns false with the reason printed when that is not permitted.
bool MountSmallTmpfs(const std::string& directory) {
    // A new mount namespace needs privileges, so a refusal here is an ordinary result that leads
    // to a skipped test.
    if (::unshare(CLONE_NEWNS) != 0) {
        std::perror("child: unshare(CLONE_NEWNS)");
        return false;
    }
    // Must come before the tmpfs is mounted. A new namespace can still share mount events with the
    // old one, and the tmpfs would then appear outside the child too.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("child: making the mounts private");
        return false;
    }
    // The size option caps the file system at 65536 bytes, so the small old file fits but the
    // lines of ManyLines do not.
    if (::mount("velmar-test", directory.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
        std::perror("child: mounting a tmpfs");
        return false;
    }
    return true;
}

TEST(Save, AFullFileSystemLeavesTheOldFile) {
    TempDir dir;
    const int code = test::RunInChild([&] {
        if (!MountSmallTmpfs(dir.path()))
            return test::ChildSkipped;
        // Written after the mount, because the tmpfs hides whatever the directory held before.
        const std::string name = dir.file("orki.bst");
        WriteBytes(name, OldBytes);
        const auto before = Snapshot(dir.path());
        return ChildVerdict(SaveFails(name, ManyLines(), Expected::WriteError), before, dir.path());
    });
    // The parent makes no check of its own on the files, as the tmpfs exists only in the child's
    // namespace.
    ExpectChildPassed(code);
}

TEST(Save, AReadOnlyFileSystemIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const int code = test::RunInChild([&] {
        if (!MountSmallTmpfs(dir.path()))
            return test::ChildSkipped;
        const std::string name = dir.file("orki.bst");
        WriteBytes(name, OldBytes);
        // The old file has to be written before this remount, after which nothing in the directory
        // can be changed.
        if (::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            std::perror("child: remounting read-only");
            return test::ChildSkipped;
        }
        const auto before = Snapshot(dir.path());
        // A read-only file system must be noticed when the file is to be created, hence
        // CreateError and not WriteError, for an existing file and for a new name.
        std::string failure = SaveFails(name, {"new"}, Expected::CreateError);
        // The second save runs only after the first behaved as expected, so its result cannot
        // overwrite an earlier failure. The one snapshot then covers both saves.
        if (failure.empty())
            failure = SaveFails(dir.file("new.bst"), {"new"}, Expected::CreateError);
        return ChildVerdict(failure, before, dir.path());
    });
    ExpectChildPassed(code);
}

} // namespace
} // namespace velmar
