// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Findings.h"

#include "bestiar/lib/Formats.h"
#include "bestiar/lib/Unicode.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "bestiary/Vitality.h"
#include "combat/CombatSlot.h"
#include "core/Errors.h"
#include "core/IntText.h"
#include "core/SpinValue.h"
#include "core/TextLimits.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmar::bestiar {
namespace {

constexpr std::size_t VitalityLine = 2;
constexpr std::size_t ResilienceLine = 5;

std::string Hex2(unsigned byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

std::string Times(std::size_t count) {
    return count == 1 ? std::string() : " (" + std::to_string(count) + "×)";
}

// Bytes that need a look: CR, LF, NUL and the undefined ones.
struct SpecialBytes {
    std::array<bool, 256> special{};
    SpecialBytes() {
        special['\r'] = special['\n'] = special[0] = true;
        for (unsigned b = 0x80; b < 256; ++b)
            special[b] = IsUndefinedCp1250Byte(static_cast<unsigned char>(b));
    }
};

struct Seen {
    std::size_t first = 0;
    std::size_t count = 0;
    void add(std::size_t line) {
        if (count++ == 0)
            first = line;
    }
};

void CheckBytesInDetail(std::string_view raw, std::vector<Finding>& out) {
    static const SpecialBytes table;
    const std::size_t nul = raw.find('\0');
    const std::size_t end = nul == std::string_view::npos ? raw.size() : nul;
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());

    Seen lf, cr, lfcr;
    std::array<Seen, 256> undefined{};
    std::size_t line = 1;
    std::size_t i = 0;
    bool lastEnded = true; // the text so far ends with a line end
    while (i < end) {
        const std::size_t start = i;
        while (i < end && !table.special[p[i]])
            ++i;
        if (i > start)
            lastEnded = false;
        if (i >= end)
            break;
        const unsigned char c = p[i];
        if (c == '\r') {
            if (i + 1 < end && p[i + 1] == '\n') {
                i += 2;
            } else {
                cr.add(line);
                ++i;
            }
            ++line;
            lastEnded = true;
        } else if (c == '\n') {
            if (i + 1 < end && p[i + 1] == '\r' && !(i + 2 < end && p[i + 2] == '\n')) {
                lfcr.add(line);
                i += 2;
                line += 2;
            } else {
                lf.add(line);
                ++i;
                ++line;
            }
            lastEnded = true;
        } else {
            undefined[c].add(line);
            ++i;
            lastEnded = false;
        }
    }
    if (lf.count)
        out.push_back(
            {lf.first, "line-end-lf",
             "konec řádku LF bez CR" + Times(lf.count) + "; bestiář má končit řádky CR LF"});
    if (cr.count)
        out.push_back(
            {cr.first, "line-end-cr",
             "samotné CR jako konec řádku" + Times(cr.count) + "; bestiář má končit řádky CR LF"});
    if (lfcr.count)
        out.push_back({lfcr.first, "line-end-lfcr",
                       "konec řádku LF CR" + Times(lfcr.count) +
                           ", čte se jako dva konce řádku s prázdným řádkem mezi nimi"});
    if (end > 0 && !lastEnded && nul == std::string_view::npos)
        out.push_back({line, "line-end-missing", "poslední řádek nemá konec řádku CR LF"});
    if (nul != std::string_view::npos)
        out.push_back({line, "nul",
                       "bajt NUL: Velmar soubor čte jen po něj, " +
                           std::to_string(raw.size() - nul) + " bajtů od něj dál nevidí"});
    for (unsigned b = 0x80; b < 256; ++b)
        if (undefined[b].count)
            out.push_back({undefined[b].first, "undefined-byte",
                           "bajt " + Hex2(b) + " nemá v kódové stránce 1250 žádný znak" +
                               Times(undefined[b].count)});
}

// What one quick pass over the bytes tells: whether every line ends with
// CR LF and no byte needs a closer look (only then can the detailed scan be
// left out), and a length that no line of clean bytes exceeds.
struct ByteSurvey {
    bool clean = false;
    std::size_t longestLineBound = std::string_view::npos;
};

#if defined(__SSE2__)
// Per block of 64 bytes, a bit for each byte: CR, LF, and the bytes that are
// never clean (NUL and the undefined ones).
struct BlockMasks {
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t odd;
};

constexpr unsigned char OddBytes[] = {0, 0x81, 0x83, 0x88, 0x90, 0x98};

__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i a, __m256i b, char c) {
    const __m256i v = _mm256_set1_epi8(c);
    const auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, v)));
    const auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, v)));
    return lo | (std::uint64_t{hi} << 32);
}

__attribute__((target("avx2"))) inline BlockMasks MasksAvx2(const char* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    std::uint64_t odd = 0;
    for (const unsigned char c : OddBytes)
        odd |= Mask64(a, b, static_cast<char>(c));
    return {Mask64(a, b, '\r'), Mask64(a, b, '\n'), odd};
}

inline BlockMasks MasksSse2(const char* p) {
    BlockMasks m{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto bits = [&](char c) {
            return std::uint64_t{static_cast<std::uint32_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))))}
                   << (16 * k);
        };
        m.cr |= bits('\r');
        m.lf |= bits('\n');
        for (const unsigned char c : OddBytes)
            m.odd |= bits(static_cast<char>(c));
    }
    return m;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The survey can follow a buffer while it fills: advance takes the blocks
// that the bytes so far complete, finish the rest.
class ByteSurveyor {
public:
    void advance(const char* bytes, std::size_t available) {
#if defined(__SSE2__)
        if (HasAvx2())
            advanceAvx2(bytes, available);
        else
            advanceWith(bytes, available, MasksSse2);
#else
        (void)bytes;
        (void)available;
#endif
    }

    ByteSurvey finish(std::string_view raw) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
        const std::size_t n = raw.size();
        static const SpecialBytes table;
        // Every CR must have an LF after it and every LF a CR before it.
        const auto byteIsClean = [&](std::size_t i) {
            const unsigned char c = p[i];
            if (c == '\r')
                return i + 1 < n && p[i + 1] == '\n';
            if (c == '\n')
                return i > 0 && p[i - 1] == '\r';
            return !table.special[c];
        };
        advance(raw.data(), n);
        if (m_bad)
            return {};
        // A CR that ended the last block wants the LF after it.
        if (m_crCarry != 0 && (m_next >= n || p[m_next] != '\n'))
            return {};
        for (std::size_t i = m_next; i < n; ++i)
            if (!byteIsClean(i))
                return {};
        if (n != 0 && !(n >= 2 && p[n - 2] == '\r' && p[n - 1] == '\n'))
            return {};
        // A line of L bytes leaves at least (L + 1) / 64 - 2 whole blocks of
        // the vectorised pass without an LF. Without that pass nothing
        // bounds the lines.
        if (!m_vectorised)
            return {true, std::string_view::npos};
        return {true, 64 * (std::max(m_longestQuiet, m_quiet) + 4)};
    }

private:
#if defined(__SSE2__)
    // The whole pass compiled for AVX2, the masks inlined into it.
    __attribute__((target("avx2"), flatten)) void advanceAvx2(const char* p,
                                                              std::size_t available) {
        advanceWith(p, available, [](const char* block) { return MasksAvx2(block); });
    }
#endif

    template <typename Masks> void advanceWith(const char* p, std::size_t available, Masks masks) {
        std::size_t i = m_next;
        std::uint64_t bad = 0;
        std::uint64_t carry = m_crCarry;
        for (; i + 64 <= available; i += 64) {
            const BlockMasks m = masks(p + i);
            // Clean bytes have an LF right after every CR and nowhere else.
            bad |= m.odd | (m.lf ^ ((m.cr << 1) | carry));
            carry = m.cr >> 63;
            if (m.lf == 0) {
                ++m_quiet;
            } else {
                m_longestQuiet = std::max(m_longestQuiet, m_quiet);
                m_quiet = 0;
            }
        }
        m_next = i;
        m_crCarry = carry;
        m_bad = m_bad || bad != 0;
        m_vectorised = true;
    }

    std::size_t m_next = 0;      // the first byte of the next block
    std::uint64_t m_crCarry = 0; // 1 when the last block ended with a CR
    bool m_bad = false;
    bool m_vectorised = false;
    std::size_t m_quiet = 0; // blocks without an LF since the last one with
    std::size_t m_longestQuiet = 0;
};

// Returns a length that no line exceeds, npos when nothing is known.
std::size_t CheckBytes(std::string_view raw, std::vector<Finding>& out,
                       ByteSurveyor surveyor = {}) {
    const ByteSurvey survey = surveyor.finish(raw);
    if (!survey.clean)
        CheckBytesInDetail(raw, out);
    return survey.clean ? survey.longestLineBound : std::string_view::npos;
}

// Equality of short texts without a call to memcmp.
bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void CheckRecord(const Lines& lines, std::size_t first, std::vector<Finding>& out) {
    const std::string_view name = lines[first];
    if (name.empty())
        out.push_back({first + 1, "empty-name", "bytost nemá jméno"});

    const std::string_view vitality = lines[first + VitalityLine];
    const std::size_t vitalityLine = first + VitalityLine + 1;
    try {
        const Vitality v = ParseVitality(vitality);
        if (!VitalityCanGiveLife(v.dice, v.bonus)) {
            out.push_back({vitalityLine, "vitality-lifeless",
                           "životaschopnost " + Quoted(vitality) +
                               " nedá bytosti nikdy ani jeden život; souboj ji odmítne"});
        } else if (char text[VitalityTextCapacity];
                   !(v.dice >= 1 && v.dice <= 10000 && v.bonus >= -7 && v.bonus <= 7 &&
                     SameBytes(FormatVitalityInto(text, v.dice, v.bonus), vitality))) {
            // The editor reads the line into its spin fields and writes back
            // what they hold. A line it wrote itself from values in its
            // ranges reads back the same, so only others need the scan.
            SpinValue dice(1, 10000, 1);
            SpinValue bonus(-7, 7, 0);
            ScanVitalityInto(vitality, dice, bonus);
            const Bytes shown = FormatVitality(dice.value(), bonus.value());
            if (shown != vitality)
                out.push_back({vitalityLine, "vitality-editor",
                               "životaschopnost " + Quoted(vitality) + " ukáže editor jako " +
                                   Quoted(shown) + " a tak ji i uloží"});
        }
    } catch (const ConvertError&) {
        out.push_back({vitalityLine, "vitality",
                       "životaschopnost " + Quoted(vitality) +
                           " nelze přečíst (má být počet kostek, znaménko a číslice bonusu, "
                           "třeba 3+1); souboj i editor ji odmítnou"});
    }

    const std::string_view resilience = lines[first + ResilienceLine];
    const std::size_t resilienceLine = first + ResilienceLine + 1;
    if (const auto value = TryStrToInt(resilience); !value) {
        out.push_back(
            {resilienceLine, "resilience",
             "odolnost " + Quoted(resilience) + " není celé číslo; souboj i editor ji odmítnou"});
    } else if (*value < MinResilience || *value > MaxResilience) {
        out.push_back({resilienceLine, "resilience-range",
                       "odolnost " + std::to_string(*value) + " leží mimo " +
                           std::to_string(MinResilience) + " až " + std::to_string(MaxResilience) +
                           "; souboj pro ni nemá práh zranění a editor ji změní"});
    }
}

// names holds the name line of every whole record, in order.
void CheckNames(const std::vector<std::string_view>& names, std::vector<Finding>& out) {
    const std::size_t records = names.size();
    const auto nameLine = [](std::size_t r) { return r * CreatureRecordLines + 1; };
    const auto duplicate = [&](std::size_t firstRecord, std::size_t r) {
        out.push_back({nameLine(r), "duplicate-name",
                       "jméno " + Quoted(names[r]) + " už má bytost na řádku " +
                           std::to_string(nameLine(firstRecord)) +
                           "; v nabídce bytostí půjde vybrat jen ta poslední"});
    };
    // One comparison a pair finds the first pair out of order and, while the
    // file is sorted, the equal names, which then stand next to each other.
    bool sorted = true;
    std::vector<std::pair<std::size_t, std::size_t>> adjacentEqual;
    std::size_t runStart = 0;
    for (std::size_t r = 1; r < records; ++r) {
        const std::string_view before = names[r - 1];
        const std::string_view after = names[r];
        const int order = CompareCreatureNames(before, after);
        if (order > 0) {
            out.push_back({nameLine(r), "order",
                           "bytost " + Quoted(after) + " patří před " + Quoted(before) +
                               " z řádku " + std::to_string(nameLine(r - 1)) +
                               "; editor řadí jména podle bajtů"});
            sorted = false;
            break;
        }
        if (order == 0)
            adjacentEqual.emplace_back(runStart, r);
        else
            runStart = r;
    }
    if (sorted) {
        for (const auto& [first, r] : adjacentEqual)
            duplicate(first, r);
        return;
    }
    std::unordered_map<std::string_view, std::size_t> firstOf;
    firstOf.reserve(records);
    for (std::size_t r = 0; r < records; ++r) {
        const auto [it, inserted] = firstOf.emplace(names[r], r);
        if (!inserted)
            duplicate(it->second, r);
    }
}

void CheckContent(const Lines& lines, std::size_t longestLineBound, std::vector<Finding>& out) {
    if (IsDamagedContent(lines)) {
        const std::size_t whole = lines.size() / CreatureRecordLines * CreatureRecordLines;
        out.push_back({whole + 1, "line-count",
                       "soubor má " + LineCountText(lines.size()) +
                           ", to není 0, 1 ani násobek 16; poslední bytost je neúplná "
                           "a editor do souboru nezapíše"});
    }
    // Lines are measured one by one only where the bytes leave room for a
    // long one.
    const bool mayBeLong = longestLineBound > DisplayLineLimit;
    for (std::size_t i = 0; mayBeLong && i < lines.size(); ++i) {
        const std::size_t size = lines[i].size();
        if (size > DisplayLineLimit)
            out.push_back({i + 1, "line-length",
                           "řádek má " + std::to_string(size) + " bajtů, víc než " +
                               std::to_string(DisplayLineLimit) + "; okna ho ukážou zkrácený"});
    }
    // One pass over the records; the names are kept for the checks between
    // records, so that no line is looked up twice.
    std::vector<std::string_view> names;
    names.reserve(lines.size() / CreatureRecordLines);
    for (std::size_t first = 0; first + CreatureRecordLines <= lines.size();
         first += CreatureRecordLines) {
        CheckRecord(lines, first, out);
        names.push_back(lines[first]);
    }
    CheckNames(names, out);
}

void SortByLine(std::vector<Finding>& out) {
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

} // namespace

std::vector<Finding> CheckBestiary(std::string_view raw, const Lines& lines) {
    std::vector<Finding> out;
    const std::size_t bound = CheckBytes(raw, out);
    CheckContent(lines, bound, out);
    SortByLine(out);
    return out;
}

std::vector<Finding> CheckBestiaryBytes(std::string_view raw) {
    return CheckBestiary(raw, SplitLines(raw));
}

std::vector<Finding> CheckBestiaryFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileOpenError(fileName);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxBestiaryFileSize)
        throw FileOpenError(fileName);
    const auto size = static_cast<std::size_t>(st.st_size);
    Lines lines;
    char* buffer = lines.rawBuffer(size);
    // Read in pieces that stay in the cache while the survey and the line
    // index take them.
    constexpr std::size_t Piece = 256 * 1024;
    ByteSurveyor surveyor;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, std::min(Piece, size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileOpenError(fileName);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
        surveyor.advance(buffer, got);
        lines.indexAhead(got);
    }
    std::vector<Finding> out;
    const std::size_t bound = CheckBytes(std::string_view(buffer, got), out, surveyor);
    lines.splitInPlace(got);
    CheckContent(lines, bound, out);
    SortByLine(out);
    return out;
}

} // namespace velmar::bestiar
