// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/CreatureRecord.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmar;

namespace {

// Records what the editor's fields receive, one entry per field.
struct Received : CreatureFieldSink {
    // Keeps the calls in the order they came, so a comparison checks the sequence as well as the
    // values. Vitality and resilience arrive as numbers; other fields carry their text, and free
    // texts also their line number.
    std::vector<std::string> log;
    void name(std::string_view text) override { log.push_back("name " + std::string(text)); }
    void vitality(std::int32_t dice, std::int32_t bonus) override {
        log.push_back("vitality " + std::to_string(dice) + " " + std::to_string(bonus));
    }
    void resilience(std::int32_t value) override {
        log.push_back("resilience " + std::to_string(value));
    }
    void text(CreatureLine line, std::string_view text) override {
        log.push_back(std::to_string(Index(line)) + " " + std::string(text));
    }
};

// Line k holds "line" and k, so a field read from the wrong line shows up by its number. Vitality
// and resilience must parse as numbers, so these two are replaced by valid values.
Lines NumberedRecord() {
    Lines record;
    for (std::size_t k = 0; k < CreatureRecordLines; ++k)
        record.push_back("line" + std::to_string(k));
    record.set(Index(CreatureLine::Vitality), "3-2");
    record.set(Index(CreatureLine::Resilience), "5");
    return record;
}

} // namespace

TEST(CreatureRecordTest, LinesAreNumberedAsInTheFile) {
    EXPECT_EQ(Index(CreatureLine::Name), 0u);
    EXPECT_EQ(Index(CreatureLine::Vitality), 2u);
    EXPECT_EQ(Index(CreatureLine::Attack), 3u);
    EXPECT_EQ(Index(CreatureLine::Resilience), 5u);
    EXPECT_EQ(Index(CreatureLine::Experience), 13u);
    EXPECT_EQ(Index(CreatureLine::Special), 15u);
    EXPECT_EQ(Index(CreatureLine::Special) + 1, CreatureRecordLines);
    // Records start at multiples of 16, so record 3 starts at 48, and the resilience of record 2
    // is at 2*16+5=37.
    EXPECT_EQ(RecordStart(3), 48u);
    EXPECT_EQ(RecordLineIndex(RecordStart(2), CreatureLine::Resilience), 37u);
}

TEST(CreatureRecordTest, LineAtRaisesTheListErrorPastTheEnd) {
    // 16+3=19 lines, the last with index 18. Vitality of record 1 is at 16+2=18 and still there;
    // Attack at 19 is the first index past the end, and the message names it.
    const Lines lines(RecordStart(1) + 3, "x");
    EXPECT_EQ(RecordLineAt(lines, RecordStart(1), CreatureLine::Vitality), "x");
    try {
        RecordLineAt(lines, RecordStart(1), CreatureLine::Attack);
        FAIL() << "no error";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (19)");
    }
}

TEST(CreatureRecordTest, FieldsBecomeSixteenLinesInLineOrder) {
    CreatureFields fields;
    fields.name = "Orc";
    fields.dice = 12;
    fields.bonus = -7;
    fields.resilience = 36;
    // The text in slot i carries the number of the line it belongs to, so a slot written to a
    // wrong line breaks the comparison below.
    for (std::size_t i = 0; i < FreeTextLines.size(); ++i)
        fields.texts[i] = "t" + std::to_string(Index(FreeTextLines[i]));
    const Lines record = RecordFromFields(fields);
    const Lines expected = {"Orc", "",   "12-7", "t3",  "t4",  "36",  "t6", "t7",
                            "t8",  "t9", "t10",  "t11", "t12", "t13", "",   "t15"};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(fields.text(CreatureLine::Special), "t15");
    // Resilience is a number with a member of its own, so asking for it as a free text is an
    // error.
    EXPECT_THROW(fields.text(CreatureLine::Resilience), Error);
}

TEST(CreatureRecordTest, ReadingGivesEveryFieldButTheUnusedLines) {
    const Lines lines = NumberedRecord();
    Received received;
    ReadCreatureFields(lines, 0, received);
    // Fourteen entries for sixteen lines: 1 and 14 are not reported, and the rest follow in file
    // order.
    const std::vector<std::string> expected = {
        "name line0", "vitality 3 -2", "3 line3",   "4 line4",   "resilience 5",
        "6 line6",    "7 line7",       "8 line8",   "9 line9",   "10 line10",
        "11 line11",  "12 line12",     "13 line13", "15 line15",
    };
    EXPECT_EQ(received.log, expected);
}

TEST(CreatureRecordTest, ReadingRoundTripsWhatTheFieldsWrote) {
    CreatureFields fields;
    fields.name = "\x8A"
                  "akal";
    fields.dice = 10000;
    fields.bonus = 7;
    fields.resilience = 0;
    fields.text(CreatureLine::Attack) = "4/3";
    // One line in front shifts the record to index 1, which shows that reading counts from the
    // given start and not from 0.
    Lines lines = {"before"};
    lines.insert(1, RecordFromFields(fields));
    Received received;
    ReadCreatureFields(lines, 1, received);
    ASSERT_EQ(received.log.size(), 14u);
    EXPECT_EQ(received.log[0], "name \x8A"
                               "akal");
    EXPECT_EQ(received.log[1], "vitality 10000 7");
    EXPECT_EQ(received.log[2], "3 4/3");
    EXPECT_EQ(received.log[4], "resilience 0");
}

struct FailureCase {
    const char* what;
    CreatureLine line;
    Bytes text;
    // Counts the failing field too when it still reaches the sink: a bad vitality is passed on
    // with the values scanned so far, which makes 2 with the name, while a bad resilience is not
    // passed on and leaves 4.
    std::size_t received; // fields the sink got before the error
    const char* last;     // the last of them
};

class CreatureRecordFailure : public testing::TestWithParam<FailureCase> {};

// Spoils one line of a valid record. The error must come after the fields before it were
// delivered, since the sink gets them one by one during reading and nothing is taken back.
TEST_P(CreatureRecordFailure, StopsAfterTheFieldsBefore) {
    const FailureCase& c = GetParam();
    Lines lines = NumberedRecord();
    lines.set(Index(c.line), c.text);
    Received received;
    EXPECT_THROW(ReadCreatureFields(lines, 0, received), ConvertError);
    ASSERT_EQ(received.log.size(), c.received);
    EXPECT_EQ(received.log.back(), c.last);
}

// The vitality scan clamps each step to the editor's ranges: dice 1..10000,
// bonus -7..7, both starting at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatureRecordFailure,
    testing::Values(FailureCase{"vitality digit", CreatureLine::Vitality, "3x1", 2, "vitality 3 1"},
                    FailureCase{"bonus digit", CreatureLine::Vitality, "3-x", 2, "vitality 3 -1"},
                    FailureCase{"clamped dice", CreatureLine::Vitality, "99999+", 2,
                                "vitality 10000 1"},
                    FailureCase{"resilience", CreatureLine::Resilience, "5 ", 4, "4 line4"}));

TEST(CreatureRecordTest, ReadingAShortListStopsAtItsEnd) {
    Lines lines = NumberedRecord();
    lines.resize(Index(CreatureLine::Attack) + 1);
    Received received;
    EXPECT_THROW(ReadCreatureFields(lines, 0, received), ListIndexError);
    EXPECT_EQ(received.log.back(), "3 line3");
}
