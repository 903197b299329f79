// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Parts.h"

#include "bestiar/lib/ByteMasks.h"
#include "bestiary/BestiaryFile.h"
#include "core/Errors.h"
#include "core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar::bestiar {
namespace {

std::atomic<std::size_t> ThePartBytes{DefaultPartBytes};

// Parts a thread of the pool may take in turn.
constexpr std::size_t PartsPerThread = 4;

template <typename Masks>
PartSurvey SurveyPartWith(const char* bytes, std::size_t begin, std::size_t end, Masks masks) {
    PartSurvey s;
    if (begin == end)
        return s;
    s.firstIsLf = bytes[begin] == '\n';
    s.lastIsCr = bytes[end - 1] == '\r';
    std::uint64_t bad = 0;
    // An LF that starts the part is paired by the part before.
    std::uint64_t carry = s.firstIsLf ? 1 : 0;
    std::size_t i = begin;
    for (; i + 64 <= end; i += 64) {
        const BlockMasks m = masks(bytes + i);
        bad |= m.odd | (m.lf ^ ((m.cr << 1) | carry));
        carry = m.cr >> 63;
        s.lfCount += BitCount(m.lf);
    }
    // The rest of the last part, byte by byte.
    static const SpecialBytes table;
    if (carry != 0 && i < end && bytes[i] != '\n')
        bad = 1;
    for (; i < end; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++s.lfCount;
            if (i > begin && bytes[i - 1] != '\r')
                bad = 1;
        } else if (c == '\r') {
            if (i + 1 < end && bytes[i + 1] != '\n')
                bad = 1;
        } else if (table.special[c]) {
            bad = 1;
        }
    }
    s.bad = bad != 0;
    return s;
}

#if defined(__SSE2__)
__attribute__((target("avx2"), flatten)) PartSurvey
SurveyPartAvx2(const char* bytes, std::size_t begin, std::size_t end) {
    return SurveyPartWith(bytes, begin, end, [](const char* block) { return MasksAvx2(block); });
}
#endif

// Reads up to size bytes at offset into p, fewer only at the end of the
// file; returns how many, or sets failed.
std::size_t ReadAt(int fd, char* p, std::size_t size, std::size_t offset,
                   std::atomic<bool>& failed) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

std::size_t PartBytes() {
    return ThePartBytes.load(std::memory_order_relaxed);
}

void SetPartBytes(std::size_t bytes) {
    ThePartBytes.store(bytes < 64 ? DefaultPartBytes : bytes, std::memory_order_relaxed);
}

std::size_t PartsFor(std::size_t size) {
    // A small file does not wake the pool.
    const std::size_t parts = size / PartBytes();
    return parts <= 1 ? 1 : std::min(parts, MostParts());
}

std::size_t MostParts() {
    return PartsPerThread * ParallelWidth();
}

PartSurvey SurveyPart(const char* bytes, std::size_t begin, std::size_t end) {
#if defined(__SSE2__)
    if (HasAvx2())
        return SurveyPartAvx2(bytes, begin, end);
    return SurveyPartWith(bytes, begin, end, MasksSse2);
#else
    return SurveyPartWith(bytes, begin, end, MasksScalar);
#endif
}

// Where the parts start, and the end of the bytes after the last one.
std::vector<std::size_t> PartBounds(std::size_t size) {
    const std::size_t parts = PartsFor(size);
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t k = 1; k < parts; ++k)
        bounds[k] = size / parts * k / 64 * 64;
    bounds[parts] = size;
    return bounds;
}

// Whether the bytes are clean: no part needs a look, the ends of the parts
// pair up, and the text ends with a line end.
bool AllClean(const char* bytes, const std::vector<std::size_t>& bounds,
              const std::vector<PartSurvey>& surveys) {
    bool crBefore = false; // the part before ended with a CR
    for (std::size_t k = 0; k < surveys.size(); ++k) {
        if (bounds[k] == bounds[k + 1])
            continue;
        const PartSurvey& s = surveys[k];
        if (s.bad || s.firstIsLf != crBefore)
            return false;
        crBefore = s.lastIsCr;
    }
    const std::size_t size = bounds.back();
    // A last LF has its CR before it; a last CR would stand alone.
    return size == 0 || bytes[size - 1] == '\n';
}

std::vector<PartSurvey> SurveyParts(const char* bytes, const std::vector<std::size_t>& bounds) {
    std::vector<PartSurvey> surveys(bounds.size() - 1);
    RunInParallel(surveys.size(),
                  [&](std::size_t k) { surveys[k] = SurveyPart(bytes, bounds[k], bounds[k + 1]); });
    return surveys;
}

SurveyedFile ReadSurveyed(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw FileOpenError(fileName);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxBestiaryFileSize)
        throw FileOpenError(fileName);
    SurveyedFile file;
    file.size = static_cast<std::size_t>(st.st_size);
    char* const buffer = file.lines.rawBuffer(file.size);
    file.bytes = buffer;
    file.bounds = PartBounds(file.size);
    file.surveys.resize(file.bounds.size() - 1);
    std::atomic<bool> failed{false};
    std::atomic<bool> shortRead{false};
    RunInParallel(file.surveys.size(), [&](std::size_t k) {
        const std::size_t begin = file.bounds[k];
        const std::size_t wanted = file.bounds[k + 1] - begin;
        if (ReadAt(fd, buffer + begin, wanted, begin, failed) == wanted)
            file.surveys[k] = SurveyPart(buffer, begin, file.bounds[k + 1]);
        else
            shortRead = true;
    });
    if (failed)
        throw FileOpenError(fileName);
    if (shortRead) {
        // The file became shorter while it was read: what it holds now is
        // read again from its start.
        file.size = ReadAt(fd, buffer, file.size, 0, failed);
        if (failed)
            throw FileOpenError(fileName);
        file.bounds = PartBounds(file.size);
        file.surveys = SurveyParts(buffer, file.bounds);
    }
    return file;
}

} // namespace velmar::bestiar
