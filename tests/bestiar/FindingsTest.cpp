// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Findings.h"
#include "BestiaryTestSupport.h"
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
