// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file module beyond plain loading and saving: identities, the in-place
// path, what killed saves leave, deletion, listing and the name rules.

#include "bestiary/FileStore.h"
#include "bestiary/ContentHash.h"

#include "BestiaryTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::ChildPassed;
using test::ChildSkipped;
using test::MakeRecord;
using test::ReadBytes;
using test::RunInChild;
using test::Sys;
using test::TempDir;
using test::WriteBytes;

// Runs the file store against real files, mostly in a temporary directory of the test's own, and
// judges it by what the system reports afterwards: inode, owner, bytes and directory entries. An
// unchanged inode is the sign that a save wrote into the file instead of putting a new one in its
// place. The helpers rebuild the host, boot and process parts of the names that saves leave
// behind, so that tests can plant such files. Steps the test process could not take back, such as
// giving up root for this user number, run in a child.
constexpr uid_t Nobody = 65534;

// Looks at the name itself without following a symbolic link, so a link put in place of the file
// would show its own inode. The struct keyword is needed because a function is called stat too.
struct stat StatOf(const std::string& path) {
    struct stat st;
    Sys(::lstat(path.c_str(), &st), "lstat " + path);
    return st;
}

std::string HostName() {
    // Zero-filled, and gethostname may use one byte less than the size, so a terminator is there
    // even if the name gets cut.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    std::string out;
    // Stops at 32 characters. The cast is needed because a plain char above 0x7F can be negative,
    // which isalnum does not accept.
    for (const char* c = name; *c && out.size() < 32; ++c)
        out += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') ? *c : '_';
    return out;
}

// The kernel makes a new boot id at each start, so its first 8 characters tell whether a process
// number in a file name belongs to the present run of the machine.
std::string BootId() {
    return ReadBytes("/proc/sys/kernel/random/boot_id").substr(0, 8);
}

// The number of a process that has ended.
pid_t GonePid() {
    // The child ends at once through _exit, which skips the exit handlers and the buffered output
    // it inherited from the test process.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    // Waiting reaps the child. Without it the child would stay a zombie, and its number would
    // still count as a running process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(FileStore, TheIdentityDescribesTheFileAndItsBytes) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    // Mixes \r\n, \n and \r. The hash is taken over these raw bytes, not over the lines they are
    // split into.
    const Bytes bytes = "Orc\r\nx\n\ry";
    WriteBytes(path, bytes);
    const LoadedFile loaded = LoadBestiary(path);
    const struct stat st = StatOf(path);
    EXPECT_TRUE(loaded.identity.exists);
    EXPECT_FALSE(loaded.identity.viaLink);
    EXPECT_EQ(loaded.identity.device, st.st_dev);
    EXPECT_EQ(loaded.identity.inode, st.st_ino);
    EXPECT_EQ(loaded.identity.size, st.st_size);
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020. The LL suffix
    // keeps the multiplication at 64 bits.
    EXPECT_EQ(loaded.identity.modifiedNs, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    EXPECT_EQ(loaded.identity.hash, ContentHash(bytes.data(), bytes.size()));
    // Written just now, so equal times do not yet prove equal bytes: the
    // load takes the hash.
    EXPECT_FALSE(loaded.identity.settled);
    EXPECT_TRUE(loaded.identity.hashed);
    // Still 9 bytes with just the last one changed, so the size alone would not notice.
    WriteBytes(path, "Orc\r\nx\n\rz");
    EXPECT_NE(LoadBestiary(path).identity.hash, loaded.identity.hash);
    // Hashing in two pieces has to give the same value as in one go; otherwise a file hashed piece
    // by piece could not be compared with one hashed whole.
    EXPECT_EQ(ContentHasher().add("Orc\r\n").add("x\n\ry").value(), loaded.identity.hash);
}

TEST(FileStore, HoldsSameBytesComparesSizeAndHash) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    // Larger than the pieces it is read in.
    const Bytes big = Bytes(3 * (std::size_t{1} << 20) + 7, 'x') + "\r\n";
    // The row "gone" has to stay last: it leaves the name free, which the mkdir after the loop
    // needs. Where a row changes a byte the size stays equal, so that the hash has to decide; the
    // grown file differs in size already.
    const struct {
        const char* what;
        Bytes loaded;
        Bytes now; // empty: gone
        bool same;
    } cases[] = {
        {"unchanged", "Orc\r\n", "Orc\r\n", true},
        {"unchanged, in many pieces", big, big, true},
        {"one byte changed, same size", "Orc\r\n", "Ork\r\n", false},
        {"the last byte of many pieces changed", big, big.substr(0, big.size() - 1) + "x", false},
        {"grown", "Orc\r\n", "Orc\r\n\r\n", false},
        {"gone", "Orc\r\n", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.loaded);
        // Taken before the file changes, as a program that loaded it earlier would hold it.
        const FileIdentity identity = LoadBestiary(path).identity;
        if (c.now.empty())
            ASSERT_EQ(::unlink(path.c_str()), 0);
        else
            WriteBytes(path, c.now);
        EXPECT_EQ(HoldsSameBytes(path, identity), c.same);
    }
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    // Marked as existing by hand, so that the directory is the reason for the no. The default
    // identity tried after it gets its no because there was no load.
    FileIdentity identity;
    identity.exists = true;
    EXPECT_FALSE(HoldsSameBytes(path, identity)) << "a directory";
    EXPECT_FALSE(HoldsSameBytes(path, FileIdentity{})) << "nothing was loaded";
}

// A rename would give a.bst a new inode and leave the second name with the old Orc. Writing in
// place keeps both names on one file, so the other name shows Troll as well, and no temporary file
// may stay behind.
TEST(FileStore, AFileWithASecondHardLinkIsWrittenInPlace) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    const std::string other = dir.file("copy-of-a");
    WriteBytes(path, JoinLines(MakeRecord("Orc")));
    Sys(::link(path.c_str(), other.c_str()), "link");
    const ino_t inode = StatOf(path).st_ino;
    const Lines lines = MakeRecord("Troll");
    SaveBestiaryFile(path, lines);
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(ReadBytes(other), JoinLines(lines));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.bst", "copy-of-a"}));
}

// Extended attributes belong to the inode, so a new file renamed over this one would lack them
// unless they were copied. The unchanged inode shows that the save wrote in place.
TEST(FileStore, AFileWithExtendedAttributesKeepsThem) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(MakeRecord("Orc")));
    if (::setxattr(path.c_str(), "user.velmar.test", "1", 1, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    const ino_t inode = StatOf(path).st_ino;
    SaveBestiaryFile(path, MakeRecord("Troll"));
    EXPECT_EQ(StatOf(path).st_ino, inode);
    char value[4] = {};
    // The call returns the length of the value, which is the 1 byte set above.
    EXPECT_EQ(::getxattr(path.c_str(), "user.velmar.test", value, sizeof value), 1);
    EXPECT_EQ(ReadBytes(path), JoinLines(MakeRecord("Troll")));
}

// In a sticky directory a file can be renamed or removed by its owner, the directory's owner or a
// privileged process. Root could therefore replace this file, but the new one would be root's;
// writing in place keeps both inode and owner.
TEST(FileStore, AnotherUsersFileInAStickyDirectoryStaysTheirs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    TempDir dir;
    Sys(::chmod(dir.path().c_str(), 01777), "chmod");
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(MakeRecord("Orc")));
    Sys(::chown(path.c_str(), Nobody, Nobody), "chown");
    const ino_t inode = StatOf(path).st_ino;
    SaveBestiaryFile(path, MakeRecord("Troll"));
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(ReadBytes(path), JoinLines(MakeRecord("Troll")));
}

// A user who may write the file but not the directory, or whom the file's
// owner bits do not describe, saves as a plain write would.
TEST(FileStore, WhatTheSystemAllowsAUserDecidesWhetherASaveWorks) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    struct Case {
        const char* label;
        mode_t dirMode;
        mode_t fileMode;
        bool saved;
    };
    // In the first row the user cannot create a temporary file in the directory, so the save has
    // to write into the file itself. In the last row the directory would allow replacing the file,
    // yet the file's own mode forbids writing, and that decides.
    const Case cases[] = {
        {"directory not writable, file writable", 0755, 0666, true},
        {"no owner write bit, others may write", 0777, 0646, true},
        {"nobody may write", 0777, 0444, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file("a.bst");
        WriteBytes(path, JoinLines(MakeRecord("Orc")));
        Sys(::chmod(path.c_str(), c.fileMode), "chmod");
        // The child works as another user, so the directory must let others in; both modes used
        // here do.
        Sys(::chmod(dir.path().c_str(), c.dirMode), "chmod");
        // Giving up root cannot be taken back by the process that does it, and later tests may
        // need root, hence the child.
        const int code = RunInChild([&] {
            // The group has to go first: after setuid the process has lost the right to change it.
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                return ChildSkipped;
            try {
                SaveBestiaryFile(path, MakeRecord("Troll"));
                // The exit code carries the verdict. A save that went through is right in the rows
                // that expect one and wrong in the other, and the handler below answers the
                // opposite way.
                return c.saved ? ChildPassed : 1;
            } catch (const FileCreateError&) {
                return c.saved ? 1 : ChildPassed;
            }
        });
        EXPECT_EQ(code, ChildPassed);
        EXPECT_EQ(ReadBytes(path), JoinLines(MakeRecord(c.saved ? "Troll" : "Orc")));
        // The owner is still root after a successful save too; a new file made by the child would
        // belong to the child's user.
        EXPECT_EQ(StatOf(path).st_uid, 0u);
        EXPECT_EQ(dir.entries(), std::set<std::string>{"a.bst"});
    }
}

// The kernel lets root open a file of mode 0444 for writing, so the refusal has to come from the
// store's own look at the mode.
TEST(FileStore, RootIsHeldToTheOwnersWriteBit) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root passes every access check";
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(MakeRecord("Orc")));
    Sys(::chmod(path.c_str(), 0444), "chmod");
    EXPECT_THROW(SaveBestiaryFile(path, MakeRecord("Troll")), FileCreateError);
    EXPECT_EQ(ReadBytes(path), JoinLines(MakeRecord("Orc")));
}

// A leftover from this host and boot is judged by whether its process still runs. For another host
// that cannot be found out, so age decides: the new file stays and the one two hours old goes.
// Names that do not fit the pattern, such as an editor's swap file, are left alone.
TEST(FileStore, OnlyTheLeftoversOfGoneSavesAreRemoved) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    WriteBytes(path, JoinLines(MakeRecord("Orc")));
    const std::string tag = HostName() + "-" + BootId() + "-";
    const std::string gone = ".a.bst.velmar-" + tag + std::to_string(GonePid()) + "-0.tmp";
    // The parent is still running while the test does, so this stands for a save in progress.
    const std::string live = ".a.bst.velmar-" + tag + std::to_string(::getppid()) + "-0.tmp";
    const std::string foreignNew = ".a.bst.velmar-otherhost-12345678-1-0.tmp";
    const std::string foreignOld = ".a.bst.velmar-otherhost-12345678-2-0.tmp";
    const std::string lookAlike = ".a.bst.velmar-notes.tmp";
    const std::string user = ".a.bst.swp";
    for (const std::string& name : {gone, live, foreignNew, foreignOld, lookAlike, user})
        WriteBytes(dir.file(name), "x");
    // Access and modification time, both set 7200 seconds back.
    const struct timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    Sys(::utimensat(AT_FDCWD, dir.file(foreignOld).c_str(), old, 0), "utimensat");

    // The save clears up by itself; gone and foreignOld are the two names missing afterwards.
    SaveBestiaryFile(path, MakeRecord("Troll"));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.bst", live, foreignNew, lookAlike, user}));
}

// The copy holds the old content, and its name carries the hash of the new. That lets the listing
// tell a finished write from a torn one: a file that equals the copy or matches the hash keeps its
// bytes, and a mixture is put back from the copy.
TEST(FileStore, AListingPutsATornFileRightFromItsCopy) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    const Bytes oldBytes = JoinLines(MakeRecord("Orc"));
    const Bytes newBytes = JoinLines(MakeRecord("Troll"));
    // The process named here has ended, so the copy does not belong to a write still under way.
    const std::string tag = HostName() + "-" + BootId() + "-" + std::to_string(GonePid()) + "-";
    // Room for 16 hex digits and the terminator. The format pads with zeros, so a small hash also
    // fills 16 places.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(ContentHash(newBytes.data(), newBytes.size())));
    const std::string copy = ".a.bst.velmar-" + tag + hex + ".old";
    struct Case {
        const char* label;
        Bytes file;
        Bytes after;
        bool copyStays;
    };
    // The torn file takes its first 40 bytes from the Troll record and the rest from Orc, so it
    // equals neither. In these three rows the copy is no longer needed afterwards and is removed.
    const Case cases[] = {
        {"torn", newBytes.substr(0, 40) + oldBytes.substr(40), oldBytes, false},
        {"holds the old content", oldBytes, oldBytes, false},
        {"holds the new content", newBytes, newBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(path, c.file);
        WriteBytes(dir.file(copy), oldBytes);
        std::vector<KeptCopy> kept;
        // Listing the directory is what sets off the repair. The copy itself does not appear among
        // the names.
        EXPECT_EQ(ListBestiaryFiles(dir.path(), &kept), std::vector<std::string>{"a.bst"});
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(dir.entries().count(copy), c.copyStays ? 1u : 0u);
    }
    // A file changed long after its copy was made is somebody's later work:
    // both stay.
    WriteBytes(path, "later work\r\n");
    WriteBytes(dir.file(copy), oldBytes);
    // The file was written just now, so the copy is two hours older than it; in the rows above the
    // two were written together.
    const struct timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    Sys(::utimensat(AT_FDCWD, dir.file(copy).c_str(), old, 0), "utimensat");
    std::vector<KeptCopy> kept;
    ListBestiaryFiles(dir.path(), &kept);
    // Makes sure the process does not stand in the temporary directory when that is removed.
    Sys(::chdir("/"), "chdir");
    EXPECT_EQ(ReadBytes(path), "later work\r\n");
    EXPECT_EQ(ReadBytes(dir.file(copy)), oldBytes);
    // The listing says so, for the window to tell the user.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].fileName, "a.bst");
    EXPECT_EQ(kept[0].copyName, copy);
}

// The trash is a callback that merely answers and moves nothing, so the file stays unless
// DeleteBestiary removes it itself. It does so in two cases: the trash cannot hold the name, or it
// fails on a memory file system. On other file systems a failing trash leaves the file where it
// is.
TEST(FileStore, DeletionGoesToTheTrashOrRemovesOnlyWhereThereIsNone) {
    struct Case {
        const char* label;
        bool memoryFileSystem;
        TrashAnswer answer;
        DeleteResult result;
        bool fileStays;
    };
    const Case cases[] = {
        {"trashed", false, TrashAnswer::Trashed, DeleteResult::TrashFailed, true},
        {"trash fails", false, TrashAnswer::Failed, DeleteResult::TrashFailed, true},
        {"name the trash cannot hold", false, TrashAnswer::CannotName, DeleteResult::Removed,
         false},
        {"trash fails on a memory file system", true, TrashAnswer::Failed, DeleteResult::Removed,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.memoryFileSystem && ::access("/dev/shm", W_OK) != 0)
            continue;
        // mkdtemp writes the final name over the X characters, so it needs a writable array with a
        // new template for each case.
        char shm[] = "/dev/shm/velmar-test-XXXXXX";
        TempDir dir;
        const std::string where = c.memoryFileSystem ? ::mkdtemp(shm) : dir.path();
        // DeleteBestiary gets a bare name and finds it through the working directory, while the
        // callback is given the full path, as checked below.
        Sys(::chdir(where.c_str()), "chdir");
        WriteBytes("a.bst", "x");
        std::string asked;
        const DeleteResult result = DeleteBestiary("a.bst", [&](const std::string& path) {
            asked = path;
            return c.answer;
        });
        // "Trashed" without the file gone is no success.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(::access("a.bst", F_OK) == 0, c.fileStays);
        if (c.answer != TrashAnswer::CannotName) {
            EXPECT_EQ(asked, where + "/a.bst");
        }
        ::unlink("a.bst");
        // Leaves the directory before it is removed, so the process does not stand in one that no
        // longer exists.
        Sys(::chdir("/"), "chdir");
        if (c.memoryFileSystem)
            ::rmdir(where.c_str());
    }
}

// A directory, a hidden file, a file with another ending, a missing file and a path leading out of
// the directory are turned down before the trash is asked, so the counter stays at 0.
TEST(FileStore, OnlyListedKindsOfFileCanBeDeleted) {
    TempDir dir;
    Sys(::chdir(dir.path().c_str()), "chdir");
    Sys(::mkdir("d.bst", 0755), "mkdir");
    WriteBytes(".hidden.bst", "x");
    WriteBytes("a.txt", "x");
    int asked = 0;
    for (const char* name : {"d.bst", ".hidden.bst", "a.txt", "missing.bst", "../a.bst"})
        EXPECT_EQ(DeleteBestiary(name,
                                 [&](const std::string&) {
                                     ++asked;
                                     return TrashAnswer::Trashed;
                                 }),
                  DeleteResult::NotDeletable)
            << name;
    EXPECT_EQ(asked, 0);
    Sys(::chdir("/"), "chdir");
}

TEST(FileStore, ARemovedWorkingDirectoryKeepsItsNameAndCannotBeListed) {
    TempDir dir;
    const std::string gone = dir.file("gone");
    // The child loses its working directory on purpose, which would disturb later tests in this
    // process. The codes 1 to 4 tell which step went wrong.
    EXPECT_EQ(RunInChild([&] {
                  if (::mkdir(gone.c_str(), 0755) != 0 || ::chdir(gone.c_str()) != 0 ||
                      ::rmdir(gone.c_str()) != 0)
                      return 1;
                  // getcwd fails once the directory is removed, so the name has to be known in
                  // another way; the error caught below carries it too.
                  if (WorkingDirectory() != gone)
                      return 2;
                  try {
                      ListBestiaryFiles(WorkingDirectory());
                      return 3;
                  } catch (const DirectoryLostError& error) {
                      return error.directory() == gone ? ChildPassed : 4;
                  }
              }),
              ChildPassed);
}

// A.BST passes, so the case of the ending does not matter. A link counts as what it leads to:
// link.bst reaches a regular file and is listed, dangling.bst reaches nothing and is not. The
// hidden file, the directory and c.bst.tmp are left out as well.
TEST(FileStore, TheListingFiltersAndTheCallerOrders) {
    TempDir dir;
    for (const char* name : {"b.bst", "A.BST", "a.bst", ".h.bst", "x.txt", "c.bst.tmp"})
        WriteBytes(dir.file(name), "x");
    Sys(::mkdir(dir.file("d.bst").c_str(), 0755), "mkdir");
    Sys(::symlink("b.bst", dir.file("link.bst").c_str()), "symlink");
    Sys(::symlink("none", dir.file("dangling.bst").c_str()), "symlink");
    std::vector<std::string> names = ListBestiaryFiles(dir.path());
    Sys(::chdir("/"), "chdir");
    // The order of the listing is up to the caller, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.BST", "a.bst", "b.bst", "link.bst"}));
    // Keys that collate equal leave the byte order: "A.BST" before "a.bst".
    std::vector<std::string> ordered = {"b.bst", "a.bst", "A.BST"};
    // Each key belongs to the name at the same index. The two names with key a start in the wrong
    // order, so a sort that merely kept ties as they came would fail; the bytes decide, A (0x41)
    // before a (0x61).
    const std::vector<std::string> keys = {"b", "a", "a"};
    OrderBestiaryNames(ordered, keys,
                       [](const std::string& x, const std::string& y) { return x.compare(y); });
    EXPECT_EQ(ordered, (std::vector<std::string>{"A.BST", "a.bst", "b.bst"}));
}

TEST(FileStore, NewFileNamesFollowTheRules) {
    struct Case {
        std::string typed;
        NameRefusal refusal;
    };
    // A file name may have 255 bytes: 251 and the 4 of .bst just fit, 252 make 256. Control
    // characters are judged by the decoded character, not by the byte: C2 85 is the control
    // character U+0085, while C4 8D is the letter č, although 8D taken alone lies in the same
    // range.
    const Case cases[] = {
        {"orki", NameRefusal::None},
        {"\xC4\x8D"
         "erti",
         NameRefusal::None},
        {"a/b", NameRefusal::SlashOrControl},
        {"a\tb", NameRefusal::SlashOrControl},
        {"a\x7F", NameRefusal::SlashOrControl},
        {"a\xC2\x85", NameRefusal::SlashOrControl},
        {".skryty", NameRefusal::LeadingDot},
        {"..", NameRefusal::LeadingDot},
        {std::string(251, 'a'), NameRefusal::None},
        {std::string(252, 'a'), NameRefusal::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewFileName(c.typed, c.typed + ".bst"), c.refusal) << c.typed;
}

TEST(FileStore, AFreshFileIsMadeOnlyWhereNothingOfThatNameIs) {
    TempDir dir;
    const std::string path = dir.file("a.bst");
    EXPECT_EQ(CreateFreshBestiary(path), CreateResult::Created);
    // One space and a line break, which is the single blank line that marks a fresh file.
    EXPECT_EQ(ReadBytes(path), " \r\n");
    // A name already in use is reported, even though the file there is still fresh.
    EXPECT_EQ(CreateFreshBestiary(path), CreateResult::Exists);
    // A dangling link takes the name as well. Creating the file through it would make none.bst
    // appear, which the check of the entries rules out.
    Sys(::symlink("none.bst", dir.file("b.bst").c_str()), "symlink");
    EXPECT_EQ(CreateFreshBestiary(dir.file("b.bst")), CreateResult::Exists);
    EXPECT_FALSE(dir.entries().count("none.bst"));
    // 300 bytes are beyond the 255 a name may have, and that gets its own answer.
    EXPECT_EQ(CreateFreshBestiary(dir.file(std::string(300, 'a'))), CreateResult::TooLong);
}

} // namespace
} // namespace velmar
