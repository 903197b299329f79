// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A list of text lines that keeps a loaded file's bytes as they were read,
// line ends in place, with an index of where every sixteenth line starts (the
// lines between are found by a short scan when read). Copies share
// those bytes; a change makes the changed list's own lines and leaves the
// rest shared, so an editor and a window may hold the same file for the cost
// of one. Lines hold no line ends of their own as far as reading goes; any
// byte, CR, LF and NUL included, may be part of a line that was set.
//
// Reading gives std::string_view, valid until the next change of the list.
// The list reads like a const std::vector<std::string> (size, operator[],
// front, back, random-access iterators, range-for, ==) but is changed only as
// a whole or by whole lines: push_back, pop_back, set, resize, insert,
// replace, erase, clear:
//   Lines l = {"Orc", "", "3+1"};        l.size() == 3;  l[2] == "3+1"
//   l.insert(1, {"x", "y"});             // {"Orc", "x", "y", "", "3+1"}
//   l.replace(0, {"Elf", "z"});          // {"Elf", "z", "y", "", "3+1"}
//   l.erase(1, 3);                       // {"Elf", "3+1"}
//   l.byteCount() == 6;  l.savedSize() == 10
//
// splitInPlace indexes raw text in the list's own buffer without moving it:
// the text ends at its first NUL byte and a line ends at each CR, LF, CR LF
// or end of text (LF CR is two line ends; a line end at the very end adds no
// empty line):
//   char* p = l.rawBuffer(6); memcpy(p, "a\r\nb\n\r", 6); l.splitInPlace(6);
//   // l == {"a", "b", ""}
// Text whose every line ends in CR LF is indexed by one vectorised pass;
// other line ends and a NUL take a slower general path at that place.
//
// A list saves as at most 4 GiB - 1 bytes; a change beyond that throws
// std::length_error and leaves the list as it was. clear() gives the memory
// back. Indexes past the end are the caller's fault, as with a vector;
// at() throws std::out_of_range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

namespace detail {

// A growable array of 32-bit offsets that can be written ahead of its size,
// for the indexing pass; starts holding the single offset 0.
class Offsets {
public:
    Offsets() { push_back(0); }
    Offsets(const Offsets&) = delete;
    Offsets& operator=(const Offsets&) = delete;
    ~Offsets() { std::free(m_data); }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_capacity; }
    std::uint32_t operator[](std::size_t i) const noexcept { return m_data[i]; }
    std::uint32_t back() const noexcept { return m_data[m_size - 1]; }

    void push_back(std::uint32_t offset) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = offset;
    }
    void pop_back() noexcept { --m_size; }
    // Only ever shrinks.
    void resize(std::size_t size) noexcept { m_size = size < m_size ? size : m_size; }
    void reserve(std::size_t capacity) {
        if (capacity > m_capacity)
            reallocate(capacity);
    }
    void shrink_to_fit() {
        if (m_size < m_capacity)
            reallocate(m_size);
    }
    // Room for count more offsets past the end, written through the pointer
    // and then taken by commit.
    std::uint32_t* room(std::size_t count) {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        return m_data + m_size;
    }
    void commit(std::size_t count) noexcept { m_size += count; }

private:
    void grow(std::size_t needed) {
        reallocate(needed > m_capacity + m_capacity / 2 + 16 ? needed
                                                             : m_capacity + m_capacity / 2 + 16);
    }
    void reallocate(std::size_t capacity);

    std::uint32_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Lines stored one after another, each with its line end. A loaded chunk
// holds a file's bytes as read: its lines hold no CR, LF or NUL, and marks
// lists the lines whose end is not CR LF (a lone CR or LF, or none at the
// end). Its index keeps only where every sixteenth line starts (a record's
// worth), which is all a load has to write; the lines between are found by
// a short scan of that group, kept for the next reads of the same group. A
// built chunk holds lines that were set, each followed by CR LF, with the
// start of every line and one more entry, the end of the last line; marks
// lists the lines that hold a CR, LF or NUL themselves.
struct LineChunk {
    enum class Kind { Loaded, Built };
    static constexpr std::size_t GroupShift = 4;
    static constexpr std::size_t GroupLines = std::size_t{1} << GroupShift;

    LineChunk() = default;
    LineChunk(const LineChunk&) = delete;
    LineChunk& operator=(const LineChunk&) = delete;
    ~LineChunk();

    std::size_t lineCount() const noexcept {
        return kind == Kind::Built ? starts.size() - 1 : loadedLines;
    }
    // Where line j starts; j == lineCount() gives the end of the last line.
    std::size_t start(std::size_t j) const noexcept {
        if (kind == Kind::Built)
            return starts[j];
        if (j == loadedLines)
            return textEnd;
        return group(j >> GroupShift)[j & (GroupLines - 1)];
    }
    std::string_view line(std::size_t j) const noexcept {
        if (kind == Kind::Built) {
            const std::size_t s = starts[j];
            return {bytes + s, starts[j + 1] - s - 2};
        }
        const std::uint32_t* const at = group(j >> GroupShift) + (j & (GroupLines - 1));
        const char* const b = bytes + at[0];
        std::size_t n = at[1] - at[0];
        while (n > 0 && (b[n - 1] == '\r' || b[n - 1] == '\n'))
            --n;
        return {b, n};
    }
    // The starts of the lines of group g of a loaded chunk and of the line
    // after them; valid until the next call on this thread.
    const std::uint32_t* group(std::size_t g) const noexcept;

    Kind kind = Kind::Built;
    char* bytes = nullptr;
    std::size_t capacity = 0;
    Offsets starts;
    std::vector<std::uint32_t> marks;
    // Of a loaded chunk: its lines, where its text ends, where the line it
    // is indexing starts, and a number no other loaded chunk has, which
    // names it in the cache of groups.
    std::size_t loadedLines = 0;
    std::size_t textEnd = 0;
    std::size_t lineStart = 0;
    std::uint64_t id = 0;
};

} // namespace detail

class Lines {
public:
    using value_type = std::string_view;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const std::string_view;
    using const_reference = const std::string_view;

    static constexpr std::size_t MaxByteCount = 0xFFFFFFFFu;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = const std::string_view;
        struct pointer {
            std::string_view line;
            const std::string_view* operator->() const { return &line; }
        };

        const_iterator() = default;
        const_iterator(const Lines* lines, std::size_t index) : m_lines(lines), m_index(index) {}

        const std::string_view operator*() const { return (*m_lines)[m_index]; }
        pointer operator->() const { return {**this}; }
        const std::string_view operator[](difference_type n) const { return *(*this + n); }

        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_index;
            return old;
        }
        const_iterator& operator--() {
            --m_index;
            return *this;
        }
        const_iterator operator--(int) {
            auto old = *this;
            --m_index;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            m_index = static_cast<std::size_t>(static_cast<difference_type>(m_index) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.m_index) -
                   static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_index <=> b.m_index;
        }

        std::size_t index() const { return m_index; }
        const Lines* lines() const { return m_lines; }

    private:
        const Lines* m_lines = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;

    Lines() noexcept = default;
    Lines(std::initializer_list<std::string_view> lines);
    Lines(const std::vector<std::string>& lines);
    explicit Lines(std::size_t count) : Lines(count, std::string_view()) {}
    Lines(std::size_t count, std::string_view line);
    Lines(const_iterator first, const_iterator last);
    Lines(const Lines& other) = default;
    Lines(Lines&& other) noexcept;
    Lines& operator=(const Lines& other) = default;
    Lines& operator=(Lines&& other) noexcept;
    ~Lines() = default;

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    // The bytes of all lines, without line ends.
    std::size_t byteCount() const noexcept { return m_byteCount; }

    // Const, so that an assignment to a line does not compile instead of
    // silently changing a copy.
    const std::string_view operator[](std::size_t i) const noexcept {
        if (m_pieces.size() == 1)
            return m_pieces.front().chunk->line(m_pieces.front().first + i);
        const std::size_t p = pieceOf(i);
        const Piece& piece = m_pieces[p];
        return piece.chunk->line(piece.first + (i - m_pieceStarts[p]));
    }
    const std::string_view at(std::size_t i) const;
    const std::string_view front() const noexcept { return (*this)[0]; }
    const std::string_view back() const noexcept { return (*this)[size() - 1]; }

    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size()}; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    void push_back(std::string_view line);
    void emplace_back(std::string_view line) { push_back(line); }
    void pop_back() noexcept;
    // Empties the list and gives its memory back.
    void clear() noexcept;
    // Room for lines appended by push_back.
    void reserve(std::size_t lineCount, std::size_t byteCount);
    void shrink_to_fit();

    // Puts lines before line at (at == size() appends).
    void insert(std::size_t at, const Lines& lines);
    // Overwrites lines at .. at + lines.size() - 1, which must exist.
    void replace(std::size_t at, const Lines& lines);
    // Overwrites line i, which must exist.
    void set(std::size_t i, std::string_view line);
    // Cuts the list to count lines or fills it up with copies of line.
    void resize(std::size_t count, std::string_view line = {});
    // Removes count lines from at on, which must exist.
    void erase(std::size_t at, std::size_t count);
    // The vector forms of the same, for code written against one.
    const_iterator insert(const_iterator pos, const_iterator first, const_iterator last);
    const_iterator erase(const_iterator first, const_iterator last);

    // Empties the list and gives a buffer for capacity raw bytes, to be
    // filled by the caller and then split by splitInPlace. The buffer is not
    // cleared first.
    char* rawBuffer(std::size_t capacity);
    // May be called while the raw buffer fills, with the number of bytes in
    // it so far: indexes what it can of them while they are still in the
    // cache, so that splitInPlace has less left to do.
    void indexAhead(std::size_t available);
    // Indexes the first size bytes (at most the capacity asked for) of the
    // raw buffer as lines, as described above. The bytes stay where they are.
    void splitInPlace(std::size_t size);

    std::vector<std::string> toVector() const;

    // The index of the first line that holds a CR, LF or NUL, or size() when
    // none does. Lines are looked at when they are set, so this is quick.
    std::size_t firstLineWithBreak() const noexcept;
    // Whether both lists read their line i from the same bytes in memory,
    // as an unchanged copy does.
    bool sharesLine(const Lines& other, std::size_t i) const noexcept;

    // The list as a file holds it: every line followed by CR LF.
    std::size_t savedSize() const noexcept { return m_byteCount + 2 * m_size; }
    // Hands the saved text to write as a run of byte spans, in order, and
    // stops as soon as write returns false; returns whether every span was
    // taken. This is the one way the text of a list reaches a file. Lines as
    // they were loaded with CR LF are handed straight from the loaded bytes,
    // in one span per unchanged region; only the rest is joined:
    //   Lines{"a", ""}.forEachSavedChunk(w);   // w sees "a\r\n\r\n", in pieces
    bool forEachSavedChunk(const std::function<bool(std::string_view)>& write) const;

    friend bool operator==(const Lines& a, const Lines& b) noexcept;
    friend bool operator==(const Lines& a, const std::vector<std::string>& b) noexcept;

private:
    struct Piece {
        std::shared_ptr<detail::LineChunk> chunk;
        std::size_t first = 0; // line of the chunk
        std::size_t count = 0;
    };

    std::size_t pieceOf(std::size_t i) const noexcept;
    // Makes line i begin a piece and returns that piece's index (the number
    // of pieces when i == size()).
    std::size_t cutAt(std::size_t i);
    void renumber();
    detail::LineChunk& appendableTail(std::size_t lineCount, std::size_t bytes);
    void checkGrowth(std::size_t addedBytes, std::size_t addedLines) const;
    void insertPieces(std::size_t at, const std::vector<Piece>& pieces, std::size_t lineCount,
                      std::size_t byteCount);

    std::vector<Piece> m_pieces;
    std::vector<std::size_t> m_pieceStarts; // the first line of each piece
    std::size_t m_size = 0;
    std::size_t m_byteCount = 0;
    // Between rawBuffer and splitInPlace: the buffer and how far indexAhead
    // got in it.
    std::shared_ptr<detail::LineChunk> m_raw;
    std::size_t m_rawScanned = 0;
    std::uint64_t m_rawCarry = 0;
    std::size_t m_rawLineEndBytes = 0;
    bool m_rawStopped = false;
};

// Prints the lines quoted, bytes outside printable ASCII as \xNN, so that a
// failed comparison in a test shows what differs.
void PrintTo(const Lines& lines, std::ostream* out);

} // namespace velmar
