// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/FileStore.h"

#include "bestiary/ContentHash.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace velmar {

LineBreakError::LineBreakError(std::size_t lineNumber, char byte)
    : Error("Line " + std::to_string(lineNumber) +
            (byte == '\0' ? " holds a NUL byte" : " holds a line break") + " and cannot be saved"),
      m_lineNumber(lineNumber) {}

InPlaceRestoreError::InPlaceRestoreError(const std::string& fileName, const std::string& copyPath)
    : Error("Stream write error; the old content of " + fileName +
            (copyPath.empty() ? std::string(" could not be written back")
                              : " is kept in " + copyPath)),
      m_fileName(fileName), m_copyPath(copyPath) {}

DirectoryLostError::DirectoryLostError(const std::string& directory)
    : Error("Cannot open directory " + directory), m_directory(directory) {}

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

std::int64_t Nanoseconds(const struct timespec& t) {
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Times this far in the past can no longer be repeated by a later write: the
// coarsest clock step of the usual file systems is far below it.
constexpr std::int64_t SettledAfterNs = std::int64_t{2} * 1000000000;

FileIdentity IdentityOf(const struct stat& st, bool viaLink) {
    FileIdentity identity;
    identity.exists = true;
    identity.viaLink = viaLink;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedNs = Nanoseconds(st.st_mtim);
    identity.changedNs = Nanoseconds(st.st_ctim);
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    identity.settled =
        Nanoseconds(now) - std::max(identity.modifiedNs, identity.changedNs) > SettledAfterNs;
    return identity;
}

// Reads in pieces small enough to stay in the cache while the line index
// takes each of them, so that the bytes are fetched from memory once.
bool ReadAll(int fd, char* bytes, std::size_t size, std::size_t& got, Lines* index = nullptr) {
    constexpr std::size_t Piece = 256 * 1024;
    got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, bytes + got, std::min(Piece, size - got), static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break; // the file shrank since fstat
        got += static_cast<std::size_t>(n);
        if (index)
            index->indexAhead(got);
    }
    return true;
}

} // namespace

bool FileIdentity::sameStat(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

FileKind KindOf(const std::string& fileName, FileIdentity* identity) {
    struct stat st;
    if (::lstat(fileName.c_str(), &st) != 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    bool viaLink = false;
    if (S_ISLNK(st.st_mode)) {
        viaLink = true;
        if (::stat(fileName.c_str(), &st) != 0)
            return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    }
    if (!S_ISREG(st.st_mode))
        return FileKind::Other;
    if (identity)
        *identity = IdentityOf(st, viaLink);
    return viaLink ? FileKind::LinkToRegular : FileKind::Regular;
}

LoadedFile LoadBestiary(const std::string& fileName) {
    // Looking before opening keeps devices from being opened at all; looking
    // again at what was opened covers a file swapped in between.
    struct stat st;
    struct stat link;
    if (::lstat(fileName.c_str(), &link) != 0 || ::stat(fileName.c_str(), &st) != 0 ||
        !IsLoadable(st))
        throw FileOpenError(fileName);
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !IsLoadable(st))
        throw FileOpenError(fileName);

    LoadedFile loaded;
    // Taken before the bytes are read, so that a write during the read makes
    // the file look changed afterwards.
    loaded.identity = IdentityOf(st, S_ISLNK(link.st_mode));
    const auto size = static_cast<std::size_t>(st.st_size);
    char* const bytes = loaded.lines.rawBuffer(size);
    std::size_t got = 0;
    if (!ReadAll(fd.get(), bytes, size, got, &loaded.lines))
        throw FileOpenError(fileName);
    if (got != size) {
        loaded.identity.size = static_cast<std::int64_t>(got);
        loaded.identity.settled = false;
    }
    // Settled times prove the bytes later on, so only unsettled ones need
    // the hash.
    if (!loaded.identity.settled) {
        loaded.identity.hash = ContentHash(bytes, got);
        loaded.identity.hashed = true;
    }
    loaded.lines.splitInPlace(got);
    return loaded;
}

Lines LoadBestiaryFile(const std::string& fileName) {
    return LoadBestiary(fileName).lines;
}

bool HoldsSameBytes(const std::string& fileName, const FileIdentity& identity) {
    if (!identity.exists || !identity.hashed)
        return false;
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !IsLoadable(st) ||
        st.st_size != identity.size)
        return false;
    // Read in pieces, so that no second copy of a large file is ever held.
    constexpr std::size_t PieceSize = std::size_t{1} << 20;
    const std::unique_ptr<char[]> piece(new char[PieceSize]);
    ContentHasher hasher;
    const auto size = static_cast<std::size_t>(st.st_size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd.get(), piece.get(), std::min(PieceSize, size - done),
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hasher.add({piece.get(), static_cast<std::size_t>(n)});
        done += static_cast<std::size_t>(n);
    }
    return hasher.value() == identity.hash;
}

LoadedFile LoadBestiaryReusing(const std::string& fileName, const LoadedFile* known) {
    if (known && known->identity.exists) {
        FileIdentity now;
        const FileKind kind = KindOf(fileName, &now);
        if ((kind == FileKind::Regular || kind == FileKind::LinkToRegular) &&
            now.sameStat(known->identity))
            return *known;
    }
    return LoadBestiary(fileName);
}

namespace {

constexpr int MaxLinkHops = 40;
constexpr int MaxTempAttempts = 100;
constexpr std::size_t MaxTempStemLength = 64;
// A copy of the old content carries the whole file name, so only names that
// leave room for the rest of its name get one.
constexpr std::size_t MaxCopiedBaseLength = 150;
constexpr std::int64_t LeftoverAgeNs = std::int64_t{3600} * 1000000000;
// A torn file was last changed by the write that tore it, which starts right
// after its copy was made.
constexpr std::int64_t TornWithinNs = std::int64_t{600} * 1000000000;

constexpr std::string_view Marker = ".velmar-";
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view CopySuffix = ".old";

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

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Letters, digits and "-" of the host name, so that it can stand in a file name.
const std::string& HostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            return std::string("host");
        std::string out;
        for (const char* c = name; *c && out.size() < 32; ++c)
            out += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-') ? *c : '_';
        return out.empty() ? std::string("host") : out;
    }();
    return tag;
}

// The first eight hex digits of this boot's id, so that a process number of
// an earlier boot is not taken for a live one.
const std::string& BootTag() {
    static const std::string tag = [] {
        std::string id = "00000000";
        FileDescriptor fd(::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
        char buffer[8];
        if (fd.valid() && ::read(fd.get(), buffer, sizeof buffer) == 8)
            id.assign(buffer, sizeof buffer);
        return id;
    }();
    return tag;
}

std::string OwnTag() {
    return HostTag() + "-" + BootTag() + "-" + std::to_string(::getpid());
}

std::string HexOf(std::uint64_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        hex[static_cast<std::size_t>(i)] = Digits[value & 15];
    return hex;
}

// A leftover's name: "." stem ".velmar-" host "-" boot "-" pid "-" tail suffix.
struct LeftoverName {
    std::string stem;
    std::string host;
    std::string boot;
    long pid = 0;
    std::string tail;
    bool copy = false;
};

bool ParseLeftover(const std::string& name, LeftoverName& out) {
    if (name.size() < 2 || name[0] != '.')
        return false;
    const bool copy = EndsWith(name, CopySuffix);
    if (!copy && !EndsWith(name, TempSuffix))
        return false;
    const std::string body = name.substr(0, name.size() - 4);
    const auto marker = body.rfind(Marker);
    if (marker == std::string::npos || marker < 2)
        return false;
    std::string rest = body.substr(marker + Marker.size());
    std::string parts[3];
    for (int i = 2; i >= 0; --i) {
        const auto dash = rest.rfind('-');
        if (dash == std::string::npos)
            return false;
        parts[i] = rest.substr(dash + 1);
        rest.resize(dash);
    }
    // parts: boot, pid, tail; what is left is the host.
    if (rest.empty() || parts[0].size() != 8 || parts[1].empty() || parts[2].empty() ||
        parts[1].find_first_not_of("0123456789") != std::string::npos || parts[1].size() > 9)
        return false;
    if (copy && (parts[2].size() != 16 ||
                 parts[2].find_first_not_of("0123456789abcdef") != std::string::npos))
        return false;
    if (!copy && parts[2].find_first_not_of("0123456789") != std::string::npos)
        return false;
    out.stem = body.substr(1, marker - 1);
    out.host = rest;
    out.boot = parts[0];
    out.pid = std::stol(parts[1]);
    out.tail = parts[2];
    out.copy = copy;
    return true;
}

// Whether the process that made the leftover is known to be gone, or the
// leftover is old enough that no save can still be using it.
bool WriterGone(const LeftoverName& name, const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (Nanoseconds(now) - Nanoseconds(st.st_mtim) > LeftoverAgeNs)
        return true;
    if (name.host != HostTag() || name.boot != BootTag())
        return false;
    if (name.pid == ::getpid())
        return false;
    return ::kill(static_cast<pid_t>(name.pid), 0) != 0 && errno == ESRCH;
}

// Hands data to writeSome until all of it is taken, again after EINTR.
template <class WriteSome>
bool WriteFully(const char* data, std::size_t size, WriteSome writeSome) {
    while (size > 0) {
        const ssize_t n = writeSome(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    return WriteFully(data, size, [fd](const char* p, std::size_t n) { return ::write(fd, p, n); });
}

bool PwriteAll(int fd, const char* data, std::size_t size, std::size_t& offset) {
    return WriteFully(data, size, [fd, &offset](const char* p, std::size_t n) {
        const ssize_t written = ::pwrite(fd, p, n, static_cast<off_t>(offset));
        if (written > 0)
            offset += static_cast<std::size_t>(written);
        return written;
    });
}

bool SyncDirectory(const std::string& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return true; // nothing to sync through; the rename itself has happened
    if (::fsync(dir.get()) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
}

bool ReadWholeFile(const std::string& path, Bytes& bytes, struct stat& st) {
    FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > 4 * MaxBestiaryFileSize)
        return false;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    if (!ReadAll(fd.get(), bytes.data(), bytes.size(), got))
        return false;
    bytes.resize(got);
    return true;
}

// Writes bytes over the file in place, cut to their length, and syncs.
bool OverwriteInPlace(int fd, const Bytes& bytes) {
    std::size_t offset = 0;
    return PwriteAll(fd, bytes.data(), bytes.size(), offset) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Puts a file torn by a killed in-place write right from the copy of its old
// content, and removes the copy once the file holds the old or the intended
// new content. The copy stays whenever that cannot be told for sure.
bool TidyCopy(const std::string& directory, const std::string& copyName, const LeftoverName& name) {
    const std::string copyPath = directory + "/" + copyName;
    const std::string filePath = directory + "/" + name.stem;
    struct stat copySt;
    if (::lstat(copyPath.c_str(), &copySt) != 0 || !S_ISREG(copySt.st_mode) ||
        !WriterGone(name, copySt))
        return false;
    // Opened for writing only where it has to be put right, so that a file
    // this user may only read can still be compared.
    FileDescriptor file(
        ::open(filePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat fileSt;
    if (!file.valid() || ::fstat(file.get(), &fileSt) != 0 || !S_ISREG(fileSt.st_mode))
        return true;
    Bytes old;
    Bytes now;
    struct stat ignored;
    if (!ReadWholeFile(copyPath, old, ignored))
        return true;
    now.resize(static_cast<std::size_t>(fileSt.st_size));
    std::size_t got = 0;
    if (!ReadAll(file.get(), now.data(), now.size(), got))
        return true;
    now.resize(got);
    const bool holdsOld = now == old;
    const bool holdsNew = HexOf(ContentHash(now.data(), now.size())) == name.tail;
    if (!holdsOld && !holdsNew) {
        if (Nanoseconds(fileSt.st_ctim) - Nanoseconds(copySt.st_mtim) > TornWithinNs)
            return true; // changed by someone since: keep both for the user
        FileDescriptor writable(
            ::open(filePath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        struct stat writableSt;
        if (!writable.valid() || ::fstat(writable.get(), &writableSt) != 0 ||
            writableSt.st_ino != fileSt.st_ino || writableSt.st_dev != fileSt.st_dev ||
            !OverwriteInPlace(writable.get(), old))
            return true;
    }
    if (::unlink(copyPath.c_str()) == 0)
        SyncDirectory(directory);
    return false;
}

// Removes the temporary files of killed saves and tidies the copies of old
// content in the directory; with a stem, only those made for that file.
void TidyLeftovers(const std::string& directory, const std::string* stem,
                   std::vector<KeptCopy>* kept = nullptr) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    if (!dir)
        return;
    std::vector<std::pair<std::string, LeftoverName>> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        LeftoverName name;
        const std::string entryName = entry->d_name;
        if (entryName.size() < 2 || entryName[0] != '.' ||
            entryName.find(Marker) == std::string::npos || !ParseLeftover(entryName, name))
            continue;
        if (stem &&
            (name.copy ? name.stem != *stem : name.stem != stem->substr(0, MaxTempStemLength)))
            continue;
        found.emplace_back(entryName, std::move(name));
    }
    dir.reset();
    for (const auto& [entryName, name] : found) {
        if (name.copy) {
            if (TidyCopy(directory, entryName, name) && kept)
                kept->push_back({name.stem, entryName});
            continue;
        }
        const std::string path = directory + "/" + entryName;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && WriterGone(name, st))
            ::unlink(path.c_str());
    }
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
    // Root passes every access check, so for root the owner's write bit
    // decides as well; for everybody else what the system allows decides.
    if (::geteuid() == 0 && (target.st.st_mode & S_IWUSR) == 0)
        return true;
    return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool HasExtendedAttributes(const std::string& path) {
    const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    return size > 0;
}

bool DirectoryIsSticky(const std::string& directory) {
    struct stat st;
    return ::stat(directory.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) != 0;
}

std::string TempName(const std::string& directory, const std::string& base) {
    static std::atomic<unsigned> counter{0};
    // A leading dot and a suffix other than ".bst" keep it out of the file list.
    return directory + "/." + base.substr(0, MaxTempStemLength) + std::string(Marker) + OwnTag() +
           "-" + std::to_string(counter++) + std::string(TempSuffix);
}

// Returns the open descriptor and its path, or -1 (errno set) when no
// temporary file can be made in the directory.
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

bool WriteLines(int fd, const Lines& lines, ContentHasher& hasher) {
    return lines.forEachSavedChunk([fd, &hasher](std::string_view chunk) {
        hasher.add(chunk);
        return WriteAll(fd, chunk.data(), chunk.size());
    });
}

// Removes a file unless it has been released.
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

// Makes a synced copy of the old content beside the file; returns its path,
// or an empty text when the directory allows none. Throws WriteError when
// the copy cannot be written.
std::string MakeOldCopy(const std::string& directory, const std::string& base, const Bytes& old,
                        std::uint64_t newHash) {
    if (base.size() > MaxCopiedBaseLength)
        return {};
    const std::string path = directory + "/." + base + std::string(Marker) + OwnTag() + "-" +
                             HexOf(newHash) + std::string(CopySuffix);
    FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return {};
    // A copy that cannot be written whole says the disk is failing: nothing
    // is overwritten then.
    TempFile copy(path);
    if (!WriteAll(fd.get(), old.data(), old.size()) || ::fsync(fd.get()) != 0 || !fd.close() ||
        !SyncDirectory(directory))
        throw WriteError();
    copy.release();
    return path;
}

void RemoveCopy(const std::string& copyPath, const std::string& directory) {
    if (!copyPath.empty() && ::unlink(copyPath.c_str()) == 0)
        SyncDirectory(directory);
}

SaveOutcome SaveInPlace(const std::string& fileName, const SaveTarget& target,
                        const std::string& directory, const Lines& lines,
                        const std::function<bool()>& stillAsExpected) {
    FileDescriptor fd(
        ::open(target.path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != target.st.st_dev || st.st_ino != target.st.st_ino)
        throw FileCreateError(fileName);

    // The old bytes stay in memory, to be written back on a failure.
    Bytes old;
    try {
        old.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        throw FileCreateError(fileName);
    }
    std::size_t got = 0;
    if (!ReadAll(fd.get(), old.data(), old.size(), got))
        throw FileCreateError(fileName);
    old.resize(got);

    ContentHasher newHasher;
    lines.forEachSavedChunk([&newHasher](std::string_view chunk) {
        newHasher.add(chunk);
        return true;
    });
    const std::uint64_t newHash = newHasher.value();
    const std::size_t newSize = lines.savedSize();

    const std::string copyPath = MakeOldCopy(directory, BaseOf(target.path), old, newHash);
    if (stillAsExpected && !stillAsExpected()) {
        RemoveCopy(copyPath, directory);
        return {SaveResult::Conflict, {}};
    }
    // Reserving the space first turns a full disk into a failure before
    // anything is overwritten, where the file system can promise space.
    if (newSize > 0 &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        RemoveCopy(copyPath, directory);
        throw WriteError();
    }

    std::size_t offset = 0;
    const bool written = lines.forEachSavedChunk([&fd, &offset](std::string_view chunk) {
        return PwriteAll(fd.get(), chunk.data(), chunk.size(), offset);
    }) && ::ftruncate(fd.get(), static_cast<off_t>(newSize)) == 0 &&
                         ::fsync(fd.get()) == 0;
    if (!written) {
        if (!OverwriteInPlace(fd.get(), old))
            throw InPlaceRestoreError(fileName, copyPath);
        RemoveCopy(copyPath, directory);
        throw WriteError();
    }

    SaveOutcome outcome;
    if (::fstat(fd.get(), &st) == 0)
        outcome.identity = IdentityOf(st, false);
    outcome.identity.hash = newHash;
    outcome.identity.hashed = true;
    const bool closed = fd.close();
    RemoveCopy(copyPath, directory);
    if (!closed)
        throw WriteError();
    return outcome;
}

} // namespace

SaveOutcome SaveBestiary(const std::string& fileName, const Lines& lines,
                         const std::function<bool()>& stillAsExpected) {
    CheckLinesSavable(lines);

    if (fileName.empty())
        throw FileCreateError(fileName);
    SaveTarget target = ResolveTarget(fileName);
    const std::string base = BaseOf(target.path);
    if (base.empty())
        throw FileCreateError(fileName);
    const std::string directory = DirectoryOf(target.path);
    TidyLeftovers(directory, &base);
    target = ResolveTarget(fileName);
    if (target.exists && (!S_ISREG(target.st.st_mode) || IsReadOnly(target)))
        throw FileCreateError(fileName);
    struct stat nameSt;
    const bool viaLink = ::lstat(fileName.c_str(), &nameSt) == 0 && S_ISLNK(nameSt.st_mode);

    // Replacing the file by a new one would split its hard links, drop its
    // extended attributes or hand another user's file to this one.
    bool inPlace =
        target.exists && (target.st.st_nlink > 1 || HasExtendedAttributes(target.path) ||
                          (target.st.st_uid != ::geteuid() && DirectoryIsSticky(directory)));

    // A new file gets what creating it directly would give (0666 less the
    // umask); a replacement gets the old file's bits, set below.
    const mode_t createMode = target.exists ? S_IRUSR | S_IWUSR : 0666;
    std::string tempPath;
    int made = -1;
    if (!inPlace) {
        made = CreateTempFile(directory, base, createMode, tempPath);
        if (made < 0) {
            // No temporary file can be made here: a file that exists is
            // written where it is, as a plain write would.
            if (!target.exists)
                throw FileCreateError(fileName);
            inPlace = true;
        }
    }
    if (inPlace) {
        SaveOutcome outcome = SaveInPlace(fileName, target, directory, lines, stillAsExpected);
        outcome.identity.viaLink = viaLink;
        return outcome;
    }
    FileDescriptor fd(made);
    TempFile temp(tempPath);

    if (target.exists) {
        if (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid()) {
            if (::fchown(fd.get(), target.st.st_uid, target.st.st_gid) != 0) {
                // The owner cannot be kept: the file is written where it is.
                fd.reset();
                ::unlink(temp.path().c_str());
                temp.release();
                SaveOutcome outcome =
                    SaveInPlace(fileName, target, directory, lines, stillAsExpected);
                outcome.identity.viaLink = viaLink;
                return outcome;
            }
        }
        if (::fchmod(fd.get(), target.st.st_mode & 07777) != 0)
            throw FileCreateError(fileName);
    }

    ContentHasher hasher;
    if (!WriteLines(fd.get(), lines, hasher) || ::fsync(fd.get()) != 0)
        throw WriteError();
    struct stat written;
    const bool statted = ::fstat(fd.get(), &written) == 0;
    if (!fd.close())
        throw WriteError();
    if (stillAsExpected && !stillAsExpected())
        return {SaveResult::Conflict, {}};
    if (::rename(temp.path().c_str(), target.path.c_str()) != 0)
        throw FileCreateError(fileName);
    temp.release();

    SaveOutcome outcome;
    // The rename changed the inode's change time; the same inode under the
    // target's name gives the time to remember.
    struct stat now;
    if (statted && ::lstat(target.path.c_str(), &now) == 0 && now.st_dev == written.st_dev &&
        now.st_ino == written.st_ino)
        outcome.identity = IdentityOf(now, viaLink);
    outcome.identity.hash = hasher.value();
    outcome.identity.hashed = true;
    if (!SyncDirectory(directory))
        throw WriteError();
    return outcome;
}

void SaveBestiaryFile(const std::string& fileName, const Lines& lines) {
    SaveBestiary(fileName, lines);
}

namespace {

// The longest file name, in bytes, that the usual Linux file systems allow.

// The content of a fresh bestiary file: one line holding a single space.
constexpr std::string_view FreshFileBytes = " \r\n";

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

CreateResult CreateFreshBestiary(const std::string& fileName) {
    // O_EXCL with O_NOFOLLOW never replaces anything, not even a file that
    // appears between a check and the creation, nor the target of a link.
    const int made =
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0) {
        if (errno == EEXIST)
            return CreateResult::Exists;
        if (errno == ENAMETOOLONG)
            return CreateResult::TooLong;
        throw FileCreateError(fileName);
    }
    FileDescriptor fd(made);
    struct stat created {};
    bool ok = ::fstat(fd.get(), &created) == 0 &&
              WriteAll(fd.get(), FreshFileBytes.data(), FreshFileBytes.size()) &&
              ::fsync(fd.get()) == 0;
    if (!fd.close())
        ok = false;
    if (!ok) {
        // Removed again only while the name still refers to the file made.
        struct stat now {};
        if (::lstat(fileName.c_str(), &now) == 0 && now.st_dev == created.st_dev &&
            now.st_ino == created.st_ino)
            ::unlink(fileName.c_str());
        throw FileCreateError(fileName);
    }
    SyncDirectory(DirectoryOf(fileName));
    return CreateResult::Created;
}

NameRefusal CheckNewFileName(const std::string& typed, const std::string& withExtension) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto c = static_cast<unsigned char>(typed[i]);
        // C0 controls, DEL, and the C1 controls as UTF-8 (0xC2 0x80..0x9F).
        const bool c1 = c == 0xC2 && i + 1 < typed.size() &&
                        static_cast<unsigned char>(typed[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(typed[i + 1]) <= 0x9F;
        if (c == '/' || c < 0x20 || c == 0x7F || c1)
            return NameRefusal::SlashOrControl;
    }
    // A name beginning with a dot ("." and ".." among them) would make a
    // hidden file, which is never listed.
    if (!typed.empty() && typed.front() == '.')
        return NameRefusal::LeadingDot;
    if (withExtension.size() > MaxFileNameBytes)
        return NameRefusal::TooLong;
    return NameRefusal::None;
}

bool MatchesBestiaryMask(const std::string& name) {
    static constexpr char Extension[] = ".bst";
    constexpr std::size_t n = sizeof(Extension) - 1;
    if (name.empty() || name.front() == '.' || name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(name[name.size() - n + i]) != Extension[i])
            return false;
    return true;
}

namespace {

// A bare name of the kind the file list shows, for a regular file or a link
// to one.
bool IsDeletableBestiary(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        !MatchesBestiaryMask(name))
        return false;
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0)
        return false;
    if (S_ISREG(entry.st_mode))
        return true;
    if (!S_ISLNK(entry.st_mode))
        return false;
    struct stat target {};
    return ::stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

constexpr std::string_view TrashInfoSuffix = ".trashinfo";

// File systems whose files last only as long as the machine runs; the
// desktop keeps no trash for them.
bool HasNoTrashByDesign(const std::string& name) {
    struct statfs fs {};
    if (::statfs(name.c_str(), &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == TMPFS_MAGIC || type == RAMFS_MAGIC;
}

} // namespace

DeleteResult DeleteBestiary(const std::string& fileName, const TrashHook& trash) {
    if (!IsDeletableBestiary(fileName))
        return DeleteResult::NotDeletable;
    const std::string absolute = WorkingDirectory() + "/" + fileName;
    // The trash keeps a record named after the file plus ".trashinfo"; a
    // name too long for that cannot go there (and would keep the desktop's
    // trash code trying for ever).
    const bool fitsTrash = BaseOf(fileName).size() + TrashInfoSuffix.size() <= MaxFileNameBytes;
    const TrashAnswer answer = !fitsTrash ? TrashAnswer::CannotName
                               : trash    ? trash(absolute)
                                          : TrashAnswer::Failed;
    if (answer == TrashAnswer::Trashed) {
        struct stat st;
        if (::lstat(fileName.c_str(), &st) != 0 && errno == ENOENT)
            return DeleteResult::Trashed;
        return DeleteResult::TrashFailed;
    }
    if (answer == TrashAnswer::Failed && !HasNoTrashByDesign(fileName))
        return DeleteResult::TrashFailed;
    if (::unlink(fileName.c_str()) != 0)
        return DeleteResult::NotDeletable;
    SyncDirectory(".");
    return DeleteResult::Removed;
}

std::string WorkingDirectory() {
    std::string path(4096, '\0');
    if (::getcwd(path.data(), path.size()) != nullptr) {
        path.resize(std::strlen(path.c_str()));
        return path;
    }
    // A removed directory has no path any more; the kernel still knows the
    // name it had.
    const ssize_t n = ::readlink("/proc/self/cwd", path.data(), path.size() - 1);
    if (n <= 0)
        return {};
    path.resize(static_cast<std::size_t>(n));
    constexpr std::string_view Deleted = " (deleted)";
    if (EndsWith(path, Deleted))
        path.resize(path.size() - Deleted.size());
    return path;
}

std::vector<std::string> ListBestiaryFiles(const std::string& directory,
                                           std::vector<KeptCopy>* kept) {
    if (directory.empty() || ::chdir(directory.c_str()) != 0)
        throw DirectoryLostError(directory);
    TidyLeftovers(".", nullptr, kept);
    return FindBestiaryFiles(".", directory);
}

std::vector<std::string> FindBestiaryFiles(const std::string& path, const std::string& directory) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir)
        throw DirectoryLostError(directory);
    const std::string prefix = path == "." ? std::string() : path + "/";
    std::vector<std::string> found;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        struct stat st {};
        // stat follows links, so dangling links and loops fail here.
        if (MatchesBestiaryMask(name) && ::stat((prefix + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            found.push_back(std::move(name));
        errno = 0;
    }
    if (errno != 0)
        throw DirectoryLostError(directory);
    return found;
}

} // namespace velmar
