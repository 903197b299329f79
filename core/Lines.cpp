// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Lines.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMAR_LINES_X86 1
#endif

namespace velmar {

namespace detail {

LineChunk::~LineChunk() {
    std::free(bytes);
}

void Offsets::reallocate(std::size_t capacity) {
    void* data = std::realloc(m_data, std::max<std::size_t>(capacity, 1) * sizeof(std::uint32_t));
    if (data == nullptr)
        throw std::bad_alloc();
    m_data = static_cast<std::uint32_t*>(data);
    m_capacity = std::max<std::size_t>(capacity, 1);
}

namespace {

// Where the line after the one starting at pos starts, in text that ends at
// end and holds no NUL before it.
std::size_t NextLineStart(const char* bytes, std::size_t pos, std::size_t end) noexcept;

// Writes where each of count lines starting at pos ends, one past its LF, in
// loaded text before end whose lines all end in CR LF: then every LF there
// ends a line. The LFs are found 64 bytes at a time and their places taken
// from the bit mask without a branch per line.
[[gnu::always_inline]] inline void CrLfGroupStartsIn(const char* bytes, std::size_t pos,
                                                     std::size_t end, std::size_t count,
                                                     std::uint32_t* out) noexcept {
    // Each block writes the places of its first sixteen LFs, whether or not
    // it has that many, which is all a group can still need; what runs past
    // count is not copied out.
    std::uint32_t found[2 * LineChunk::GroupLines];
    std::size_t k = 0;
#ifdef VELMAR_LINES_X86
    const __m128i lf = _mm_set1_epi8('\n');
    for (; k < count && pos + 64 <= end; pos += 64) {
        std::uint64_t mask = 0;
        for (int q = 0; q < 4; ++q) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos + 16 * q));
            mask |=
                std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
                << (16 * q);
        }
        const auto n = static_cast<std::size_t>(std::popcount(mask));
        const auto base = static_cast<std::uint32_t>(pos + 1);
        std::uint32_t* const to = found + k;
        for (std::size_t i = 0; i < LineChunk::GroupLines; ++i) {
            to[i] = base + static_cast<std::uint32_t>(std::countr_zero(mask));
            mask &= mask - 1;
        }
        k += n;
    }
#endif
    for (; k < count; ++k) {
        pos = NextLineStart(bytes, pos, end);
        found[k] = static_cast<std::uint32_t>(pos);
    }
    std::memcpy(out, found, count * sizeof(std::uint32_t));
}

#ifdef VELMAR_LINES_X86
// The same with the bit count and trailing zero count in one instruction.
[[gnu::target("popcnt,bmi")]] void CrLfGroupStartsBmi(const char* bytes, std::size_t pos,
                                                      std::size_t end, std::size_t count,
                                                      std::uint32_t* out) noexcept {
    CrLfGroupStartsIn(bytes, pos, end, count, out);
}
#endif

void CrLfGroupStarts(const char* bytes, std::size_t pos, std::size_t end, std::size_t count,
                     std::uint32_t* out) noexcept {
#ifdef VELMAR_LINES_X86
    static const bool bmi = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    if (bmi)
        return CrLfGroupStartsBmi(bytes, pos, end, count, out);
#endif
    CrLfGroupStartsIn(bytes, pos, end, count, out);
}

} // namespace

const std::uint32_t* LineChunk::group(std::size_t g) const noexcept {
    // A few groups are kept per thread, so that reading lines in order, or
    // two lists side by side, scans each group once.
    struct Entry {
        std::uint64_t id = 0;
        std::size_t g = 0;
        std::uint32_t at[GroupLines + 1];
    };
    constexpr std::size_t Entries = 4;
    thread_local std::array<Entry, Entries> cache{};
    Entry& entry = cache[(id + g) & (Entries - 1)];
    if (entry.id == id && entry.g == g)
        return entry.at;
    const std::size_t first = g << GroupShift;
    const std::size_t count = std::min(GroupLines, loadedLines - first);
    const std::size_t pos = starts[g];
    entry.at[0] = static_cast<std::uint32_t>(pos);
    const auto mark = std::lower_bound(marks.begin(), marks.end(), first);
    if (mark == marks.end() || *mark >= first + count)
        CrLfGroupStarts(bytes, pos, textEnd, count, entry.at + 1);
    else
        for (std::size_t k = 0, at = pos; k < count; ++k) {
            at = NextLineStart(bytes, at, textEnd);
            entry.at[k + 1] = static_cast<std::uint32_t>(at);
        }
    entry.id = id;
    entry.g = g;
    return entry.at;
}

} // namespace detail

namespace {

using detail::LineChunk;

constexpr std::size_t GroupMask = LineChunk::GroupLines - 1;

// Above this many pieces a list is joined into one chunk again, so that
// finding a line stays a short search.
constexpr std::size_t MaxPieces = 128;
// Ranges of up to this many lines are copied when inserted rather than shared.
constexpr std::size_t CopiedRangeLines = 64;

[[noreturn]] void TooLarge() {
    throw std::length_error("a list of lines saves as at most 4 GiB - 1 bytes");
}

void Reserve(LineChunk& chunk, std::size_t needed) {
    if (needed <= chunk.capacity)
        return;
    if (needed > Lines::MaxByteCount)
        TooLarge();
    const std::size_t grown = std::min<std::size_t>(
        Lines::MaxByteCount, std::max(needed, chunk.capacity + chunk.capacity / 2 + 64));
    void* bytes = std::realloc(chunk.bytes, grown);
    if (bytes == nullptr)
        throw std::bad_alloc();
    chunk.bytes = static_cast<char*>(bytes);
    chunk.capacity = grown;
}

bool HoldsBreak(std::string_view line) {
    for (const char c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            return true;
    return false;
}

// Appends a line and its CR LF to a built chunk with room for both.
void AppendLine(LineChunk& chunk, std::string_view line) {
    const std::size_t at = chunk.starts.back();
    if (!line.empty())
        std::memcpy(chunk.bytes + at, line.data(), line.size());
    chunk.bytes[at + line.size()] = '\r';
    chunk.bytes[at + line.size() + 1] = '\n';
    if (HoldsBreak(line))
        chunk.marks.push_back(static_cast<std::uint32_t>(chunk.lineCount()));
    chunk.starts.push_back(static_cast<std::uint32_t>(at + line.size() + 2));
}

std::shared_ptr<LineChunk> NewBuiltChunk(std::size_t lineCount, std::size_t bytes) {
    auto chunk = std::make_shared<LineChunk>();
    Reserve(*chunk, bytes + 2 * lineCount);
    chunk->starts.reserve(lineCount + 1);
    return chunk;
}

// The first CR, LF or NUL in [p, end), or end; eight bytes at a time.
const char* FindBreak(const char* p, const char* end) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t cr = word ^ (ones * '\r');
        const std::uint64_t lf = word ^ (ones * '\n');
        if ((((cr - ones) & ~cr) | ((lf - ones) & ~lf) | ((word - ones) & ~word)) & highs)
            break;
        p += 8;
    }
    while (p != end && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    return p;
}

} // namespace

namespace detail {
namespace {

std::size_t NextLineStart(const char* bytes, std::size_t pos, std::size_t end) noexcept {
    const auto e = static_cast<std::size_t>(FindBreak(bytes + pos, bytes + end) - bytes);
    if (e == end)
        return end;
    std::size_t k = e + 1;
    if (bytes[e] == '\r' && k < end && bytes[k] == '\n')
        ++k;
    return k;
}

} // namespace
} // namespace detail

namespace {

// The state of one split: the chunk being indexed, the bytes of line ends
// seen, and where the text ends once that is known.
struct Splitter {
    LineChunk& chunk;
    const char* text;
    std::size_t size;
    std::size_t lineEndBytes = 0;
    std::size_t textEnd = 0;
    bool ended = false;

    // A line starts at at; every sixteenth such start goes into the index.
    void addStart(std::size_t at) {
        chunk.lineStart = at;
        if ((++chunk.loadedLines & GroupMask) == 0)
            chunk.starts.push_back(static_cast<std::uint32_t>(at));
    }

    // Takes lines one at a time from the current line start on, looking for
    // the first line end at or after scanFrom, until a line starts at or
    // after until or the text ends.
    void general(std::size_t scanFrom, std::size_t until) {
        std::size_t s = std::max(chunk.lineStart, scanFrom);
        for (;;) {
            const std::size_t e = static_cast<std::size_t>(FindBreak(text + s, text + size) - text);
            if (e == size || text[e] == '\0') {
                textEnd = e;
                ended = true;
                return;
            }
            std::size_t k = e + 1;
            if (text[e] == '\r' && k < size && text[k] == '\n')
                ++k;
            if (k - e != 2)
                chunk.marks.push_back(static_cast<std::uint32_t>(chunk.loadedLines));
            lineEndBytes += k - e;
            addStart(k);
            s = k;
            if (k >= until)
                return;
        }
    }

    // Whether the CR and LF of a 64-byte block all pair up as CR LF and it
    // holds no NUL; if so, counts its line ends. carry tells whether the
    // byte before the block was a CR and is updated.
    bool regular(std::uint64_t cr, std::uint64_t lf, std::uint64_t nul, std::uint64_t& carry) {
        if ((nul | (((cr << 1) | carry) ^ lf)) != 0)
            return false;
        carry = cr >> 63;
        lineEndBytes += 2 * static_cast<std::size_t>(std::popcount(lf));
        return true;
    }

    // Counts the lines that end at the LFs of a regular block at base and
    // puts the start of every sixteenth line into the index.
    void record(std::size_t base, std::uint64_t lf) {
        if (lf == 0)
            return;
        auto count = static_cast<std::size_t>(std::popcount(lf));
        chunk.lineStart = base + 64 - static_cast<std::size_t>(std::countl_zero(lf));
        // The LFs of the block before the one that ends a group's last line.
        std::size_t before = GroupMask - (chunk.loadedLines & GroupMask);
        chunk.loadedLines += count;
        while (count > before) {
            for (std::size_t i = 0; i < before; ++i)
                lf &= lf - 1;
            chunk.starts.push_back(static_cast<std::uint32_t>(
                base + 1 + static_cast<std::size_t>(std::countr_zero(lf))));
            lf &= lf - 1;
            count -= before + 1;
            before = GroupMask;
        }
    }

    // Runs the fast pass from a block start, from, to the end; returns where
    // it stopped, carry telling whether the byte before that is a CR still to
    // be paired. At the end of the text the general path finishes.
    std::size_t fast(std::size_t from, std::uint64_t& carry);

    // Indexes the text from from on, where the fast pass left off with carry.
    void run(std::size_t from, std::uint64_t carry) {
        for (;;) {
            const std::size_t stop = fast(from, carry);
            if (ended)
                return;
            // The general path takes over at the block the fast pass could
            // not take, from the current line start, and gives back once it
            // is past that block.
            general(carry != 0 ? stop - 1 : stop, stop + 64);
            if (ended)
                return;
            from = chunk.lineStart;
            carry = 0;
        }
    }
};

#ifdef VELMAR_LINES_X86
// The bytes of 64 equal to c, one bit each.
__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i a, __m256i b, __m256i c) {
    const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, c)));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, c)));
    return std::uint64_t{low} | std::uint64_t{high} << 32;
}

// The whole fast pass in one loop whose state stays in registers: it counts
// lines and finds the start of each group with BMI2's bit deposit, without a
// branch that depends on the data unless a block holds more than sixteen
// line ends. A batch of blocks is first taken as if it were regular, its
// bytes compared in vector registers with the bytes one before them, so
// that only the LFs leave them; a batch that proves not to be is taken
// again block by block, up to the block that cannot be taken.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::size_t FastAvx2(Splitter& s, std::size_t p,
                                                                     std::uint64_t& carry) {
    constexpr std::size_t Batch = 256; // blocks between two looks at the room
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    LineChunk& chunk = s.chunk;
    std::size_t lines = chunk.loadedLines;
    std::size_t lineStart = chunk.lineStart;
    std::size_t ends = 0;
    std::uint64_t before = carry;
    bool stopped = false;
    while (!stopped && p + 64 <= s.size) {
        std::uint32_t* const out = chunk.starts.room(4 * Batch);
        const std::size_t batchStart = p;
        // The text's first block has no byte before it to be compared with,
        // so it is a batch of its own, taken exactly.
        const std::size_t batchEnd = p + 64 * (p == 0 ? 1 : std::min(Batch, (s.size - p) / 64));
        const std::size_t linesBefore = lines;
        const std::size_t endsBefore = ends;
        std::size_t made = 0;
        for (bool exact = p == 0;; exact = true) {
            __m256i bad = zero;
            for (; p < batchEnd; p += 64) {
                const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.text + p));
                const __m256i b =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.text + p + 32));
                const __m256i aLf = _mm256_cmpeq_epi8(a, lf);
                const __m256i bLf = _mm256_cmpeq_epi8(b, lf);
                const std::uint64_t lfs =
                    std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(aLf))} |
                    std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(bLf))} << 32;
                if (exact) {
                    const std::uint64_t crs = Mask64(a, b, cr);
                    if ((Mask64(a, b, zero) | (((crs << 1) | before) ^ lfs)) != 0) {
                        stopped = true;
                        break;
                    }
                    before = crs >> 63;
                } else {
                    const __m256i aBefore =
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.text + p - 1));
                    const __m256i bBefore =
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.text + p + 31));
                    const __m256i aBad =
                        _mm256_or_si256(_mm256_xor_si256(_mm256_cmpeq_epi8(aBefore, cr), aLf),
                                        _mm256_cmpeq_epi8(a, zero));
                    const __m256i bBad =
                        _mm256_or_si256(_mm256_xor_si256(_mm256_cmpeq_epi8(bBefore, cr), bLf),
                                        _mm256_cmpeq_epi8(b, zero));
                    bad = _mm256_or_si256(bad, _mm256_or_si256(aBad, bBad));
                }
                const auto count = static_cast<std::size_t>(std::popcount(lfs));
                // The LFs of the block before the one that ends a group's
                // last line.
                std::size_t skip = GroupMask - (lines & GroupMask);
                if (count > skip + LineChunk::GroupLines) [[unlikely]] {
                    std::uint64_t rest = lfs;
                    std::size_t left = count;
                    while (left > skip) {
                        rest = _pdep_u64(std::uint64_t{1} << skip, rest);
                        out[made++] = static_cast<std::uint32_t>(
                            p + 1 + static_cast<std::size_t>(std::countr_zero(rest)));
                        rest = lfs & ~((rest << 1) - 1);
                        left -= skip + 1;
                        skip = GroupMask;
                    }
                } else {
                    // Written whether or not a group starts here, and
                    // counted by the bit count, so that the compiler makes
                    // no branch of it.
                    const std::uint64_t last = _pdep_u64(std::uint64_t{1} << skip, lfs);
                    out[made] = static_cast<std::uint32_t>(p + 1 + _tzcnt_u64(last));
                    made += static_cast<std::size_t>(_mm_popcnt_u64(last));
                }
                lines += count;
                ends += count;
            }
            if (exact)
                break;
            if (_mm256_testz_si256(bad, bad)) {
                before = s.text[batchEnd - 1] == '\r' ? 1 : 0;
                break;
            }
            p = batchStart;
            lines = linesBefore;
            ends = endsBefore;
            made = 0;
        }
        if (lines != linesBefore) {
            // The line after the last LF of the batch starts where the
            // index goes on.
            const void* lastLf = memrchr(s.text + batchStart, '\n', p - batchStart);
            if (lastLf != nullptr)
                lineStart = static_cast<std::size_t>(static_cast<const char*>(lastLf) - s.text) + 1;
        }
        chunk.starts.commit(made);
    }
    chunk.loadedLines = lines;
    chunk.lineStart = lineStart;
    s.lineEndBytes += 2 * ends;
    carry = before;
    return p;
}

std::size_t FastSse2(Splitter& s, std::size_t p, std::uint64_t& carry) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (p + 64 <= s.size) {
        std::uint64_t crs = 0, lfs = 0, nuls = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.text + p + 16 * k));
            const auto bits = [&](__m128i c) {
                return std::uint64_t{
                           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))}
                       << (16 * k);
            };
            crs |= bits(cr);
            lfs |= bits(lf);
            nuls |= bits(zero);
        }
        if (!s.regular(crs, lfs, nuls, carry))
            return p;
        s.record(p, lfs);
        p += 64;
    }
    return p;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                            __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

// The fast pass alone, from the block at from to the last whole block; it
// stops at a block it cannot take.
std::size_t FastPass(Splitter& s, std::size_t from, std::uint64_t& carry) {
#ifdef VELMAR_LINES_X86
    return HasAvx2() ? FastAvx2(s, from, carry) : FastSse2(s, from, carry);
#else
    (void)s;
    (void)carry;
    return from;
#endif
}

std::size_t Splitter::fast(std::size_t from, std::uint64_t& carry) {
    const std::size_t stop = FastPass(*this, from, carry);
    if (stop + 64 > size) {
        // The rest is shorter than a block: the general path ends the text.
        general(carry != 0 ? stop - 1 : stop, size + 1);
    }
    return stop;
}

// An estimate of the number of lines from the first part of the text, so
// that the index is rarely moved while it fills.
std::size_t EstimateLines(const char* text, std::size_t available, std::size_t size) {
    constexpr std::size_t Sample = 1 << 13;
    const std::size_t n = std::min(available, Sample);
    std::size_t ends = 0;
    for (std::size_t i = 0; i < n; ++i)
        ends += text[i] == '\n';
    if (n == size)
        return ends + 2;
    if (n == 0)
        return 16;
    return static_cast<std::size_t>(static_cast<double>(ends) * static_cast<double>(size) /
                                    static_cast<double>(n) * 1.02) +
           16;
}

// Gathers small spans into large ones so that a list of many short pieces
// still reaches the file in few writes; large spans pass straight through.
class SpanWriter {
public:
    explicit SpanWriter(const std::function<bool(std::string_view)>& write) : m_write(write) {}

    bool put(std::string_view span) {
        if (span.size() >= DirectSize)
            return flush() && m_write(span);
        // A lone small span is handed over where it lies; only a second one
        // makes the two be gathered.
        if (m_used == 0 && m_pending.data() == nullptr) {
            m_pending = span;
            return true;
        }
        if (m_pending.data() != nullptr) {
            const std::string_view pending = std::exchange(m_pending, std::string_view());
            if (!append(pending))
                return false;
        }
        return append(span);
    }
    bool flush() {
        if (m_pending.data() != nullptr) {
            const std::string_view pending = std::exchange(m_pending, std::string_view());
            return m_write(pending);
        }
        const std::size_t used = std::exchange(m_used, 0);
        return used == 0 || m_write(std::string_view(m_buffer.get(), used));
    }

private:
    static constexpr std::size_t BufferSize = std::size_t{1} << 20;
    static constexpr std::size_t DirectSize = std::size_t{1} << 16;
    bool append(std::string_view span) {
        if (!m_buffer)
            m_buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
        if (m_used + span.size() > BufferSize && !flush())
            return false;
        if (!span.empty())
            std::memcpy(m_buffer.get() + m_used, span.data(), span.size());
        m_used += span.size();
        return true;
    }

    const std::function<bool(std::string_view)>& m_write;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::string_view m_pending; // not yet copied
};

} // namespace

Lines::Lines(std::initializer_list<std::string_view> lines) {
    std::size_t bytes = 0;
    for (std::string_view line : lines)
        bytes += line.size();
    reserve(lines.size(), bytes);
    for (std::string_view line : lines)
        push_back(line);
}

Lines::Lines(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    reserve(lines.size(), bytes);
    for (const std::string& line : lines)
        push_back(line);
}

Lines::Lines(std::size_t count, std::string_view line) {
    if (count == 0)
        return;
    if (line.size() + 2 > MaxByteCount / count)
        TooLarge();
    reserve(count, count * line.size());
    for (std::size_t i = 0; i < count; ++i)
        push_back(line);
}

Lines::Lines(const_iterator first, const_iterator last) {
    if (first == last)
        return;
    const Lines& from = *first.lines();
    const std::size_t count = last.index() - first.index();
    if (count <= CopiedRangeLines) {
        std::size_t bytes = 0;
        for (auto it = first; it != last; ++it)
            bytes += it->size();
        reserve(count, bytes);
        for (auto it = first; it != last; ++it)
            push_back(*it);
        return;
    }
    // A long range shares the bytes of the list it comes from.
    std::size_t i = first.index();
    std::size_t p = from.pieceOf(i);
    while (i < last.index()) {
        const Piece& piece = from.m_pieces[p];
        const std::size_t offset = i - from.m_pieceStarts[p];
        const std::size_t n = std::min(piece.count - offset, last.index() - i);
        m_pieces.push_back({piece.chunk, piece.first + offset, n});
        for (std::size_t j = 0; j < n; ++j)
            m_byteCount += piece.chunk->line(piece.first + offset + j).size();
        i += n;
        ++p;
    }
    m_size = count;
    renumber();
}

Lines::Lines(Lines&& other) noexcept
    : m_pieces(std::move(other.m_pieces)), m_pieceStarts(std::move(other.m_pieceStarts)),
      m_size(std::exchange(other.m_size, 0)), m_byteCount(std::exchange(other.m_byteCount, 0)),
      m_raw(std::move(other.m_raw)), m_rawScanned(std::exchange(other.m_rawScanned, 0)),
      m_rawCarry(std::exchange(other.m_rawCarry, 0)),
      m_rawLineEndBytes(std::exchange(other.m_rawLineEndBytes, 0)),
      m_rawStopped(std::exchange(other.m_rawStopped, false)) {
    other.m_pieces.clear();
    other.m_pieceStarts.clear();
}

Lines& Lines::operator=(Lines&& other) noexcept {
    if (this != &other) {
        m_pieces = std::move(other.m_pieces);
        m_pieceStarts = std::move(other.m_pieceStarts);
        m_size = std::exchange(other.m_size, 0);
        m_byteCount = std::exchange(other.m_byteCount, 0);
        m_raw = std::move(other.m_raw);
        m_rawScanned = std::exchange(other.m_rawScanned, 0);
        m_rawCarry = std::exchange(other.m_rawCarry, 0);
        m_rawLineEndBytes = std::exchange(other.m_rawLineEndBytes, 0);
        m_rawStopped = std::exchange(other.m_rawStopped, false);
        other.m_pieces.clear();
        other.m_pieceStarts.clear();
    }
    return *this;
}

const std::string_view Lines::at(std::size_t i) const {
    if (i >= size())
        throw std::out_of_range("line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

std::size_t Lines::pieceOf(std::size_t i) const noexcept {
    const auto it = std::upper_bound(m_pieceStarts.begin(), m_pieceStarts.end(), i);
    return static_cast<std::size_t>(it - m_pieceStarts.begin()) - 1;
}

void Lines::renumber() {
    // Neighbouring pieces of one chunk that follow on each other become one.
    std::size_t out = 0;
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        Piece& piece = m_pieces[p];
        if (piece.count == 0)
            continue;
        if (out > 0 && m_pieces[out - 1].chunk == piece.chunk &&
            m_pieces[out - 1].first + m_pieces[out - 1].count == piece.first) {
            m_pieces[out - 1].count += piece.count;
            continue;
        }
        if (out != p)
            m_pieces[out] = std::move(piece);
        ++out;
    }
    m_pieces.resize(out);

    if (m_pieces.size() > MaxPieces) {
        // Joined into one chunk of the list's own.
        auto chunk = NewBuiltChunk(m_size, m_byteCount);
        for (const Piece& piece : m_pieces)
            for (std::size_t j = 0; j < piece.count; ++j)
                AppendLine(*chunk, piece.chunk->line(piece.first + j));
        m_pieces.assign(1, Piece{std::move(chunk), 0, m_size});
    }

    m_pieceStarts.resize(m_pieces.size());
    std::size_t start = 0;
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        m_pieceStarts[p] = start;
        start += m_pieces[p].count;
    }
}

std::size_t Lines::cutAt(std::size_t i) {
    if (i == m_size)
        return m_pieces.size();
    const std::size_t p = pieceOf(i);
    const std::size_t offset = i - m_pieceStarts[p];
    if (offset == 0)
        return p;
    Piece tail{m_pieces[p].chunk, m_pieces[p].first + offset, m_pieces[p].count - offset};
    m_pieces[p].count = offset;
    m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(p) + 1, std::move(tail));
    m_pieceStarts.insert(m_pieceStarts.begin() + static_cast<std::ptrdiff_t>(p) + 1, i);
    return p + 1;
}

void Lines::checkGrowth(std::size_t addedBytes, std::size_t addedLines) const {
    const std::size_t saved = savedSize();
    if (addedBytes > MaxByteCount || addedLines > MaxByteCount / 2 ||
        addedBytes + 2 * addedLines > MaxByteCount - saved)
        TooLarge();
}

LineChunk& Lines::appendableTail(std::size_t lineCount, std::size_t bytes) {
    // The last piece's chunk takes more lines when nothing else holds it and
    // the piece ends where the chunk does.
    if (!m_pieces.empty()) {
        Piece& last = m_pieces.back();
        LineChunk& chunk = *last.chunk;
        if (chunk.kind == LineChunk::Kind::Built && last.chunk.use_count() == 1) {
            // Lines popped off the end are dropped from the chunk first.
            const std::size_t end = last.first + last.count;
            if (end < chunk.lineCount()) {
                chunk.starts.resize(end + 1);
                chunk.marks.erase(std::lower_bound(chunk.marks.begin(), chunk.marks.end(), end),
                                  chunk.marks.end());
            }
            Reserve(chunk, chunk.starts.back() + bytes + 2 * lineCount);
            return chunk;
        }
    }
    auto chunk = NewBuiltChunk(lineCount, bytes);
    m_pieceStarts.push_back(m_size);
    m_pieces.push_back({std::move(chunk), 0, 0});
    return *m_pieces.back().chunk;
}

void Lines::push_back(std::string_view line) {
    checkGrowth(line.size(), 1);
    // A line of this very list may move when its chunk grows.
    std::string copy;
    if (!m_pieces.empty()) {
        const LineChunk& tail = *m_pieces.back().chunk;
        const std::less_equal<const char*> lessEqual;
        if (tail.bytes != nullptr && lessEqual(tail.bytes, line.data()) &&
            std::less<const char*>()(line.data(), tail.bytes + tail.capacity)) {
            copy.assign(line);
            line = copy;
        }
    }
    LineChunk& chunk = appendableTail(1, line.size());
    chunk.starts.reserve(chunk.starts.size() + 1);
    AppendLine(chunk, line);
    ++m_pieces.back().count;
    ++m_size;
    m_byteCount += line.size();
}

void Lines::pop_back() noexcept {
    while (m_pieces.back().count == 0) {
        m_pieces.pop_back();
        m_pieceStarts.pop_back();
    }
    Piece& last = m_pieces.back();
    m_byteCount -= last.chunk->line(last.first + last.count - 1).size();
    --m_size;
    if (--last.count == 0) {
        m_pieces.pop_back();
        m_pieceStarts.pop_back();
    }
}

void Lines::clear() noexcept {
    std::vector<Piece>().swap(m_pieces);
    std::vector<std::size_t>().swap(m_pieceStarts);
    m_size = 0;
    m_byteCount = 0;
    m_raw.reset();
    m_rawScanned = 0;
    m_rawCarry = 0;
    m_rawLineEndBytes = 0;
    m_rawStopped = false;
}

void Lines::reserve(std::size_t lineCount, std::size_t byteCount) {
    if (lineCount == 0 && byteCount == 0)
        return;
    checkGrowth(byteCount, lineCount);
    LineChunk& chunk = appendableTail(lineCount, byteCount);
    chunk.starts.reserve(chunk.starts.size() + lineCount);
}

void Lines::shrink_to_fit() {
    if (m_pieces.empty())
        return;
    Piece& last = m_pieces.back();
    LineChunk& chunk = *last.chunk;
    if (chunk.kind != LineChunk::Kind::Built || last.chunk.use_count() != 1)
        return;
    chunk.starts.shrink_to_fit();
    const std::size_t used = chunk.starts.back();
    if (used > 0 && used < chunk.capacity)
        if (void* smaller = std::realloc(chunk.bytes, used)) {
            chunk.bytes = static_cast<char*>(smaller);
            chunk.capacity = used;
        }
}

void Lines::insertPieces(std::size_t at, const std::vector<Piece>& pieces, std::size_t lineCount,
                         std::size_t byteCount) {
    const std::size_t p = cutAt(at);
    m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(p), pieces.begin(),
                    pieces.end());
    m_size += lineCount;
    m_byteCount += byteCount;
    renumber();
}

void Lines::insert(std::size_t at, const Lines& lines) {
    if (lines.empty())
        return;
    checkGrowth(lines.byteCount(), lines.size());
    if (at == m_size && lines.size() <= CopiedRangeLines && &lines != this) {
        // Appended into the list's own chunk where there is one.
        LineChunk& chunk = appendableTail(lines.size(), lines.byteCount());
        for (const std::string_view line : lines)
            AppendLine(chunk, line);
        m_pieces.back().count += lines.size();
        m_size += lines.size();
        m_byteCount += lines.byteCount();
        return;
    }
    if (lines.size() <= CopiedRangeLines) {
        // A short run gets a chunk of its own, so that many small inserts do
        // not keep the inserted lists' chunks alive.
        Lines copy(lines.begin(), lines.end());
        insertPieces(at, copy.m_pieces, copy.m_size, copy.m_byteCount);
        return;
    }
    const std::vector<Piece> pieces = lines.m_pieces; // also when lines is this list
    insertPieces(at, pieces, lines.m_size, lines.m_byteCount);
}

void Lines::replace(std::size_t at, const Lines& lines) {
    if (lines.empty())
        return;
    const Lines by = &lines == this ? Lines(lines) : Lines();
    const Lines& source = &lines == this ? by : lines;
    std::size_t removed = 0;
    for (std::size_t i = 0; i < source.size(); ++i)
        removed += (*this)[at + i].size();
    if (source.byteCount() > removed)
        checkGrowth(source.byteCount() - removed, 0);
    erase(at, source.size());
    insert(at, source);
}

void Lines::set(std::size_t i, std::string_view line) {
    const Lines one = {line};
    replace(i, one);
}

void Lines::resize(std::size_t count, std::string_view line) {
    if (count <= size()) {
        erase(count, size() - count);
        return;
    }
    const Lines added(count - size(), line);
    const std::vector<Piece> pieces = added.m_pieces;
    checkGrowth(added.byteCount(), added.size());
    insertPieces(m_size, pieces, added.m_size, added.m_byteCount);
}

void Lines::erase(std::size_t at, std::size_t count) {
    if (count == 0)
        return;
    if (at == 0 && count == m_size) {
        clear();
        return;
    }
    std::size_t removed = 0;
    for (std::size_t i = at; i < at + count; ++i)
        removed += (*this)[i].size();
    const std::size_t first = cutAt(at);
    const std::size_t last = cutAt(at + count);
    m_pieces.erase(m_pieces.begin() + static_cast<std::ptrdiff_t>(first),
                   m_pieces.begin() + static_cast<std::ptrdiff_t>(last));
    m_size -= count;
    m_byteCount -= removed;
    renumber();
}

Lines::const_iterator Lines::insert(const_iterator pos, const_iterator first, const_iterator last) {
    const std::size_t at = pos.index();
    insert(at, Lines(first, last));
    return {this, at};
}

Lines::const_iterator Lines::erase(const_iterator first, const_iterator last) {
    erase(first.index(), last.index() - first.index());
    return {this, first.index()};
}

char* Lines::rawBuffer(std::size_t capacity) {
    clear();
    if (capacity > MaxByteCount)
        TooLarge();
    m_raw = std::make_shared<LineChunk>();
    m_raw->kind = LineChunk::Kind::Loaded;
    static std::atomic<std::uint64_t> loadedChunks{0};
    m_raw->id = ++loadedChunks;
    // Not cleared: the caller fills it, and fresh pages are touched once.
    m_raw->bytes = static_cast<char*>(std::malloc(std::max<std::size_t>(capacity, 1)));
    if (m_raw->bytes == nullptr)
        throw std::bad_alloc();
    m_raw->capacity = capacity;
    return m_raw->bytes;
}

void Lines::indexAhead(std::size_t available) {
    if (!m_raw || m_rawStopped || available < m_rawScanned + 64)
        return;
    LineChunk& chunk = *m_raw;
    if (m_rawScanned == 0)
        chunk.starts.reserve(
            EstimateLines(chunk.bytes, available, chunk.capacity) / LineChunk::GroupLines + 2);
    Splitter splitter{chunk, chunk.bytes, available};
    splitter.lineEndBytes = m_rawLineEndBytes;
    const std::size_t stop = FastPass(splitter, m_rawScanned, m_rawCarry);
    m_rawLineEndBytes = splitter.lineEndBytes;
    m_rawStopped = stop + 64 <= available; // a block it could not take
    m_rawScanned = stop;
}

void Lines::splitInPlace(std::size_t size) {
    std::shared_ptr<LineChunk> chunk = std::move(m_raw);
    std::size_t scanned = m_rawScanned;
    std::uint64_t carry = m_rawCarry;
    std::size_t lineEndBytes = m_rawLineEndBytes;
    clear();
    if (!chunk || size == 0)
        return;
    if (size < scanned) {
        // Fewer bytes than were indexed ahead: indexed again from the start.
        chunk->starts.resize(1);
        chunk->marks.clear();
        chunk->loadedLines = 0;
        chunk->lineStart = 0;
        scanned = 0;
        carry = 0;
        lineEndBytes = 0;
    }
    if (scanned == 0)
        chunk->starts.reserve(EstimateLines(chunk->bytes, size, size) / LineChunk::GroupLines + 2);
    Splitter splitter{*chunk, chunk->bytes, size};
    splitter.lineEndBytes = lineEndBytes;
    splitter.run(scanned, carry);
    if (splitter.textEnd == 0)
        return;
    if (chunk->lineStart < splitter.textEnd) {
        // The last line has no line end of its own.
        chunk->marks.push_back(static_cast<std::uint32_t>(chunk->loadedLines));
        splitter.addStart(splitter.textEnd);
    }
    chunk->textEnd = splitter.textEnd;
    if (chunk->starts.capacity() > chunk->starts.size() + chunk->starts.size() / 4 + 64)
        chunk->starts.shrink_to_fit();
    m_size = chunk->lineCount();
    m_byteCount = splitter.textEnd - splitter.lineEndBytes;
    m_pieces.push_back({std::move(chunk), 0, m_size});
    m_pieceStarts.push_back(0);
}

std::vector<std::string> Lines::toVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::string_view line : *this)
        lines.emplace_back(line);
    return lines;
}

std::size_t Lines::firstLineWithBreak() const noexcept {
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        const Piece& piece = m_pieces[p];
        if (piece.chunk->kind != LineChunk::Kind::Built)
            continue;
        const auto& marks = piece.chunk->marks;
        const auto it = std::lower_bound(marks.begin(), marks.end(), piece.first);
        if (it != marks.end() && *it < piece.first + piece.count)
            return m_pieceStarts[p] + (*it - piece.first);
    }
    return m_size;
}

bool Lines::sharesLine(const Lines& other, std::size_t i) const noexcept {
    return i < size() && i < other.size() && (*this)[i].data() == other[i].data();
}

bool operator==(const Lines& a, const Lines& b) noexcept {
    return a.size() == b.size() && a.byteCount() == b.byteCount() &&
           std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const Lines& a, const std::vector<std::string>& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void PrintTo(const Lines& lines, std::ostream* out) {
    static const char hex[] = "0123456789ABCDEF";
    *out << lines.size() << (lines.size() == 1 ? " line {" : " lines {");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        *out << (i ? ", \"" : " \"");
        for (const char c : lines[i]) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\')
                *out << '\\' << c;
            else if (u >= 0x20 && u < 0x7F)
                *out << c;
            else
                *out << "\\x" << hex[u >> 4] << hex[u & 15];
        }
        *out << '"';
    }
    *out << (lines.empty() ? "}" : " }");
}

bool Lines::forEachSavedChunk(const std::function<bool(std::string_view)>& write) const {
    SpanWriter out(write);
    for (const Piece& piece : m_pieces) {
        const LineChunk& chunk = *piece.chunk;
        const std::size_t end = piece.first + piece.count;
        const auto region = [&](std::size_t from, std::size_t to) {
            const std::size_t start = chunk.start(from);
            return std::string_view(chunk.bytes + start, chunk.start(to) - start);
        };
        if (chunk.kind == LineChunk::Kind::Built) {
            // Every line is already followed by CR LF.
            if (!out.put(region(piece.first, end)))
                return false;
            continue;
        }
        // Runs of lines that end in CR LF go as they were read; a line with
        // another line end gets CR LF instead.
        auto mark = std::lower_bound(chunk.marks.begin(), chunk.marks.end(), piece.first);
        std::size_t i = piece.first;
        while (i < end) {
            const std::size_t next = mark != chunk.marks.end() && *mark < end ? *mark : end;
            if (next > i && !out.put(region(i, next)))
                return false;
            if (next == end)
                break;
            if (!out.put(chunk.line(next)) || !out.put("\r\n"))
                return false;
            i = next + 1;
            ++mark;
        }
    }
    return out.flush();
}

} // namespace velmar
