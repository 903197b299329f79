// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers for tests that work on real files: a private temporary directory,
// whole-file reads and writes, and running a piece of a test in a forked child.

#include "core/Bytes.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace velmar::test {

// A fresh directory under the system's temporary directory, removed with all
// its contents when the object goes.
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

// Everything under a directory, not following links: each relative path with
// its kind, permission bits and contents (bytes of a file, target of a link).
// Two equal snapshots mean that nothing was changed, added or left behind.
std::map<std::string, std::string> Snapshot(const std::string& directory);

// Throws with the reason when a system call used to set up a test fails.
void Sys(int result, const std::string& what);

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Exit codes of a child run through RunInChild.
inline constexpr int ChildPassed = 0;
inline constexpr int ChildFailed = 1;
inline constexpr int ChildSkipped = 77;

// Runs body in a forked child and returns its exit code; a child killed by a
// signal gives 128 + the signal number. The body reports its own failures on
// standard error.
int RunInChild(const std::function<int()>& body);

// A 16-line record with the given name and vitality line.
Lines MakeRecord(const Bytes& name, const Bytes& vitality = "3+2", const Bytes& tag = {});

} // namespace velmar::test
