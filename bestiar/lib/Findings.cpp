// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Findings.h"

#include "bestiar/lib/ByteMasks.h"
#include "bestiar/lib/Formats.h"
#include "bestiar/lib/Parts.h"
#include "bestiar/lib/Unicode.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "bestiary/Vitality.h"
#include "combat/CombatSlot.h"
#include "core/Errors.h"
#include "core/IntText.h"
#include "core/Parallel.h"
#include "core/SpinValue.h"
#include "core/TextLimits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// The survey of a whole text: the vectorised pass over its whole blocks, then
// the rest byte by byte.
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
std::size_t CheckBytes(std::string_view raw, std::vector<Finding>& out) {
    const ByteSurvey survey = ByteSurveyor().finish(raw);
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

// The lines of a record that the checks read.
struct RecordLines {
    std::string_view name;
    std::string_view vitality;
    std::string_view resilience;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a vitality line is written as the editor writes values in its
// ranges: one to four digits of dice without a leading zero, then "+" and a
// bonus digit up to 7 or "-" and one from 1 to 7. Such a line reads, gives
// a life (8 times the dice plus the bonus is at least 1) and reads back the
// same, so it has no finding; most lines are such.
bool IsEditorVitality(std::string_view text) {
    const std::size_t n = text.size();
    if (n < 3 || n > 6 || text[0] < '1' || text[0] > '9')
        return false;
    for (std::size_t i = 1; i + 2 < n; ++i)
        if (!IsDigit(text[i]))
            return false;
    const char sign = text[n - 2];
    const char bonus = text[n - 1];
    return (sign == '+' && bonus >= '0' && bonus <= '7') ||
           (sign == '-' && bonus >= '1' && bonus <= '7');
}

// The resilience line as the tracker reads it; one or two digits, the common
// case, are read without the general reader.
std::optional<std::int32_t> ReadResilience(std::string_view text) {
    if (text.size() == 1 && IsDigit(text[0]))
        return text[0] - '0';
    if (text.size() == 2 && IsDigit(text[0]) && IsDigit(text[1]))
        return 10 * (text[0] - '0') + (text[1] - '0');
    return TryStrToInt(text);
}

// vitalityLine is the line's number, from 1.
void CheckVitality(std::string_view vitality, std::size_t vitalityLine, std::vector<Finding>& out) {
    if (IsEditorVitality(vitality))
        return;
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
}

// first is the record's first line, from 0.
void CheckRecord(const RecordLines& record, std::size_t first, std::vector<Finding>& out) {
    const std::string_view name = record.name;
    if (name.empty())
        out.push_back({first + 1, "empty-name", "bytost nemá jméno"});
    CheckVitality(record.vitality, first + VitalityLine + 1, out);

    const std::string_view resilience = record.resilience;
    const std::size_t resilienceLine = first + ResilienceLine + 1;
    if (const auto value = ReadResilience(resilience); !value) {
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

std::size_t NameLine(std::size_t record) {
    return record * CreatureRecordLines + 1;
}

Finding DuplicateName(std::string_view name, std::size_t firstRecord, std::size_t record) {
    return {NameLine(record), "duplicate-name",
            "jméno " + Quoted(name) + " už má bytost na řádku " +
                std::to_string(NameLine(firstRecord)) +
                "; v nabídce bytostí půjde vybrat jen ta poslední"};
}

// names holds the name line of every whole record, in order.
void CheckNames(const std::vector<std::string_view>& names, std::vector<Finding>& out) {
    const std::size_t records = names.size();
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
            out.push_back({NameLine(r), "order",
                           "bytost " + Quoted(after) + " patří před " + Quoted(before) +
                               " z řádku " + std::to_string(NameLine(r - 1)) +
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
            out.push_back(DuplicateName(names[r], first, r));
        return;
    }
    std::unordered_map<std::string_view, std::size_t> firstOf;
    firstOf.reserve(records);
    for (std::size_t r = 0; r < records; ++r) {
        const auto [it, inserted] = firstOf.emplace(names[r], r);
        if (!inserted)
            out.push_back(DuplicateName(names[r], it->second, r));
    }
}

// The finding of a list of lineCount lines when that is no whole number of
// records; firstLine is the first line (a single one may be the placeholder).
void CheckLineCount(std::size_t lineCount, std::string_view firstLine, std::vector<Finding>& out) {
    // Only a single line may be the placeholder, as the editor tells.
    const bool damaged =
        lineCount == 1 ? IsDamagedContent(Lines{firstLine}) : lineCount % CreatureRecordLines != 0;
    if (!damaged)
        return;
    const std::size_t whole = lineCount / CreatureRecordLines * CreatureRecordLines;
    out.push_back({whole + 1, "line-count",
                   "soubor má " + LineCountText(lineCount) +
                       ", to není 0, 1 ani násobek 16; poslední bytost je neúplná "
                       "a editor do souboru nezapíše"});
}

// line is the line's index, from 0.
Finding LongLine(std::size_t line, std::size_t size) {
    return {line + 1, "line-length",
            "řádek má " + std::to_string(size) + " bajtů, víc než " +
                std::to_string(DisplayLineLimit) + "; okna ho ukážou zkrácený"};
}

void CheckContent(const Lines& lines, std::size_t longestLineBound, std::vector<Finding>& out) {
    CheckLineCount(lines.size(), lines.empty() ? std::string_view() : lines.front(), out);
    // Lines are measured one by one only where the bytes leave room for a
    // long one.
    const bool mayBeLong = longestLineBound > DisplayLineLimit;
    for (std::size_t i = 0; mayBeLong && i < lines.size(); ++i)
        if (lines[i].size() > DisplayLineLimit)
            out.push_back(LongLine(i, lines[i].size()));
    // One pass over the records; the names are kept for the checks between
    // records, so that no line is looked up twice.
    std::vector<std::string_view> names;
    names.reserve(lines.size() / CreatureRecordLines);
    for (std::size_t first = 0; first + CreatureRecordLines <= lines.size();
         first += CreatureRecordLines) {
        CheckRecord({lines[first], lines[first + VitalityLine], lines[first + ResilienceLine]},
                    first, out);
        names.push_back(lines[first]);
    }
    CheckNames(names, out);
}

void SortByLine(std::vector<Finding>& out) {
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// Clean bytes, in parts.
//
// Bytes whose every line ends in CR LF and that hold no byte needing a look
// are checked straight from the bytes, without a line index, in parts that
// the cores take at once. A part is a run of whole 64-byte blocks (the last
// one takes the rest). The first pass surveys each part on its own and
// counts its LFs; the pairs of bytes across the parts' ends are judged after
// it. The second pass knows from those counts the number of the first line
// ending in each part: a part checks the records whose first line starts
// right after one of its LFs (the first record belongs to the first part),
// reading on past its end to finish the last of them, and measures their
// lines; the lines after the last whole record belong to the part of that
// partial record. Each part keeps its own findings and names; they are joined
// in the order of the parts, so that the findings come in the very order the
// checks of a line index give.

// The LFs of the block of bytes at block (the last one may be shorter), one
// bit each.
std::uint64_t LfMask(std::string_view bytes, std::size_t block) {
    const char* const p = bytes.data() + block;
    std::uint64_t lfs = 0;
#if defined(__SSE2__)
    if (block + 64 <= bytes.size()) {
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            lfs |= std::uint64_t{static_cast<std::uint32_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))))}
                   << (16 * k);
        }
        return lfs;
    }
#endif
    for (std::size_t k = 0; k < 64 && block + k < bytes.size(); ++k)
        lfs |= std::uint64_t{p[k] == '\n'} << k;
    return lfs;
}

// What the second pass finds in a part.
struct PartFindings {
    std::vector<Finding> longLines;
    std::vector<Finding> records;
    std::size_t firstRecord = 0; // the first of the records it checked
    std::vector<std::string_view> names;
    // The first of its records whose name sorts before the one before it.
    std::size_t disorder = std::string_view::npos;
    // Of a sorted part: its adjacent equal names, each with the first record
    // of its run of equal names, and the run of the last record so far.
    std::vector<std::pair<std::size_t, std::size_t>> adjacentEqual;
    std::size_t runStart = 0;

    // A record whose lines start at start and end at the LFs ends (the CR
    // of each line end right before its LF); first is its first line.
    void checkRecord(const char* p, std::size_t start, const std::uint32_t* ends,
                     std::size_t first) {
        // Line k > 0 is ends[k] - ends[k - 1] - 2 bytes long; the widest
        // gap is found without a branch a line.
        std::uint32_t widest = 0;
        for (std::size_t k = 1; k < CreatureRecordLines; ++k)
            widest = std::max(widest, ends[k] - ends[k - 1]);
        if (ends[0] - 1 - start > DisplayLineLimit || widest > DisplayLineLimit + 2)
            checkLengths(start, ends, CreatureRecordLines, first);
        const auto line = [&](std::size_t k) {
            const std::size_t from = k == 0 ? start : ends[k - 1] + 1;
            return std::string_view(p + from, ends[k] - 1 - from);
        };
        const RecordLines record{line(0), line(VitalityLine), line(ResilienceLine)};
        CheckRecord(record, first, records);
        const std::size_t r = first / CreatureRecordLines;
        if (names.empty()) {
            firstRecord = r;
            runStart = r;
        } else if (disorder == std::string_view::npos) {
            const int order = CompareCreatureNames(names.back(), record.name);
            if (order > 0)
                disorder = r;
            else if (order == 0)
                adjacentEqual.emplace_back(runStart, r);
            else
                runStart = r;
        }
        names.push_back(record.name);
    }

    void checkLengths(std::size_t start, const std::uint32_t* ends, std::size_t count,
                      std::size_t first) {
        for (std::size_t k = 0; k < count; ++k) {
            if (ends[k] - 1 - start > DisplayLineLimit)
                longLines.push_back(LongLine(first + k, ends[k] - 1 - start));
            start = ends[k] + 1;
        }
    }
};

// Writes where the LFs of a block at base lie to out, which has room for 16
// more than there are, and returns their count. The first sixteen are
// written without a branch, as most blocks have fewer.
std::size_t FlattenLfs(std::uint64_t lfs, std::size_t base, std::uint32_t* out) {
    const std::size_t count = BitCount(lfs);
    const auto at = static_cast<std::uint32_t>(base);
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = at + static_cast<std::uint32_t>(std::countr_zero(lfs));
        lfs &= lfs - 1;
    }
    for (std::size_t i = 16; lfs != 0; ++i) {
        out[i] = at + static_cast<std::uint32_t>(std::countr_zero(lfs));
        lfs &= lfs - 1;
    }
    return count;
}

// Where the first record of the part [begin, end) starts: after the first
// LF in it that ends the last line of a record; npos when none does. line
// is the number of the line that ends at the first LF, and becomes that of
// the record's first line.
std::size_t FirstRecordStart(std::string_view bytes, std::size_t begin, std::size_t end,
                             std::size_t& line) {
    for (std::size_t block = begin; block < end; block += 64) {
        for (std::uint64_t lfs = LfMask(bytes, block); lfs != 0; lfs &= lfs - 1) {
            const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(lfs));
            if (at >= end)
                return std::string_view::npos;
            if (line++ % CreatureRecordLines == CreatureRecordLines - 1)
                return at + 1;
        }
    }
    return std::string_view::npos;
}

// Checks the part [begin, end) of clean bytes; line is the number of LFs
// before it.
void CheckCleanPart(std::string_view bytes, std::size_t begin, std::size_t end, std::size_t line,
                    PartFindings& out) {
    const char* const p = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t start = begin == 0 ? 0 : FirstRecordStart(bytes, begin, end, line);
    if (start == std::string_view::npos)
        return;
    out.names.reserve((end - begin) / 64 + 1);
    // The LFs are gathered a batch of blocks at a time and taken sixteen, a
    // record's, at a time; fewer than sixteen wait for the next batch.
    constexpr std::size_t BatchBlocks = 32;
    std::uint32_t ends[CreatureRecordLines + 64 * BatchBlocks + 16];
    std::size_t have = 0;
    std::size_t block = start / 64 * 64;
    std::uint64_t below = (std::uint64_t{1} << (start % 64)) - 1;
    while (block < size) {
        const std::size_t batchEnd = std::min(size, block + 64 * BatchBlocks);
        for (; block < batchEnd; block += 64, below = 0) {
            have += FlattenLfs(LfMask(bytes, block) & ~below, block, ends + have);
        }
        std::size_t taken = 0;
        for (; have - taken >= CreatureRecordLines; taken += CreatureRecordLines) {
            const std::uint32_t* const record = ends + taken;
            out.checkRecord(p, start, record, line);
            line += CreatureRecordLines;
            start = record[CreatureRecordLines - 1] + std::size_t{1};
            // The next record is the next part's when this LF lies there.
            if (start > end)
                return;
        }
        std::copy(ends + taken, ends + have, ends);
        have -= taken;
    }
    // The lines of a last, partial record.
    out.checkLengths(start, ends, have, line);
}

// Checks clean bytes whose parts the first pass surveyed.
std::vector<Finding> CheckCleanParts(std::string_view bytes, const std::vector<std::size_t>& bounds,
                                     const std::vector<PartSurvey>& surveys) {
    const std::size_t parts = surveys.size();
    std::vector<std::size_t> linesBefore(parts);
    std::size_t lineCount = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        linesBefore[k] = lineCount;
        lineCount += surveys[k].lfCount;
    }
    std::vector<PartFindings> found(parts);
    RunInParallel(parts, [&](std::size_t k) {
        CheckCleanPart(bytes, bounds[k], bounds[k + 1], linesBefore[k], found[k]);
    });

    std::vector<Finding> out;
    // A single line is the whole text but its CR LF.
    CheckLineCount(lineCount,
                   lineCount == 1 ? bytes.substr(0, bytes.size() - 2) : std::string_view(), out);
    for (const PartFindings& f : found)
        out.insert(out.end(), f.longLines.begin(), f.longLines.end());
    for (const PartFindings& f : found)
        out.insert(out.end(), f.records.begin(), f.records.end());

    // The parts' names, joined as one pass over all records would see them.
    bool sorted = true;
    std::vector<Finding> duplicates;
    std::size_t runStart = 0;
    std::string_view lastName;
    for (const PartFindings& f : found) {
        if (f.names.empty())
            continue;
        const std::size_t r = f.firstRecord;
        if (r > 0) {
            const int order = CompareCreatureNames(lastName, f.names.front());
            if (order > 0) {
                sorted = false;
                break;
            }
            if (order == 0)
                duplicates.push_back(DuplicateName(f.names.front(), runStart, r));
            else
                runStart = r;
        }
        if (f.disorder != std::string_view::npos) {
            sorted = false;
            break;
        }
        for (const auto& [first, equal] : f.adjacentEqual)
            duplicates.push_back(
                DuplicateName(f.names[equal - r], first == r ? runStart : first, equal));
        if (f.runStart != r)
            runStart = f.runStart;
        lastName = f.names.back();
    }
    if (sorted) {
        out.insert(out.end(), duplicates.begin(), duplicates.end());
    } else {
        std::vector<std::string_view> names;
        names.reserve(lineCount / CreatureRecordLines);
        for (const PartFindings& f : found)
            names.insert(names.end(), f.names.begin(), f.names.end());
        CheckNames(names, out);
    }
    SortByLine(out);
    return out;
}

// Checks bytes whose parts are surveyed; indexLines gives their lines when
// they are not clean.
template <typename IndexLines>
std::vector<Finding> CheckSurveyed(std::string_view raw, const std::vector<std::size_t>& bounds,
                                   const std::vector<PartSurvey>& surveys, IndexLines indexLines) {
    // The check of clean bytes keeps places in 32 bits, as a list does.
    if (raw.size() <= Lines::MaxByteCount && AllClean(raw.data(), bounds, surveys))
        return CheckCleanParts(raw, bounds, surveys);
    std::vector<Finding> out;
    CheckBytesInDetail(raw, out);
    CheckContent(indexLines(), std::string_view::npos, out);
    SortByLine(out);
    return out;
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
    const std::vector<std::size_t> bounds = PartBounds(raw.size());
    return CheckSurveyed(raw, bounds, SurveyParts(raw.data(), bounds),
                         [&] { return SplitLines(raw); });
}

std::vector<Finding> CheckBestiaryFile(const std::string& fileName) {
    SurveyedFile file = ReadSurveyed(fileName);
    return CheckSurveyed(file.view(), file.bounds, file.surveys, [&] { return file.index(); });
}

} // namespace velmar::bestiar
