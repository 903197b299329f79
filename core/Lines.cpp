// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Lines.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace velmar {

namespace {

void CheckByteCount(std::size_t bytes) {
    if (bytes > Lines::MaxByteCount)
        throw std::length_error("a list of lines holds at most 4 GiB - 1 bytes");
}

// Counts the bytes equal to c, in blocks of at most 255 bytes summed into a
// byte so that the compiler can look at many bytes at a time.
std::size_t CountByte(const char* text, std::size_t size, char c) {
    std::size_t total = 0;
    for (std::size_t at = 0; at < size; at += 255) {
        const std::size_t end = std::min(size, at + 255);
        unsigned char sum = 0;
        for (std::size_t i = at; i < end; ++i)
            sum = static_cast<unsigned char>(sum + (text[i] == c));
        total += sum;
    }
    return total;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Eight bytes at a time: whether any of them is CR or LF.
// Eight bytes at a time: a mask whose lowest set bit is the high bit of the
// first CR or LF (bits above it may be set wrongly); 0 when there is none.
std::uint64_t LineEndMask(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t cr = word ^ (ones * '\r');
    const std::uint64_t lf = word ^ (ones * '\n');
    return (((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs;
}

// The first CR or LF in [p, end), or end.
const char* FindLineEnd(const char* p, const char* end) {
    static_assert(std::endian::native == std::endian::little ||
                  std::endian::native == std::endian::big);
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (const std::uint64_t mask = LineEndMask(word)) {
            if constexpr (std::endian::native == std::endian::little)
                return p + std::countr_zero(mask) / 8;
            break;
        }
        p += 8;
    }
    while (p != end && !IsLineEnd(*p))
        ++p;
    return p;
}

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
    reserve(count, count * line.size());
    for (std::size_t i = 0; i < count; ++i)
        push_back(line);
}

Lines::Lines(const_iterator first, const_iterator last) {
    if (first == last)
        return;
    const Lines& from = *first.lines();
    const std::size_t begin = from.beginOf(first.index());
    const std::size_t end = from.m_ends[last.index() - 1];
    growBytes(end - begin);
    if (end > begin)
        std::memcpy(m_bytes, from.m_bytes + begin, end - begin);
    m_ends.reserve(last.index() - first.index());
    for (std::size_t i = first.index(); i < last.index(); ++i)
        m_ends.push_back(static_cast<std::uint32_t>(from.m_ends[i] - begin));
}

Lines::Lines(const Lines& other) : Lines(other.begin(), other.end()) {}

Lines::Lines(Lines&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_ends(std::move(other.m_ends)) {
    other.m_ends.clear();
}

Lines& Lines::operator=(const Lines& other) {
    if (this != &other) {
        Lines copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Lines& Lines::operator=(Lines&& other) noexcept {
    if (this != &other) {
        std::free(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_ends = std::move(other.m_ends);
        other.m_ends.clear();
    }
    return *this;
}

Lines::~Lines() {
    std::free(m_bytes);
}

const std::string_view Lines::at(std::size_t i) const {
    if (i >= size())
        throw std::out_of_range("line " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

void Lines::growBytes(std::size_t needed) {
    CheckByteCount(needed);
    if (needed <= m_capacity)
        return;
    const std::size_t grown = std::min<std::size_t>(
        MaxByteCount, std::max<std::size_t>(needed, m_capacity + m_capacity / 2 + 64));
    void* bytes = std::realloc(m_bytes, grown);
    if (bytes == nullptr)
        throw std::bad_alloc();
    m_bytes = static_cast<char*>(bytes);
    m_capacity = grown;
}

void Lines::adjustEnds(std::size_t from, std::int64_t delta) noexcept {
    const auto d = static_cast<std::uint32_t>(delta); // wraps for a negative delta
    for (std::size_t i = from; i < m_ends.size(); ++i)
        m_ends[i] += d;
}

bool Lines::holds(const char* p) const noexcept {
    const std::less_equal<const char*> lessEqual;
    return m_bytes != nullptr && lessEqual(m_bytes, p) &&
           std::less<const char*>()(p, m_bytes + m_capacity);
}

void Lines::push_back(std::string_view line) {
    // A line of this very list may move when the buffer grows.
    const bool own = holds(line.data());
    const std::size_t from = own ? static_cast<std::size_t>(line.data() - m_bytes) : 0;
    const std::size_t old = byteCount();
    growBytes(old + line.size());
    m_ends.push_back(static_cast<std::uint32_t>(old + line.size()));
    if (!line.empty())
        std::memcpy(m_bytes + old, own ? m_bytes + from : line.data(), line.size());
}

void Lines::pop_back() noexcept {
    m_ends.pop_back();
}

void Lines::clear() noexcept {
    std::free(m_bytes);
    m_bytes = nullptr;
    m_capacity = 0;
    std::vector<std::uint32_t>().swap(m_ends);
}

void Lines::reserve(std::size_t lineCount, std::size_t byteCount) {
    growBytes(byteCount);
    m_ends.reserve(lineCount);
}

void Lines::shrink_to_fit() {
    m_ends.shrink_to_fit();
    const std::size_t bytes = byteCount();
    if (bytes == m_capacity)
        return;
    if (bytes == 0) {
        std::free(m_bytes);
        m_bytes = nullptr;
        m_capacity = 0;
        return;
    }
    // A smaller block: the allocator shrinks in place or remaps the pages.
    if (void* smaller = std::realloc(m_bytes, bytes)) {
        m_bytes = static_cast<char*>(smaller);
        m_capacity = bytes;
    }
}

void Lines::insert(std::size_t at, const Lines& lines) {
    if (&lines == this) {
        const Lines copy(lines);
        insert(at, copy);
        return;
    }
    if (lines.empty())
        return;
    const std::size_t old = byteCount();
    const std::size_t added = lines.byteCount();
    const std::size_t begin = beginOf(at);
    growBytes(old + added);
    m_ends.reserve(m_ends.size() + lines.size());

    if (added > 0) {
        std::memmove(m_bytes + begin + added, m_bytes + begin, old - begin);
        std::memcpy(m_bytes + begin, lines.m_bytes, added);
    }
    const auto pos = m_ends.insert(m_ends.begin() + static_cast<std::ptrdiff_t>(at),
                                   lines.m_ends.begin(), lines.m_ends.end());
    for (auto it = pos; it != pos + static_cast<std::ptrdiff_t>(lines.size()); ++it)
        *it += static_cast<std::uint32_t>(begin);
    adjustEnds(at + lines.size(), static_cast<std::int64_t>(added));
}

void Lines::replace(std::size_t at, const Lines& lines) {
    if (&lines == this) {
        const Lines copy(lines);
        replace(at, copy);
        return;
    }
    if (lines.empty())
        return;
    const std::size_t n = lines.size();
    const std::size_t old = byteCount();
    const std::size_t begin = beginOf(at);
    const std::size_t end = m_ends[at + n - 1];
    const std::size_t added = lines.byteCount();
    growBytes(old - (end - begin) + added);

    if (added != end - begin)
        std::memmove(m_bytes + begin + added, m_bytes + end, old - end);
    if (added > 0)
        std::memcpy(m_bytes + begin, lines.m_bytes, added);
    for (std::size_t i = 0; i < n; ++i)
        m_ends[at + i] = static_cast<std::uint32_t>(begin + lines.m_ends[i]);
    adjustEnds(at + n, static_cast<std::int64_t>(added) - static_cast<std::int64_t>(end - begin));
}

void Lines::set(std::size_t i, std::string_view line) {
    const std::size_t old = byteCount();
    const std::size_t begin = beginOf(i);
    const std::size_t end = m_ends[i];
    CheckByteCount(old - (end - begin) + line.size());
    if (holds(line.data())) {
        const std::string copy(line); // a line of this very list
        set(i, copy);
        return;
    }
    growBytes(old - (end - begin) + line.size());
    if (line.size() != end - begin)
        std::memmove(m_bytes + begin + line.size(), m_bytes + end, old - end);
    if (!line.empty())
        std::memcpy(m_bytes + begin, line.data(), line.size());
    adjustEnds(i, static_cast<std::int64_t>(line.size()) - static_cast<std::int64_t>(end - begin));
}

void Lines::resize(std::size_t count, std::string_view line) {
    if (count <= size()) {
        erase(count, size() - count);
        return;
    }
    const Lines added(count - size(), line);
    insert(size(), added);
}

void Lines::erase(std::size_t at, std::size_t count) {
    if (count == 0)
        return;
    const std::size_t old = byteCount();
    const std::size_t begin = beginOf(at);
    const std::size_t end = m_ends[at + count - 1];
    if (end > begin)
        std::memmove(m_bytes + begin, m_bytes + end, old - end);
    const auto first = m_ends.begin() + static_cast<std::ptrdiff_t>(at);
    m_ends.erase(first, first + static_cast<std::ptrdiff_t>(count));
    adjustEnds(at, -static_cast<std::int64_t>(end - begin));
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
    // Eight bytes of room beyond for the word moves of splitInPlace.
    growBytes(capacity + 8);
    return m_bytes;
}

void Lines::splitInPlace(std::size_t size) {
    m_ends.clear();
    char* const text = m_bytes;
    if (size > 0)
        if (const void* nul = std::memchr(text, '\0', size))
            size = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    if (size == 0) {
        clear();
        return;
    }

    // Room for every line of a text that ends its lines with CR LF, LF or CR
    // alone, so that the offsets are not moved while they fill.
    std::size_t estimate = CountByte(text, size, '\n');
    if (estimate == 0)
        estimate = CountByte(text, size, '\r');
    m_ends.reserve(estimate + 1);

    // One pass that moves every line down over the line ends removed so far.
    // Once that gap is eight bytes wide, a line is moved in whole words, which
    // may read up to seven bytes past it (the buffer has room for that) and
    // writes only below the line's own end.
    const char* p = text;
    const char* const end = text + size;
    char* out = text;
    while (p != end) {
        const char* q = FindLineEnd(p, end);
        const auto length = static_cast<std::size_t>(q - p);
        if (p - out >= 8) {
            for (std::size_t i = 0; i < length; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                std::memcpy(out + i, &word, 8);
            }
        } else if (out != p) {
            std::memmove(out, p, length);
        }
        out += length;
        m_ends.push_back(static_cast<std::uint32_t>(out - text));
        if (q != end && *q == '\r')
            ++q;
        if (q != end && *q == '\n')
            ++q;
        p = q;
    }
    if (m_ends.capacity() > m_ends.size() + m_ends.size() / 8 + 16)
        m_ends.shrink_to_fit();
    shrink_to_fit();
}

std::vector<std::string> Lines::toVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::string_view line : *this)
        lines.emplace_back(line);
    return lines;
}

bool operator==(const Lines& a, const Lines& b) noexcept {
    return a.m_ends == b.m_ends &&
           (a.byteCount() == 0 || std::memcmp(a.m_bytes, b.m_bytes, a.byteCount()) == 0);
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
    // Lines are gathered with their CR LF into chunks of about a mebibyte so
    // that a big list takes few writes; a line longer than a chunk is handed
    // over from where it lies.
    constexpr std::size_t ChunkSize = std::size_t{1} << 20;
    const std::size_t capacity = std::min(ChunkSize, savedSize());
    if (capacity == 0)
        return true;
    const auto chunk = std::make_unique_for_overwrite<char[]>(capacity);
    char* out = chunk.get();
    const auto append = [&](std::string_view line) {
        if (!line.empty())
            std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    };
    const auto flush = [&] {
        const std::size_t used = static_cast<std::size_t>(out - chunk.get());
        out = chunk.get();
        return used == 0 || write(std::string_view(chunk.get(), used));
    };
    for (std::size_t i = 0; i < size(); ++i) {
        const std::string_view line = (*this)[i];
        const std::size_t room = capacity - static_cast<std::size_t>(out - chunk.get());
        if (line.size() + 2 <= room) {
            append(line);
            continue;
        }
        if (!flush())
            return false;
        if (line.size() + 2 <= capacity) {
            append(line);
            continue;
        }
        if (!write(line))
            return false;
        *out++ = '\r';
        *out++ = '\n';
    }
    return flush();
}

} // namespace velmar
