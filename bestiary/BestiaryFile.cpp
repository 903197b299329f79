// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/BestiaryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar {

LineBreakError::LineBreakError(std::size_t lineNumber, char byte)
    : Error("Line " + std::to_string(lineNumber) +
            (byte == '\0' ? " holds a NUL byte" : " holds a line break") + " and cannot be saved"),
      m_lineNumber(lineNumber) {}

namespace {

bool IsLineBreakOrNul(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

} // namespace

Lines SplitLines(std::string_view text) {
    Lines lines;
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (!text.empty()) {
        std::memcpy(lines.rawBuffer(text.size()), text.data(), text.size());
        lines.splitInPlace(text.size());
    }
    return lines;
}

Bytes JoinLines(const Lines& lines) {
    Bytes text;
    text.reserve(lines.savedSize());
    lines.forEachSavedChunk([&text](std::string_view chunk) {
        text.append(chunk);
        return true;
    });
    return text;
}

void CheckLinesSavable(const Lines& lines) {
    // The lines were looked at when they were set.
    const std::size_t i = lines.firstLineWithBreak();
    if (i == lines.size())
        return;
    const std::string_view line = lines[i];
    throw LineBreakError(i + 1, *std::find_if(line.begin(), line.end(), IsLineBreakOrNul));
}

std::vector<Bytes> ListCreatureNames(const Lines& lines) {
    std::vector<Bytes> names;
    names.reserve(lines.size() / CreatureRecordLines);
    for (std::size_t i = 0; i + CreatureRecordLines <= lines.size(); i += CreatureRecordLines)
        names.emplace_back(lines[i]);
    return names;
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Closes and reports whether the close went well; a delayed write error
    // shows up here on some file systems.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool IsLoadable(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size >= 0 && st.st_size <= MaxBestiaryFileSize;
}

} // namespace

Lines LoadBestiaryFile(const std::string& fileName) {
    // Looking before opening keeps devices from being opened at all; looking
    // again at what was opened covers a file swapped in between.
    struct stat st;
    if (::stat(fileName.c_str(), &st) != 0 || !IsLoadable(st))
        throw FileOpenError(fileName);
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !IsLoadable(st))
        throw FileOpenError(fileName);

    // The bytes go straight into the list's buffer and are split there.
    const auto size = static_cast<std::size_t>(st.st_size);
    Lines lines;
    char* const bytes = lines.rawBuffer(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd.get(), bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileOpenError(fileName);
        if (n == 0)
            break; // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    lines.splitInPlace(got);
    return lines;
}

namespace {

constexpr int MaxLinkHops = 40;
constexpr int MaxTempAttempts = 100;
constexpr std::size_t MaxTempStemLength = 64;

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct SaveTarget {
    std::string path; // no longer a symbolic link
    bool exists = false;
    struct stat st {};
};

// Follows symbolic links by hand, so that a dangling one still names the file
// to be made, and the link itself is never replaced.
SaveTarget ResolveTarget(const std::string& fileName) {
    SaveTarget target;
    target.path = fileName;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.path.c_str(), &target.st) != 0) {
            if (errno == ENOENT)
                return target;
            throw FileCreateError(fileName);
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.exists = true;
            return target;
        }
        if (hops == MaxLinkHops)
            throw FileCreateError(fileName);

        std::string link(static_cast<std::size_t>(std::max<off_t>(target.st.st_size, 255)) + 1,
                         '\0');
        const ssize_t n = ::readlink(target.path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size())
            throw FileCreateError(fileName);
        link.resize(static_cast<std::size_t>(n));
        target.path = link[0] == '/' ? link : DirectoryOf(target.path) + "/" + link;
    }
}

bool IsReadOnly(const SaveTarget& target) {
    // Root passes every access() check, so the owner's write bit is looked at
    // as well: a bestiary made read-only stays read-only for everybody.
    return (target.st.st_mode & S_IWUSR) == 0 ||
           ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string TempName(const std::string& directory, const std::string& base) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // A leading dot and a suffix other than ".bst" keep it out of the file list.
    return directory + "/." + base.substr(0, MaxTempStemLength) + "." + std::to_string(::getpid()) +
           "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) + ".tmp";
}

// Returns the open descriptor and its path, or -1 when no temporary file can
// be made in the directory.
int CreateTempFile(const std::string& directory, const std::string& base, mode_t mode,
                   std::string& path) {
    for (int attempt = 0; attempt < MaxTempAttempts; ++attempt) {
        path = TempName(directory, base);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteLines(int fd, const Lines& lines) {
    return lines.forEachSavedChunk(
        [fd](std::string_view chunk) { return WriteAll(fd, chunk.data(), chunk.size()); });
}

bool SyncDirectory(const std::string& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return true; // nothing to sync through; the rename itself has happened
    if (::fsync(dir.get()) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
}

// Removes the temporary file unless it has been renamed into place.
class TempFile {
public:
    explicit TempFile(std::string path) : m_path(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    const std::string& path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    std::string m_path;
};

} // namespace

void SaveBestiaryFile(const std::string& fileName, const Lines& lines) {
    CheckLinesSavable(lines);

    if (fileName.empty())
        throw FileCreateError(fileName);
    const SaveTarget target = ResolveTarget(fileName);
    const std::string base = BaseOf(target.path);
    if (base.empty())
        throw FileCreateError(fileName);
    if (target.exists && (!S_ISREG(target.st.st_mode) || IsReadOnly(target)))
        throw FileCreateError(fileName);
    const std::string directory = DirectoryOf(target.path);

    // A new file gets what creating it directly would give (0666 less the
    // umask); a replacement gets the old file's bits, set below.
    const mode_t createMode = target.exists ? S_IRUSR | S_IWUSR : 0666;
    std::string tempPath;
    FileDescriptor fd(CreateTempFile(directory, base, createMode, tempPath));
    if (!fd.valid())
        throw FileCreateError(fileName);
    TempFile temp(tempPath);

    if (target.exists) {
        // Keeping the owner is a courtesy that only a privileged process can
        // always pay; the permission bits are kept in any case.
        if (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid()) {
            if (::fchown(fd.get(), target.st.st_uid, target.st.st_gid) != 0) {
                // Not permitted: the new file belongs to this process.
            }
        }
        if (::fchmod(fd.get(), target.st.st_mode & 07777) != 0)
            throw FileCreateError(fileName);
    }

    if (!WriteLines(fd.get(), lines) || ::fsync(fd.get()) != 0 || !fd.close())
        throw WriteError();
    if (::rename(temp.path().c_str(), target.path.c_str()) != 0)
        throw WriteError();
    temp.release();
    if (!SyncDirectory(directory))
        throw WriteError();
}

} // namespace velmar
