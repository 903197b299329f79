// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmar::test {

namespace {

// Collects the file-system, process and record helpers that the tests share. NamesIn lists one
// directory; Scan walks a tree with it and fills a map by relative path, which ScanTree returns as
// it is and Snapshot turns into comparable text. RemoveContents walks in the same way but deletes,
// and TempDir calls it on destruction. WorkingDir adds the change of current directory around a
// TempDir. RecordBuilder keeps one string per line of a record, and its setters overwrite single
// lines until lines() or strings() hands out the result.
std::vector<std::string> NamesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* d = ::opendir(directory.c_str());
    // A directory that cannot be opened gives an empty list, just as an empty directory does, so
    // callers cannot tell the two apart.
    if (!d)
        return names;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order; sorting makes every walk visit the names in the same sequence.
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of a regular file, opened without following a link and without
// blocking on anything that is not one.
Bytes ReadPrefix(const std::string& path, std::uint64_t limit, bool& readable) {
    Bytes bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Tells only whether the open succeeded, which keeps an empty file apart from one that could
    // not be opened.
    readable = fd >= 0;
    if (fd < 0)
        return bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        // The last read is cut to what the limit leaves: with a limit of 100000 the first asks for
        // 65536 bytes, the second for 34464.
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, limit - bytes.size()));
        const ssize_t n = ::read(fd, buffer, want);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// Adds everything below root/relative to out, depth first. An empty relative stands for the root
// itself, which gets no entry of its own.
void Scan(const std::string& root, const std::string& relative,
          std::map<std::string, TreeEntry>& out) {
    const std::string directory = relative.empty() ? root : root + "/" + relative;
    for (const std::string& name : NamesIn(directory)) {
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        const std::string path = root + "/" + rel;
        TreeEntry entry;
        struct stat st {};
        // An entry that cannot be examined is still recorded, with its numbers at zero, so that it
        // shows in the result and the walk goes on.
        if (::lstat(path.c_str(), &st) != 0) {
            entry.kind = TreeEntry::Kind::Unreadable;
            out[rel] = entry;
            continue;
        }
        // The mask drops the file type and keeps the permission, set-id and sticky bits.
        entry.permissions = st.st_mode & 07777;
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.blocks = static_cast<std::uint64_t>(st.st_blocks);
        entry.inode = static_cast<std::uint64_t>(st.st_ino);
        // Whole nanoseconds since the epoch: 2 s and 5 ns become 2000000005. The cast comes first
        // so that the product is computed in 64 bits.
        entry.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                           static_cast<std::int64_t>(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) {
            entry.kind = TreeEntry::Kind::File;
            // A file of exactly LargeFileSize bytes is still read whole.
            entry.truncated = entry.size > LargeFileSize;
            bool readable = false;
            // One byte more than lstat reported is allowed, so a file that has grown since then
            // gives content longer than its size.
            entry.content =
                ReadPrefix(path, entry.truncated ? LargeFilePrefix : entry.size + 1, readable);
            if (!readable)
                entry.kind = TreeEntry::Kind::Unreadable;
        } else if (S_ISLNK(st.st_mode)) {
            entry.kind = TreeEntry::Kind::Link;
            char target[4096];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
            // readlink writes no terminating zero, so the length comes from n; a failure leaves an
            // empty target.
            entry.content.assign(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            entry.kind = TreeEntry::Kind::Directory;
        } else if (S_ISFIFO(st.st_mode)) {
            entry.kind = TreeEntry::Kind::Fifo;
        }
        out[rel] = entry;
        // The kind comes from lstat, so a link to a directory is not entered and a loop of links
        // cannot make the recursion endless.
        if (entry.kind == TreeEntry::Kind::Directory)
            Scan(root, rel, out);
    }
}

} // namespace

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so it needs this writable string, which afterwards
    // holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmar-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir() {
    // Permissions set by a test must not stop the clean-up.
    ::chmod(m_path.c_str(), 0700);
    // rmdir takes only an empty directory, so the contents have to go first.
    RemoveContents(m_path);
    ::rmdir(m_path.c_str());
}

std::set<std::string> TempDir::EntriesOf(const std::string& directory) {
    const std::vector<std::string> names = NamesIn(directory);
    return std::set<std::string>(names.begin(), names.end());
}

// m_dir is declared before m_previous and so exists first. If chdir fails, the exception destroys
// both members and the new directory is removed again.
WorkingDir::WorkingDir() : m_previous(std::filesystem::current_path().string()) {
    Sys(::chdir(m_dir.path().c_str()), "chdir " + m_dir.path());
}

WorkingDir::~WorkingDir() {
    // A destructor must not throw, so the result is dropped. This body runs before m_dir is
    // destroyed, so the process leaves the directory before it is removed.
    [[maybe_unused]] const int ignored = ::chdir(m_previous.c_str());
}

void RemoveContents(const std::string& path) {
    for (const std::string& name : NamesIn(path)) {
        const std::string child = path + "/" + name;
        struct stat st {};
        // lstat keeps a link to a directory in the other branch, where the link alone is unlinked.
        // A real directory gets mode 0700 first, since it could not be listed or emptied without
        // those rights.
        if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            ::chmod(child.c_str(), 0700);
            RemoveContents(child);
            ::rmdir(child.c_str());
        } else {
            ::unlink(child.c_str());
        }
    }
}

std::map<std::string, TreeEntry> ScanTree(const std::string& root) {
    std::map<std::string, TreeEntry> out;
    Scan(root, "", out);
    return out;
}

std::map<std::string, std::string> Snapshot(const std::string& directory) {
    std::map<std::string, std::string> snapshot;
    for (const auto& [path, entry] : ScanTree(directory)) {
        // The bits are written in decimal: a file of mode 0644 holding "x" becomes "file 420 x".
        // Inode and modification time are left out, so rewriting the same bytes compares equal.
        const auto bits = std::to_string(entry.permissions);
        std::string description;
        switch (entry.kind) {
        case TreeEntry::Kind::File:
            description = "file " + bits + " " + entry.content;
            // Only the prefix of a large file is held, so a change behind it shows only through
            // the size or the block count.
            if (entry.truncated)
                description += " ... size " + std::to_string(entry.size) + " blocks " +
                               std::to_string(entry.blocks);
            break;
        case TreeEntry::Kind::Directory:
            description = "directory " + bits;
            break;
        case TreeEntry::Kind::Link:
            description = "link " + entry.content;
            break;
        case TreeEntry::Kind::Fifo:
            description = "fifo " + bits;
            break;
        case TreeEntry::Kind::Unreadable:
            description = "unreadable " + bits;
            break;
        case TreeEntry::Kind::Other:
            description = "other " + bits;
        }
        snapshot[path] = description;
    }
    return snapshot;
}

void Sys(int result, const std::string& what) {
    // Meant for calls that return a negative number and set errno; zero and positive results pass.
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Unlike ReadBytes, a file that cannot be opened gives nullopt instead of an exception, while an
// empty file gives empty bytes.
std::optional<Bytes> TryReadBytes(const std::string& path) {
    Bytes bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that arrived before any data is no error; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failed write while it can still be reported; the stream's
    // destructor would swallow it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

int RunInChild(const std::function<int()>& body) {
    // Text still buffered would be copied into the child and printed by both processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Stays in force when body throws, so an exception ends the child with ChildFailed.
        int code = ChildFailed;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: unexpected exception: %s\n", e.what());
        }
        // _exit skips destructors and exit handlers, so the child does not remove directories that
        // the parent still uses. It does not flush stdio either, hence this call.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    // A child killed by signal 9 gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

RecordBuilder::RecordBuilder(const Bytes& name) : m_lines(CreatureRecordLines) {
    m_lines[Index(CreatureLine::Name)] = name;
    m_lines[Index(CreatureLine::Vitality)] = "3+2";
    m_lines[Index(CreatureLine::Resilience)] = "4";
    for (CreatureLine text : FreeTextLines)
        m_lines[Index(text)] = "t" + std::to_string(Index(text));
}

RecordBuilder& RecordBuilder::line(CreatureLine which, const Bytes& text) {
    m_lines[Index(which)] = text;
    return *this;
}

RecordBuilder& RecordBuilder::texts(std::initializer_list<Bytes> freeTexts) {
    // The loop below takes one text for each line without looking for the end, so the counts must
    // agree first.
    if (freeTexts.size() != FreeTextLines.size())
        throw std::invalid_argument("RecordBuilder::texts takes one text per free-text line");
    auto text = freeTexts.begin();
    for (CreatureLine which : FreeTextLines)
        m_lines[Index(which)] = *text++;
    return *this;
}

Lines RecordBuilder::lines() const {
    return Lines(m_lines);
}

std::vector<std::string> RecordBuilder::strings() const {
    return m_lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> records) {
    std::vector<std::string> out;
    for (const auto& record : records)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

// The last line gets its CR LF too: {"a", ""} gives "a\r\n\r\n", and no lines give no bytes.
Bytes JoinedBytes(const std::vector<std::string>& lines) {
    Bytes bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// The tag marks some of the free texts, so records with different tags differ in several lines:
// tag "x" turns "B" into "Bx", while "A", "5" and "60" stay.
Lines MakeRecord(const Bytes& name, const Bytes& vitality, const Bytes& tag) {
    return RecordBuilder(name)
        .vitality(vitality)
        .texts({"12" + tag, "10/+1" + tag, "B" + tag, "A", "12" + tag, "5", "10", "-2", "J" + tag,
                "60", "kousnuti" + tag})
        .lines();
}

} // namespace velmar::test
