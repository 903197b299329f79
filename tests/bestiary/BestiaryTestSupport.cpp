// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BestiaryTestSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace velmar::test {

// Gives the tests temporary directories, whole-file reads and writes, directory snapshots, child
// processes and sample records. Helpers report trouble by throwing, so a broken set-up ends the
// test instead of passing for a result. Snapshot builds on ReadBytes and is meant to be taken
// twice and compared. TempDir owns its directory from construction until its destructor removes
// the whole tree.
TempDir::TempDir() {
    // mkdtemp overwrites the six X in place, so it needs this writable string, which holds the
    // real path afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bestiary-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir() {
    // The overloads with an error code do not report failures by throwing, which a destructor must
    // not let out.
    std::error_code ignored;
    // Permissions set by a test must not stop the clean-up.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::set<std::string> TempDir::EntriesOf(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> Snapshot(const std::string& directory) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        // symlink_status looks at the link itself, so a link is recorded by its target text and a
        // dangling one does no harm.
        const fs::file_status status = entry.symlink_status();
        const auto bits = std::to_string(static_cast<unsigned>(status.permissions()));
        std::string description;
        switch (status.type()) {
        case fs::file_type::regular:
            description = "file " + bits + " " + ReadBytes(entry.path().string());
            break;
        case fs::file_type::directory:
            description = "directory " + bits;
            break;
        case fs::file_type::symlink:
            description = "link " + fs::read_symlink(entry.path()).string();
            break;
        case fs::file_type::fifo:
            description = "fifo " + bits;
            break;
        default:
            description = "other " + bits;
        }
        // Relative keys keep the directory's own path out of the comparison.
        snapshot[entry.path().lexically_relative(directory).string()] = description;
    }
    return snapshot;
}

void Sys(int result, const std::string& what) {
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file throws, while an empty one gives empty Bytes, so the two cannot be confused.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors that the stream's buffer would otherwise hide until the
    // destructor.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

int RunInChild(const std::function<int()>& body) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = ChildFailed;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: unexpected exception: %s\n", e.what());
        }
        // _exit skips destructors and exit handlers, so the child cannot remove a TempDir of the
        // parent; hence the flush by hand.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    // A signal may interrupt the wait, which is then repeated.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    // Follows the shell's convention: a child killed by signal 9 gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The tag is appended to six lines but not to the name, so records of one name can be told apart.
Lines MakeRecord(const Bytes& name, const Bytes& vitality, const Bytes& tag) {
    return {name, "",   vitality, "12" + tag, "10/+1" + tag, "4", "B" + tag,       "A", "12" + tag,
            "5",  "10", "-2",     "J" + tag,  "60",          "",  "kousnuti" + tag};
}

} // namespace velmar::test
