// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every test may share, without Qt: a private temporary directory (also
// as the working directory), a snapshot of a directory tree, whole-file
// reads and writes, running a piece of a test in a forked child, and a
// builder of creature records.
//
//   WorkingDir dir;                          // cwd until the end of scope
//   WriteBytes("a.bst", JoinedBytes(Records({"Orc", "Troll"})));
//   const auto before = Snapshot(dir.path());
//   ... run the code under test ...
//   EXPECT_EQ(Snapshot(dir.path()), before);  // nothing changed or left behind
//   RecordBuilder("Orc").vitality("3+2").resilience("5").strings()

#include "bestiary/CreatureRecord.h"
#include "core/Bytes.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {

// A fresh directory under the system's temporary directory, removed with all
// its contents when the object goes (links removed, never followed, and
// names that are not UTF-8 too).
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // The names in the directory, "." and ".." left out.
    std::set<std::string> entries() const { return EntriesOf(m_path); }

    static std::set<std::string> EntriesOf(const std::string& directory);

private:
    std::string m_path;
};

// A TempDir that is the process's working directory for its lifetime; the
// previous one is restored at the end.
class WorkingDir {
public:
    WorkingDir();
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;
    ~WorkingDir();

    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
    std::string m_previous;
};

// Removes everything below path, links themselves and not what they point
// to, whatever bytes the names hold.
void RemoveContents(const std::string& path);

// One entry of a directory tree as lstat sees it; links are never followed
// and only regular files are opened, without blocking.
struct TreeEntry {
    enum class Kind { File, Directory, Link, Fifo, Other, Unreadable };
    Kind kind = Kind::Other;
    unsigned permissions = 0; // mode & 07777
    std::uint64_t size = 0;
    std::uint64_t blocks = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    // A regular file's bytes (the first LargeFilePrefix bytes of a file over
    // LargeFileSize, see truncated), or a link's target.
    Bytes content;
    bool truncated = false;
};

inline constexpr std::uint64_t LargeFileSize = std::uint64_t{64} * 1024 * 1024;
inline constexpr std::uint64_t LargeFilePrefix = std::uint64_t{1024} * 1024;

// Every entry below root, keyed by its path relative to root in the file
// system's own bytes.
std::map<std::string, TreeEntry> ScanTree(const std::string& root);

// Everything under a directory, not following links: each relative path with
// its kind, permission bits and contents (bytes of a file, target of a link).
// Two equal snapshots mean that nothing was changed, added or left behind.
std::map<std::string, std::string> Snapshot(const std::string& directory);

// Throws with the reason when a system call used to set up a test fails.
void Sys(int result, const std::string& what);

Bytes ReadBytes(const std::string& path); // throws when it cannot be read
std::optional<Bytes> TryReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Exit codes of a child run through RunInChild.
inline constexpr int ChildPassed = 0;
inline constexpr int ChildFailed = 1;
inline constexpr int ChildSkipped = 77;

// Runs body in a forked child and returns its exit code; a child killed by a
// signal gives 128 + the signal number. The body reports its own failures on
// standard error.
int RunInChild(const std::function<int()>& body);

// A creature record: the name, then plain texts on every line that the test
// does not set. The unused lines stay empty unless set.
class RecordBuilder {
public:
    explicit RecordBuilder(const Bytes& name);

    RecordBuilder& line(CreatureLine which, const Bytes& text);
    RecordBuilder& vitality(const Bytes& text) { return line(CreatureLine::Vitality, text); }
    RecordBuilder& resilience(const Bytes& text) { return line(CreatureLine::Resilience, text); }
    // Sets the lines Attack up to Special except Resilience and the unused
    // lines, in line order.
    RecordBuilder& texts(std::initializer_list<Bytes> freeTexts);

    Lines lines() const;
    std::vector<std::string> strings() const;

private:
    std::vector<std::string> m_lines;
};

// The records of several builders, one after another.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> records);
// Each line followed by CR LF, as a bestiary file holds it.
Bytes JoinedBytes(const std::vector<std::string>& lines);

// A 16-line record with the given name and vitality line.
Lines MakeRecord(const Bytes& name, const Bytes& vitality = "3+2", const Bytes& tag = {});

} // namespace velmar::test
