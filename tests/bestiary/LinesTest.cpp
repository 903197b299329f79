// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/BestiaryFile.h"
#include "bestiary/CreatureRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velmar {
namespace {

using namespace std::string_literals;

// The line-end rules have their one table in the core tests of Lines; here
// SplitLines must give what splitting in the list's own buffer gives.
TEST(Lines, SplitIsTheSplitInPlaceOfACopy) {
    // The s suffix keeps the bytes after an embedded NUL, where a plain literal would end at it.
    // The last text is 153 bytes long: 100, a CR LF, 50 and a lone CR.
    const std::string texts[] = {
        "",           "a\r\nb", "a\n\rb",
        "a\0b\r\nc"s, "\0abc"s, std::string(100, 'x') + "\r\n" + std::string(50, 'y') + "\r"};
    for (const std::string& text : texts) {
        Lines expected;
        // The buffer must be filled before splitInPlace, which is told the same byte count that
        // rawBuffer was asked for.
        std::memcpy(expected.rawBuffer(text.size()), text.data(), text.size());
        expected.splitInPlace(text.size());
        EXPECT_EQ(SplitLines(text), expected) << testing::PrintToString(text);
    }
}

TEST(Lines, JoinEndsEveryLineWithCrLf) {
    struct Case {
        Lines lines;
        std::string text;
    };
    // An empty list gives no bytes, while a list of one empty line gives one CR LF, so the two
    // stay distinct in a file.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\r\n"},
        {{" "}, " \r\n"},
        {{"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {{"\xE1\xE8", ""}, "\xE1\xE8\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinLines(c.lines), c.text);
        // The CR LF after the last line ends that line and starts no further one, or the split
        // would return one line too many.
        EXPECT_EQ(SplitLines(JoinLines(c.lines)), c.lines);
    }
}

TEST(Lines, EveryByteButTheLineBreaksSurvivesJoinAndSplit) {
    // Starts at 1 because NUL ends the text when it is split. Without CR and LF, 253 byte values
    // remain.
    Bytes all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    const Lines lines = {all, "", all};
    EXPECT_EQ(SplitLines(JoinLines(lines)), lines);
}

TEST(Lines, CreatureNamesAreTheNameLinesOfWholeRecords) {
    struct Case {
        std::size_t lineCount;
        std::vector<Bytes> names;
    };
    // A name counts only when its whole record is there. The expected L16 and L32 put the record
    // length at 16, so 31 lines still give one name and 32 give two.
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {CreatureRecordLines - 1, {}},
        {CreatureRecordLines, {"L0"}},
        {2 * CreatureRecordLines - 1, {"L0"}},
        {2 * CreatureRecordLines, {"L0", "L16"}},
        {2 * CreatureRecordLines + 1, {"L0", "L16"}},
        {3 * CreatureRecordLines, {"L0", "L16", "L32"}},
    };
    for (const Case& c : cases) {
        // Each line carries its own index, so a wrong name shows which line was taken.
        Lines lines;
        for (std::size_t i = 0; i < c.lineCount; ++i)
            lines.push_back(Bytes("L").append(std::to_string(i)));
        EXPECT_EQ(ListCreatureNames(lines), c.names) << c.lineCount << " lines";
    }
    EXPECT_TRUE(ListCreatureNames({" "}).empty()) << "a fresh file holds no creature";
}

TEST(Lines, OnlyLinesWithoutCrLfOrNulCanBeSaved) {
    struct Case {
        Lines lines;
        std::size_t badLine; // 0: savable
        std::string message;
    };
    // Line numbers count from 1, which leaves 0 free to mark a list that can be saved.
    const Case cases[] = {
        {{"a", "", " ", "\xFF"}, 0, ""},
        {{"a", "b", "c\rd"}, 3, "Line 3 holds a line break and cannot be saved"},
        {{"a\n"}, 1, "Line 1 holds a line break and cannot be saved"},
        {{"ok", "a\0b"s}, 2, "Line 2 holds a NUL byte and cannot be saved"},
    };
    for (const Case& c : cases) {
        if (c.badLine == 0) {
            EXPECT_NO_THROW(CheckLinesSavable(c.lines));
            continue;
        }
        // Caught by hand because both the line number and the text of the error are checked.
        try {
            CheckLinesSavable(c.lines);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const LineBreakError& e) {
            EXPECT_EQ(e.lineNumber(), c.badLine);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
} // namespace velmar
