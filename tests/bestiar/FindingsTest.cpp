// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Findings.h"
#include "BestiaryTestSupport.h"
#include "bestiar/lib/Parts.h"
#include "bestiary/BestiaryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velmar::bestiar {
namespace {

using test::MakeRecord;

// A record with one line replaced.
Lines Record(const Bytes& name, std::size_t line = 0, const Bytes& text = {}) {
    Lines r = MakeRecord(name);
    if (line != 0)
        r.set(line, text);
    return r;
}

using Expected = std::vector<std::pair<std::size_t, std::string>>;

Expected Codes(const std::vector<Finding>& findings) {
    Expected out;
    for (const Finding& f : findings)
        out.emplace_back(f.line, f.code);
    return out;
}

struct Case {
    const char* what;
    Bytes bytes;
    Expected expected;
};

class Findings : public testing::TestWithParam<Case> {};

TEST_P(Findings, ExactFindingsAndLines) {
    const Case& c = GetParam();
    EXPECT_EQ(Codes(CheckBestiaryBytes(c.bytes)), c.expected) << c.what;
}

const Bytes Goblin = JoinLines(MakeRecord("Goblin"));
const Bytes Orc = JoinLines(MakeRecord("Orc"));
const Bytes Troll = JoinLines(MakeRecord("Troll"));

Bytes Replace(Bytes text, const Bytes& from, const Bytes& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

Bytes LfOnly(const Bytes& crlf) {
    Bytes out;
    for (const char c : crlf)
        if (c != '\r')
            out += c;
    return out;
}

// Small parts, so that the bytes of a record lie in several.
class SmallParts {
public:
    explicit SmallParts(std::size_t bytes) { SetPartBytes(bytes); }
    ~SmallParts() { SetPartBytes(0); }
    SmallParts(const SmallParts&) = delete;
    SmallParts& operator=(const SmallParts&) = delete;
};

// The findings of one pass over a line index, which the checks of bytes in
// parts must give exactly, texts and order included.
std::vector<Finding> ByLineIndex(const Bytes& bytes) {
    return CheckBestiary(bytes, SplitLines(bytes));
}

// Cut into parts of every size from one block up, the bytes give the
// findings of the line index.
void ExpectSameInEveryCut(const Bytes& bytes, const std::string& what) {
    const std::vector<Finding> expected = ByLineIndex(bytes);
    for (std::size_t part = 64; part < bytes.size() + 64; part += 64) {
        const SmallParts parts(part);
        EXPECT_EQ(CheckBestiaryBytes(bytes), expected) << what << ", parts of " << part;
    }
}

TEST_P(Findings, SameInParts) {
    const Case& c = GetParam();
    EXPECT_EQ(Codes(ByLineIndex(c.bytes)), c.expected) << c.what;
    for (const std::size_t part : {64u, 128u, 192u, 320u}) {
        const SmallParts parts(part);
        EXPECT_EQ(CheckBestiaryBytes(c.bytes), ByLineIndex(c.bytes))
            << c.what << ", parts of " << part;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bestiar, Findings,
    testing::Values(
        Case{"empty file", "", {}}, Case{"fresh file", " \r\n", {}},
        Case{"sorted records", Goblin + Orc + Troll, {}},
        Case{"a line too few", Goblin + Orc.substr(0, Orc.size() - 10), {{17, "line-count"}}},
        Case{"a blank line alone", "\r\n", {{1, "line-count"}}},
        Case{"LF alone, counted once", LfOnly(Goblin) + Orc, {{1, "line-end-lf"}}},
        Case{"lone CR", Replace(Goblin, "3+2\r\n", "3+2\r"), {{3, "line-end-cr"}}},
        Case{"LF CR reads as two line ends",
             Replace(Goblin, "\r\n\r\n3+2", "\n\r3+2"),
             {{1, "line-end-lfcr"}}},
        Case{"no line end at the end",
             Goblin.substr(0, Goblin.size() - 2),
             {{16, "line-end-missing"}}},
        Case{"NUL cuts the file",
             Goblin + Bytes("Or\0c", 4) + Orc.substr(3),
             {{17, "nul"}, {17, "line-count"}}},
        Case{"undefined bytes, one finding a value",
             Replace(Replace(Goblin, "kousnuti", "k\x81s\x98"), "B\r\n", "\x81\r\n"),
             {{7, "undefined-byte"}, {16, "undefined-byte"}}},
        Case{"empty name", JoinLines(Record("")) + Orc, {{1, "empty-name"}}},
        Case{"vitality the tracker cannot read",
             JoinLines(Record("Orc", 2, "3x1")),
             {{3, "vitality"}}},
        Case{"vitality that ends too early", JoinLines(Record("Orc", 2, "3+")), {{3, "vitality"}}},
        Case{"vitality that never gives a life",
             JoinLines(Record("Orc", 2, "0+0")),
             {{3, "vitality-lifeless"}}},
        Case{"one minus eight never lives either",
             JoinLines(Record("Orc", 2, "1-8")),
             {{3, "vitality-lifeless"}}},
        Case{"vitality the editor shows changed",
             JoinLines(Record("Orc", 2, "3+9")),
             {{3, "vitality-editor"}}},
        Case{"twenty thousand dice in the editor",
             JoinLines(Record("Orc", 2, "20000+1")),
             {{3, "vitality-editor"}}},
        Case{
            "resilience that is no number", JoinLines(Record("Orc", 5, "4 ")), {{6, "resilience"}}},
        Case{"resilience with a leading blank is read", JoinLines(Record("Orc", 5, " 4")), {}},
        Case{"resilience above 36", JoinLines(Record("Orc", 5, "37")), {{6, "resilience-range"}}},
        Case{"resilience below 0", JoinLines(Record("Orc", 5, "-1")), {{6, "resilience-range"}}},
        Case{"resilience 0 and 36 are fine",
             JoinLines(Record("A", 5, "0")) + JoinLines(Record("B", 5, "36")),
             {}},
        Case{"two records of one name", Goblin + Orc + Orc, {{33, "duplicate-name"}}},
        Case{"duplicates in an unsorted file",
             Orc + Goblin + Orc,
             {{17, "order"}, {33, "duplicate-name"}}},
        Case{"only the first pair out of order", Troll + Orc + Goblin, {{17, "order"}}},
        Case{"small letters after capitals", JoinLines(MakeRecord("orc")) + Orc, {{17, "order"}}},
        Case{"letters with diacritics last",
             JoinLines(MakeRecord("\xC8"
                                  "ert")) +
                 Orc,
             {{17, "order"}}},
        Case{"a line longer than the windows show",
             JoinLines(Record("Orc", 15, Bytes(65537, 'x'))),
             {{16, "line-length"}}},
        Case{"a line as long as they show", JoinLines(Record("Orc", 15, Bytes(65536, 'x'))), {}}),
    [](const testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

// A line just past the limit is found wherever it lies in the bytes, and one
// at the limit never is, at every offset within a block of the byte scan.
TEST(Findings, LongLinesAtEveryOffset) {
    for (const std::size_t line : {0u, 1u, 14u, 15u}) {
        for (std::size_t shift = 0; shift < 70; ++shift) {
            Lines record = Record("Orc", 3, Bytes(shift, 'y'));
            Lines atLimit = record;
            record.set(line, Bytes(65537, 'x'));
            atLimit.set(line, Bytes(65536, 'x'));
            const Expected expected = {{line + 1, "line-length"}};
            EXPECT_EQ(Codes(CheckBestiaryBytes(JoinLines(record))), expected)
                << "line " << line << " shift " << shift;
            EXPECT_EQ(Codes(CheckBestiaryBytes(JoinLines(atLimit))), Expected{})
                << "line " << line << " shift " << shift;
        }
    }
}

TEST(Findings, CountsRepeatedLineEnds) {
    const std::vector<Finding> found = CheckBestiaryBytes(LfOnly(Goblin + Orc));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "konec řádku LF bez CR (32×); bestiář má končit řádky CR LF");
}

TEST(Findings, NamesTheFirstPairOutOfOrder) {
    const std::vector<Finding> found = CheckBestiaryBytes(Troll + Orc);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text,
              "bytost „Orc“ patří před „Troll“ z řádku 1; editor řadí jména podle bajtů");
}

TEST(Findings, FileIsReadAsTheLoaderReadsIt) {
    test::TempDir dir;
    const Bytes bytes = Goblin + Orc + Orc.substr(0, 5);
    test::WriteBytes(dir.file("a.bst"), bytes);
    EXPECT_EQ(CheckBestiaryFile(dir.file("a.bst")), CheckBestiaryBytes(bytes));
    EXPECT_THROW(CheckBestiaryFile(dir.file("missing.bst")), FileOpenError);
    EXPECT_THROW(CheckBestiaryFile(dir.path()), FileOpenError);
}

// The file is read in pieces; what lies across the end of one is found as in
// the bytes at once, and a clean large file has no finding.
TEST(Findings, LargeFileReadInPiecesFindsWhatTheBytesShow) {
    test::TempDir dir;
    Bytes clean;
    for (int r = 0; clean.size() < 300000; ++r)
        clean += JoinLines(MakeRecord("Bytost " + std::to_string(100000 + r)));
    const std::string file = dir.file("big.bst");
    test::WriteBytes(file, clean);
    EXPECT_EQ(CheckBestiaryFile(file), std::vector<Finding>{});
    constexpr std::size_t Piece = 256 * 1024;
    for (const std::size_t at :
         {Piece - 17, Piece - 16, Piece - 2, Piece - 1, Piece, Piece + 1, Piece + 15, Piece + 16}) {
        for (const char odd : {'\n', '\r', '\x98', '\0'}) {
            Bytes bytes = clean;
            bytes[at] = odd;
            test::WriteBytes(file, bytes);
            EXPECT_EQ(CheckBestiaryFile(file), CheckBestiaryBytes(bytes)) << at;
        }
    }
}

// What lies across the ends of parts: names equal or out of order in
// records of two parts, a run of equal names over three, findings in
// records on both sides of an end, and the lines of a partial last record.
TEST(Findings, AcrossTheEndsOfParts) {
    const Bytes longLine(65537, 'x');
    struct Cut {
        const char* what;
        Bytes bytes;
        Expected expected;
    };
    const Cut cuts[] = {
        {"equal names", Goblin + Orc + Orc + Troll, {{33, "duplicate-name"}}},
        {"a run of equal names",
         Goblin + Orc + Orc + Orc + Troll,
         {{33, "duplicate-name"}, {49, "duplicate-name"}}},
        {"out of order, then duplicates by hash",
         Goblin + Troll + Orc + Orc + Goblin,
         {{33, "order"}, {49, "duplicate-name"}, {65, "duplicate-name"}}},
        {"out of order after equal names",
         Orc + Orc + Goblin,
         {{17, "duplicate-name"}, {33, "order"}}},
        {"findings in neighbouring records",
         JoinLines(Record("A", 2, "3x1")) + JoinLines(Record("B", 5, "37")) +
             JoinLines(Record("", 2, "0+0")),
         {{3, "vitality"},
          {22, "resilience-range"},
          {33, "empty-name"},
          {33, "order"},
          {35, "vitality-lifeless"}}},
        {"a long line in a record and in a partial one",
         JoinLines(Record("A", 7, longLine)) + "x\r\n" + longLine + "\r\n",
         {{8, "line-length"}, {17, "line-count"}, {18, "line-length"}}},
    };
    for (const Cut& c : cuts) {
        EXPECT_EQ(Codes(ByLineIndex(c.bytes)), c.expected) << c.what;
        ExpectSameInEveryCut(c.bytes, c.what);
    }
}

// A larger sorted file with its findings spread over it, cut into parts of
// a few kilobytes, read from a file as well.
TEST(Findings, FileInPartsFindsWhatTheLineIndexFinds) {
    test::TempDir dir;
    std::vector<Bytes> records;
    for (int r = 0; r < 400; ++r)
        records.push_back("Bytost " + std::to_string(100000 + r));
    records[100] = records[99];
    records[101] = records[99];
    records[250] = "Bytost 000";
    Bytes bytes;
    for (std::size_t r = 0; r < records.size(); ++r) {
        Lines record = MakeRecord(records[r]);
        if (r % 37 == 0)
            record.set(5, "x");
        if (r % 53 == 1)
            record.set(2, "3+9");
        bytes += JoinLines(record);
    }
    const std::string file = dir.file("big.bst");
    test::WriteBytes(file, bytes);
    const std::vector<Finding> expected = ByLineIndex(bytes);
    EXPECT_GT(expected.size(), 20u);
    for (const std::size_t part : {64u, 1000u, 4096u, 20000u}) {
        const SmallParts parts(part);
        EXPECT_EQ(CheckBestiaryBytes(bytes), expected) << part;
        EXPECT_EQ(CheckBestiaryFile(file), expected) << part;
    }
    // Sorted again but for a pair of equal names, the file has only that
    // finding, wherever the parts end.
    Bytes sorted;
    for (int r = 0; r < 400; ++r)
        sorted += JoinLines(MakeRecord("Bytost " + std::to_string(100000 + r - (r == 300))));
    ExpectSameInEveryCut(sorted, "sorted");
    EXPECT_EQ(Codes(CheckBestiaryBytes(sorted)), (Expected{{300 * 16 + 1, "duplicate-name"}}));
}

// A line end other than CR LF, a NUL or an undefined byte is found at
// every place, also where it ends a part or starts one.
TEST(Findings, OddBytesAtTheEndsOfParts) {
    const Bytes clean = Goblin + Orc + Troll;
    for (std::size_t at = 0; at < clean.size(); ++at) {
        for (const char odd : {'\n', '\r', '\x98', '\0'}) {
            Bytes bytes = clean;
            bytes[at] = odd;
            for (const std::size_t part : {64u, 128u}) {
                const SmallParts parts(part);
                EXPECT_EQ(CheckBestiaryBytes(bytes), ByLineIndex(bytes)) << at << " " << part;
            }
        }
    }
}

// A lone CR is found at every place in the last blocks and the rest after
// them, whatever the length of the file.
TEST(Findings, LoneCrNearTheEnd) {
    for (const Bytes& clean : {Goblin + Orc + Troll, Goblin + Orc + Troll + Troll}) {
        for (std::size_t at = clean.size() - 140; at < clean.size(); ++at) {
            if (clean[at] == '\r' || clean[at] == '\n')
                continue;
            Bytes bytes = clean;
            bytes[at] = '\r';
            const std::vector<Finding> found = CheckBestiaryBytes(bytes);
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const Finding& f) {
                return f.code == "line-end-cr";
            })) << at;
        }
    }
}

} // namespace
} // namespace velmar::bestiar
