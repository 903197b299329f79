// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The honest floors the benchmarks are measured against, and where their
// files live.
//
// ReadFloor reads a whole file into memory that is not cleared first, as a
// program that only wanted the bytes would. DurableWriteFloor writes bytes
// the way a careful program replaces a file: to a temporary file in the same
// directory, synced, renamed over an existing copy, and the directory synced.
// BenchDirectory is $VELMAR_BENCH_DIR when set (bench/run points it into its
// build folder, on the disk), else the system's temporary directory;
// FileSystemOf says whether a directory lies on tmpfs, where syncs cost
// nothing and the figures flatter.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace velmar::bench {

inline std::string BenchDirectory() {
    const char* dir = std::getenv("VELMAR_BENCH_DIR");
    std::filesystem::path base =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "velmar-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a directory for the benchmark files");
    return pattern;
}

inline std::string FileSystemOf(const std::string& dir) {
    struct statfs fs;
    if (::statfs(dir.c_str(), &fs) != 0)
        return "unknown file system";
    constexpr long TmpfsMagic = 0x01021994;
    return static_cast<long>(fs.f_type) == TmpfsMagic ? "tmpfs (memory)" : "disk file system";
}

// The line bench/run looks for to say where the files lay.
inline void PrintFilesOn(const std::string& dir) {
    std::printf("files on %s (%s)\n", dir.c_str(), FileSystemOf(dir).c_str());
}

// Waits until the files' times lie more than two seconds back, as those of a
// file a user picks from a folder do; a load looks at the bytes of a file
// written just now once more, to be sure of them later.
inline void WaitUntilSettled(std::initializer_list<std::string> names) {
    std::int64_t latest = 0;
    for (const std::string& name : names) {
        struct stat st;
        if (::stat(name.c_str(), &st) != 0)
            continue;
        for (const timespec& t : {st.st_mtim, st.st_ctim})
            latest =
                std::max<std::int64_t>(latest, std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec);
    }
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const std::int64_t left =
            latest + 2200000000 - (std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec);
        if (left <= 0)
            return;
        ::usleep(static_cast<useconds_t>(left / 1000 + 1));
    }
}

// Returns the number of bytes read, or -1.
inline std::int64_t ReadFloor(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return -1;
    const auto size = static_cast<std::size_t>(st.st_size);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.get() + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Keeps the compiler from dropping the read.
    volatile char sink = got > 0 ? bytes[got - 1] : 0;
    (void)sink;
    return static_cast<std::int64_t>(got);
}

// Replaces target (which should exist) with bytes; false on any failure.
inline bool DurableWriteFloor(const std::string& target, std::string_view bytes) {
    const std::string temp = target + ".floor-tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    const std::string dir = std::filesystem::path(target).parent_path().string();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0)
        ::close(dirFd);
    return synced;
}

} // namespace velmar::bench
