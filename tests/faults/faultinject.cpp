// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fault injection for the tests of file saving, loaded into the process under
// test through LD_PRELOAD. It stands in for write, pwrite, writev, open,
// openat, fsync, fdatasync, close, rename and renameat, and hands every call
// to the next library unchanged unless the call touches the directory named
// by FAULT_DIR (the directory itself or anything in it, found for a
// descriptor through /proc/self/fd) and the environment asks for a fault
// there. Standard output, standard error and the sanitizers' own reports are
// therefore never disturbed. Paths are made absolute but not normalised, so
// FAULT_DIR must be given as the other paths will name it.
//
// The variables (counts start at 1, byte offsets at 0; only FAULT_DIR is
// required, and without it the library does nothing):
//   FAULT_DIR=<dir>          the directory whose files count
//   FAULT_ERRNO=<name>       the errno of an injected failure by its name
//                            (ENOSPC, EIO, EINTR ...) or number; EIO by
//                            default
//   FAULT_WRITE_AFTER=N      the write that would write byte N fails having
//                            written nothing, and so does every later write
//   FAULT_SHORT=1            ... instead that write stops short after byte
//                            N-1 and the writes after it fail
//   FAULT_SHORT=2            ... that write stops short after byte N-1 and the
//                            writes after it pass
//   FAULT_ONCE=1             only one write fails; the writes after it pass
//   FAULT_OPEN=K, FAULT_FSYNC=K, FAULT_CLOSE=K, FAULT_RENAME=K,
//   FAULT_FTRUNCATE=K, FAULT_FALLOCATE=K
//                            the K-th such call fails (fdatasync counts as
//                            fsync; a failed close still releases the
//                            descriptor, as Linux does)
//   FAULT_KILL_AFTER=N       SIGKILL once bytes 0 to N-1 are written
//   FAULT_KILL_AT=CALL[:K]   SIGKILL before the K-th (by default the first)
//                            open, fsync, close, rename, ftruncate or
//                            fallocate
//   FAULT_LOG=<file>         one line is appended for each fault injected
// Example: with FAULT_DIR=<dir>, FAULT_WRITE_AFTER=100 and FAULT_ERRNO=ENOSPC
// a program writing 300 bytes to <dir>/a in one call sees that write fail
// with ENOSPC; with FAULT_SHORT=1 as well the write returns 100 and the next
// one fails; the log then reads "short 100\nwrite 100 ENOSPC\n".

#undef _FORTIFY_SOURCE

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

enum Call { CallOpen, CallFsync, CallClose, CallRename, CallFtruncate, CallFallocate, CallCount };
const char* const CallNames[CallCount] = {"open",   "fsync",     "close",
                                          "rename", "ftruncate", "fallocate"};

struct State {
    bool ready = false;
    bool active = false;
    char dir[PATH_MAX] = {};
    std::size_t dirLength = 0;
    char log[PATH_MAX] = {};
    int error = EIO;
    long long writeAfter = -1;
    int shortMode = 0;
    bool once = false;
    long long killAfter = -1;
    long failAt[CallCount] = {};
    long killAt[CallCount] = {};
    long seen[CallCount] = {};
    long long written = 0;
    bool writeFaultFired = false;
    bool failing = false; // later writes fail
};

State g;

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using IntFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using RenameatFn = int (*)(int, const char*, int, const char*);
using FtruncateFn = int (*)(int, off_t);
using FallocateFn = int (*)(int, int, off_t, off_t);
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned);

#define REAL(name, type)                                                                           \
    static const auto real = Next<type>(name);                                                     \
    if (!real) {                                                                                   \
        errno = ENOSYS;                                                                            \
        return -1;                                                                                 \
    }

ssize_t RealWrite(int fd, const void* data, size_t size) {
    REAL("write", WriteFn)
    return real(fd, data, size);
}

int RealOpen(const char* path, int flags, mode_t mode) {
    REAL("open", OpenFn)
    return real(path, flags, mode);
}

int RealClose(int fd) {
    REAL("close", IntFn)
    return real(fd);
}

int ErrnoByName(const char* text) {
    for (int value = 1; value < 4096; ++value)
        if (const char* name = strerrorname_np(value); name && std::strcmp(name, text) == 0)
            return value;
    const int value = std::atoi(text);
    return value > 0 ? value : EIO;
}

const char* ErrnoName(int value) {
    const char* name = strerrorname_np(value);
    return name ? name : "errno";
}

long long Number(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

void Init() {
    if (g.ready)
        return;
    g.ready = true;
    const char* dir = std::getenv("FAULT_DIR");
    if (!dir || dir[0] != '/' || std::strlen(dir) >= sizeof g.dir)
        return;
    std::strcpy(g.dir, dir);
    g.dirLength = std::strlen(g.dir);
    while (g.dirLength > 1 && g.dir[g.dirLength - 1] == '/')
        g.dir[--g.dirLength] = '\0';
    if (const char* log = std::getenv("FAULT_LOG"); log && std::strlen(log) < sizeof g.log)
        std::strcpy(g.log, log);
    if (const char* error = std::getenv("FAULT_ERRNO"); error && *error)
        g.error = ErrnoByName(error);
    g.writeAfter = Number("FAULT_WRITE_AFTER", -1);
    g.shortMode = static_cast<int>(Number("FAULT_SHORT", 0));
    g.once = Number("FAULT_ONCE", 0) != 0;
    g.killAfter = Number("FAULT_KILL_AFTER", -1);
    g.failAt[CallOpen] = static_cast<long>(Number("FAULT_OPEN", 0));
    g.failAt[CallFsync] = static_cast<long>(Number("FAULT_FSYNC", 0));
    g.failAt[CallClose] = static_cast<long>(Number("FAULT_CLOSE", 0));
    g.failAt[CallRename] = static_cast<long>(Number("FAULT_RENAME", 0));
    g.failAt[CallFtruncate] = static_cast<long>(Number("FAULT_FTRUNCATE", 0));
    g.failAt[CallFallocate] = static_cast<long>(Number("FAULT_FALLOCATE", 0));
    if (const char* kill = std::getenv("FAULT_KILL_AT"); kill && *kill) {
        for (int call = 0; call < CallCount; ++call) {
            const std::size_t n = std::strlen(CallNames[call]);
            if (std::strncmp(kill, CallNames[call], n) == 0 && (kill[n] == '\0' || kill[n] == ':'))
                g.killAt[call] = kill[n] == ':' ? std::atol(kill + n + 1) : 1;
        }
    }
    g.active = true;
}

__attribute__((constructor)) void InitAtLoad() {
    Init();
}

void Log(const char* format, ...) {
    if (!g.log[0])
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n <= 0)
        return;
    const int saved = errno;
    const int fd = RealOpen(g.log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (RealWrite(fd, line, static_cast<size_t>(n)) < 0) {
            // Nothing to be done: the test will miss the line and say so.
        }
        RealClose(fd);
    }
    errno = saved;
}

[[noreturn]] void Kill(const char* what, long long where) {
    Log("kill %s %lld\n", what, where);
    raise(SIGKILL);
    _exit(137); // not reached
}

bool Inside(const char* path) {
    return std::strncmp(path, g.dir, g.dirLength) == 0 &&
           (path[g.dirLength] == '\0' || path[g.dirLength] == '/' || g.dirLength == 1);
}

bool FdInside(int fd) {
    if (!g.active || fd < 0)
        return false;
    const int saved = errno;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    errno = saved;
    if (n <= 0)
        return false;
    path[n] = '\0';
    return Inside(path);
}

// Whether path, taken relative to the directory of dirFd, lies inside.
bool PathInside(int dirFd, const char* path) {
    if (!g.active || !path)
        return false;
    if (path[0] == '/')
        return Inside(path);
    const int saved = errno;
    char base[PATH_MAX];
    bool known = false;
    if (dirFd == AT_FDCWD) {
        known = getcwd(base, sizeof base) != nullptr;
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n > 0) {
            base[n] = '\0';
            known = true;
        }
    }
    errno = saved;
    if (!known)
        return false;
    char full[2 * PATH_MAX + 2];
    std::snprintf(full, sizeof full, "%s/%s", base, path);
    return Inside(full);
}

// Counts a call that touches the directory; kills or reports a failure when
// this is the one asked for.
bool Fails(Call call) {
    const long nth = ++g.seen[call];
    if (g.killAt[call] == nth)
        Kill(CallNames[call], nth);
    if (g.failAt[call] == nth) {
        Log("%s %ld %s\n", CallNames[call], nth, ErrnoName(g.error));
        errno = g.error;
        return true;
    }
    return false;
}

// Runs a write of size bytes on fd through the byte rules; write(n) does the
// real write of the first n bytes.
template <class Write> ssize_t CountedWrite(int fd, size_t size, Write write) {
    Init();
    if (size == 0 || !FdInside(fd))
        return write(size);
    const long long start = g.written;
    const long long end = start + static_cast<long long>(size);

    if (g.killAfter >= 0 && end > g.killAfter) {
        if (g.killAfter > start)
            write(static_cast<size_t>(g.killAfter - start));
        Kill("write", g.killAfter);
    }
    if (g.failing) {
        g.failing = !g.once;
        Log("write %lld %s\n", start, ErrnoName(g.error));
        errno = g.error;
        return -1;
    }
    size_t allowed = size;
    if (!g.writeFaultFired && g.writeAfter >= 0 && end > g.writeAfter) {
        g.writeFaultFired = true;
        if (g.shortMode != 0 && g.writeAfter > start) {
            allowed = static_cast<size_t>(g.writeAfter - start);
            g.failing = g.shortMode == 1;
            Log("short %lld\n", g.writeAfter);
        } else if (g.shortMode == 2) {
            // A short write of nothing would be a failure, not a short write.
        } else {
            g.failing = !g.once;
            Log("write %lld %s\n", g.writeAfter, ErrnoName(g.error));
            errno = g.error;
            return -1;
        }
    }
    const ssize_t n = write(allowed);
    if (n > 0)
        g.written += n;
    return n;
}

mode_t ModeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

bool OpenFails(int dirFd, const char* path) {
    Init();
    return PathInside(dirFd, path) && Fails(CallOpen);
}

bool SyncFails(int fd) {
    Init();
    return FdInside(fd) && Fails(CallFsync);
}

bool RenameFails(int oldDir, const char* oldPath, int newDir, const char* newPath) {
    Init();
    return (PathInside(oldDir, oldPath) || PathInside(newDir, newPath)) && Fails(CallRename);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    return CountedWrite(fd, size, [&](size_t n) { return RealWrite(fd, data, n); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    return CountedWrite(fd, size, [&](size_t n) -> ssize_t {
        REAL("pwrite", PwriteFn)
        return real(fd, data, n, offset);
    });
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    return CountedWrite(fd, size, [&](size_t n) -> ssize_t {
        REAL("pwrite64", PwriteFn)
        return real(fd, data, n, offset);
    });
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += iov[i].iov_len;
    return CountedWrite(fd, size, [&](size_t n) -> ssize_t {
        REAL("writev", WritevFn)
        if (n == size || count > IOV_MAX)
            return real(fd, iov, count);
        // The same buffers, cut after n bytes.
        struct iovec cut[IOV_MAX];
        int used = 0;
        for (int i = 0; i < count && n > 0; ++i, ++used) {
            cut[i] = iov[i];
            if (cut[i].iov_len > n)
                cut[i].iov_len = n;
            n -= cut[i].iov_len;
        }
        return real(fd, cut, used);
    });
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    if (OpenFails(AT_FDCWD, path))
        return -1;
    REAL("open", OpenFn)
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    if (OpenFails(AT_FDCWD, path))
        return -1;
    REAL("open64", OpenFn)
    return real(path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    if (OpenFails(dirFd, path))
        return -1;
    REAL("openat", OpenatFn)
    return real(dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    if (OpenFails(dirFd, path))
        return -1;
    REAL("openat64", OpenatFn)
    return real(dirFd, path, flags, mode);
}

int fsync(int fd) {
    if (SyncFails(fd))
        return -1;
    REAL("fsync", IntFn)
    return real(fd);
}

int fdatasync(int fd) {
    if (SyncFails(fd))
        return -1;
    REAL("fdatasync", IntFn)
    return real(fd);
}

int close(int fd) {
    Init();
    if (FdInside(fd) && Fails(CallClose)) {
        RealClose(fd);
        errno = g.error;
        return -1;
    }
    return RealClose(fd);
}

int rename(const char* oldPath, const char* newPath) {
    if (RenameFails(AT_FDCWD, oldPath, AT_FDCWD, newPath))
        return -1;
    REAL("rename", RenameFn)
    return real(oldPath, newPath);
}

int renameat(int oldDir, const char* oldPath, int newDir, const char* newPath) {
    if (RenameFails(oldDir, oldPath, newDir, newPath))
        return -1;
    REAL("renameat", RenameatFn)
    return real(oldDir, oldPath, newDir, newPath);
}

int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned flags) {
    if (RenameFails(oldDir, oldPath, newDir, newPath))
        return -1;
    REAL("renameat2", Renameat2Fn)
    return real(oldDir, oldPath, newDir, newPath, flags);
}

int ftruncate(int fd, off_t length) {
    Init();
    if (FdInside(fd) && Fails(CallFtruncate))
        return -1;
    REAL("ftruncate", FtruncateFn)
    return real(fd, length);
}

int ftruncate64(int fd, off_t length) {
    Init();
    if (FdInside(fd) && Fails(CallFtruncate))
        return -1;
    REAL("ftruncate64", FtruncateFn)
    return real(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    Init();
    if (FdInside(fd) && Fails(CallFallocate))
        return -1;
    REAL("fallocate", FallocateFn)
    return real(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
    Init();
    if (FdInside(fd) && Fails(CallFallocate))
        return -1;
    REAL("fallocate64", FallocateFn)
    return real(fd, mode, offset, length);
}

} // extern "C"
