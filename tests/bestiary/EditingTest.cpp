// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Editing.h"

#include "BestiaryTestSupport.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/CreatureRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace velmar {
namespace {

using test::MakeRecord;

// Checks how creature records are placed into, replaced in and removed from a file held in memory
// as a list of lines; the disk is not involved. FileOf strings whole records together in the order
// given, sorted or not. The tests change such a list with PlaceRecord or RemoveRecord, then read
// the names back and compare the line count with 16 per creature, because a half-inserted record
// could still show the right names. Refusals go through ExpectRefused, which also demands an
// untouched list. The last test stands apart: it scans a dice text into two clamped number fields.
Lines FileOf(std::initializer_list<Bytes> names) {
    Lines lines;
    for (const Bytes& name : names) {
        const Lines record = MakeRecord(name);
        lines.insert(lines.end(), record.begin(), record.end());
    }
    return lines;
}

// The literal is split because a hex escape swallows as many hex digits as follow: in one piece,
// the e of "ert" would become part of the escape.
const char* const Cert = "\xC8"
                         "ert"; // Čert in code page 1250

// A fresh file is told by its exact content, one line of one space. No lines, an empty line or two
// spaces do not count, and neither does a full record whose name is a space, since that has 16
// lines.
TEST(Editing, OnlyASingleBlankLineIsFresh) {
    EXPECT_TRUE(IsFreshContent({" "}));
    EXPECT_FALSE(IsFreshContent({}));
    EXPECT_FALSE(IsFreshContent({""}));
    EXPECT_FALSE(IsFreshContent({"  "}));
    EXPECT_FALSE(IsFreshContent({" ", ""}));
    EXPECT_FALSE(IsFreshContent(FileOf({" "}))) << "a creature named by a single space";
}

TEST(Editing, SavesKeepTheFileInByteOrder) {
    // Each step saves one creature into the result of the step before.
    struct Step {
        Bytes name;
        std::vector<Bytes> namesAfter;
    };
    // Covers an insert at the front, one at the end, an overwrite and two names that sort late:
    // orc starts with 0x6F, after the Z of Zombie (0x5A), and Čert with 0xC8, after both.
    const Step steps[] = {
        {"Goblin", {"Goblin", "Orc", "Troll"}},
        {"Zombie", {"Goblin", "Orc", "Troll", "Zombie"}},
        {"Orc", {"Goblin", "Orc", "Troll", "Zombie"}},
        {"orc", {"Goblin", "Orc", "Troll", "Zombie", "orc"}},
        {Cert, {"Goblin", "Orc", "Troll", "Zombie", "orc", Cert}},
    };
    Lines lines = FileOf({"Orc", "Troll"});
    for (std::size_t s = 0; s < std::size(steps); ++s) {
        const Step& step = steps[s];
        // The step number goes into the record as a tag, so two saves under one name can be told
        // apart: Orc ends up carrying #2.
        PlaceRecord(lines, MakeRecord(step.name, "5+1", "#" + std::to_string(s)), "orki.bst");
        EXPECT_EQ(ListCreatureNames(lines), step.namesAfter) << "after saving " << step.name;
        EXPECT_EQ(lines.size(), CreatureRecordLines * step.namesAfter.size());
    }
    // The second save of Orc replaced its lines where they were.
    const Lines orc = MakeRecord("Orc", "5+1", "#2");
    EXPECT_EQ(Lines(lines.begin() + RecordStart(1), lines.begin() + RecordStart(2)), orc);
}

// Names are ordered byte by byte with values 0 to 255, and a prefix comes before the longer name.
// With signed chars 0x8A would be -118 and sort ahead of Z (90), and the pair 0x7F and 0x80 would
// swap.
TEST(Editing, NamesCompareAsUnsignedBytes) {
    struct Case {
        Bytes name;
        Bytes other;
        // The exact result for name against other, -1 or 0 here, and not merely its sign.
        int order;
    };
    const Case cases[] = {
        {"Orc", "Orc", 0},
        {"Orc", "Orca", -1},
        {"Troll", "orc", -1},
        {"Zombie",
         "\x8A"
         "akal",
         -1}, // Z before Š
        {"\x8A"
         "akal",
         "\xC1"
         "bel",
         -1}, // Š (0x8A) before Á (0xC1)
        {"zz",
         "\xC8"
         "ert",
         -1},
        {"", "A", -1},
        {" ", "A", -1},
        {"", "", 0},
        {"Orc\x7F", "Orc\x80", -1},
        {"Orc", "Orc\xE8", -1},
        {"Orcx", "Orcy", -1},
        {"Orc\xFF", "Orc\xFF", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareCreatureNames(c.name, c.other), c.order) << c.name << " / " << c.other;
        // Swapping the arguments must flip the result, so one row covers both directions; equal
        // names stay at 0.
        EXPECT_EQ(CompareCreatureNames(c.other, c.name), -c.order) << c.other << " / " << c.name;
    }
}

// The names before are used as given, and the result shows where the search stopped. For D into M,
// C, Z it stops at M straight away and inserts at the front; a halving search would look at C
// first and put D before Z. For C into A, Z, C it stops at Z, so the C behind it is not noticed
// and the file gets a second one.
TEST(Editing, PlaceFindsItsSpotByTheSortedSearch) {
    struct Case {
        std::initializer_list<Bytes> before;
        Bytes name;
        std::vector<Bytes> after;
    };
    const Case cases[] = {
        {{"\xC1"
          "bel"},
         "\x8A"
         "akal",
         {"\x8A"
          "akal",
          "\xC1"
          "bel"}},
        {{"Orca"}, "Orc", {"Orc", "Orca"}},
        {{"Orc"}, "Orca", {"Orc", "Orca"}},
        {{"B", "C"}, "A", {"A", "B", "C"}},
        // A file sorted elsewhere: the search stops at the first name that is
        // equal or greater, and only overwrites an equal one.
        {{"M", "C", "Z"}, "D", {"D", "M", "C", "Z"}},
        {{"A", "Z", "C"}, "C", {"A", "C", "Z", "C"}},
        {{"A", "C", "C"}, "C", {"A", "C", "C"}},
        // A creature named by a single space is a record, not a fresh file.
        {{" "}, "A", {" ", "A"}},
        {{" "}, " ", {" "}},
    };
    for (const Case& c : cases) {
        Lines lines = FileOf(c.before);
        PlaceRecord(lines, MakeRecord(c.name, "7-7"), "f.bst");
        EXPECT_EQ(ListCreatureNames(lines), c.after) << "saving " << c.name;
        // An overwrite must not add lines: saving C into A, C, C leaves 3 records, 48 lines.
        EXPECT_EQ(lines.size(), CreatureRecordLines * c.after.size());
    }
}

// The placeholder line is replaced, not kept in front of the record, so 1 line becomes 16. The
// name holds a byte above 0x7F, which has to come through unchanged.
TEST(Editing, PlaceIntoAFreshFileLeavesJustTheRecord) {
    Lines lines = {" "};
    const Lines record = MakeRecord("Sk\xF8"
                                    "et",
                                    "2+1");
    PlaceRecord(lines, record, "nova.bst");
    EXPECT_EQ(lines, record);
}

// A refused save or deletion leaves the list exactly as it was.
template <class Refused>
void ExpectRefused(Lines lines, const std::function<void(Lines&)>& change,
                   const std::string& what) {
    // The parameter is already a copy, so the caller's list survives even a change that wrongly
    // goes through; this second copy is what the result is compared with.
    const Lines before = lines;
    // Handlers are tried in order, so the one for Refused has to come first; behind the general
    // one, an expected error derived from std::exception would be reported as the wrong error.
    try {
        change(lines);
        ADD_FAILURE() << "accepted: " << what;
    } catch (const Refused&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": wrong error: " << e.what();
    }
    EXPECT_EQ(lines, before) << what;
}

TEST(Editing, PlaceRefusesWhatItCannotSaveAndChangesNothing) {
    const Lines good = MakeRecord("Orc");
    // A list without lines is not a fresh file: the placeholder line has to be there before a
    // record can be placed.
    ExpectRefused<ListIndexError>(
        {}, [&](Lines& l) { PlaceRecord(l, good, "f.bst"); }, "an empty file");
    // One line short of the 16 a record needs. The file it is meant for is sound, so the record
    // alone is the reason for the refusal.
    Lines shortRecord = good;
    shortRecord.pop_back();
    ExpectRefused<Error>(
        FileOf({"A"}), [&](Lines& l) { PlaceRecord(l, shortRecord, "f.bst"); }, "15 lines");
    Lines broken = good;
    // Written to a file, this line would read back as two and make 17 lines out of 16, pushing the
    // rest of the record out of step.
    broken.set(7, "two\nlines");
    ExpectRefused<LineBreakError>(
        {" "}, [&](Lines& l) { PlaceRecord(l, broken, "f.bst"); }, "a line break");

    // The throw is already demanded at the top of this test; here the wording counts. The index
    // reported is 0, where a removal that finds nothing reports -1.
    try {
        Lines empty;
        PlaceRecord(empty, good, "f.bst");
    } catch (const ListIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (0)");
    }
}

TEST(Editing, DamagedFilesAreNeitherSavedIntoNorDeletedFrom) {
    struct Case {
        std::size_t lineCount;
    };
    const Case cases[] = {{1}, {2}, {4}, {5}, {15}, {17}, {33}, {47}};
    for (const Case& c : cases) {
        Lines lines = FileOf({"Goblin", "Orc"});
        // The two records make 32 lines. A smaller count cuts them off, so 15 lacks the end of
        // Goblin, while 33 and 47 pad with extra lines. With 1 line left the list is still not
        // fresh, as that line is not a single space.
        lines.resize(c.lineCount, "rest");
        SCOPED_TRACE(std::to_string(c.lineCount) + " lines");
        EXPECT_TRUE(IsDamagedContent(lines));
        // In a sound file Goblin would be overwritten, Zombie inserted at the end and A at the
        // front; the damage has to stop each of these.
        for (const Bytes& name : {Bytes("Goblin"), Bytes("Zombie"), Bytes("A")}) {
            ExpectRefused<DamagedFileError>(
                lines, [&](Lines& l) { PlaceRecord(l, MakeRecord(name), "orki.bst"); },
                "save " + name);
            ExpectRefused<DamagedFileError>(
                lines, [&](Lines& l) { RemoveRecord(l, name, "orki.bst"); }, "delete " + name);
        }
        // The loop above has already required the throw; this looks at the file name and line
        // count the error carries.
        try {
            RemoveRecord(lines, "Goblin", "orki.bst");
        } catch (const DamagedFileError& e) {
            EXPECT_EQ(e.fileName(), "orki.bst");
            EXPECT_EQ(e.lineCount(), c.lineCount);
        }
    }
    // These are 0, 16 and 32 lines. The filler text shows that the number of lines decides, not
    // what they hold.
    for (std::size_t sound : {RecordStart(0), RecordStart(1), RecordStart(2)})
        EXPECT_FALSE(IsDamagedContent(Lines(sound, "x"))) << sound;
    EXPECT_FALSE(IsDamagedContent({" "}));
}

// Where placing stops at the first equal name, removal takes the last one. The name must match in
// full and in case: neither orc nor Or finds Orc.
TEST(Editing, RemoveTakesTheLastRecordOfThatNameAndNothingElse) {
    struct Case {
        std::initializer_list<Bytes> before;
        Bytes name;
        // Optional, so that an empty result differs from a refusal: removing the sole Orc succeeds
        // and leaves no lines at all, not the placeholder of a fresh file.
        std::optional<std::vector<Bytes>> after; // none: ListIndexError(-1)
    };
    const Case cases[] = {
        {{"Goblin", "Orc", "Troll"}, "Orc", std::vector<Bytes>{"Goblin", "Troll"}},
        {{"Goblin", "Orc", "Troll"}, "Goblin", std::vector<Bytes>{"Orc", "Troll"}},
        {{"Goblin", "Orc", "Troll"}, "Troll", std::vector<Bytes>{"Goblin", "Orc"}},
        {{"Orc"}, "Orc", std::vector<Bytes>{}},
        {{"Orc", "Orc"}, "Orc", std::vector<Bytes>{"Orc"}},
        {{"Goblin", "Orc", "Troll"}, "orc", std::nullopt},
        {{"Goblin", "Orc", "Troll"}, "Or", std::nullopt},
        // Other lines of a record are never taken for its name.
        {{"Goblin", "Orc"}, "3+2", std::nullopt},
        {{"Goblin", "Orc"}, "", std::nullopt},
        {{"Goblin", "Orc"}, "kousnuti", std::nullopt},
        {{}, "Orc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("deleting " + testing::PrintToString(c.name));
        Lines lines = FileOf(c.before);
        if (!c.after) {
            ExpectRefused<ListIndexError>(
                lines, [&](Lines& l) { RemoveRecord(l, c.name, "f.bst"); }, "no match");
            continue;
        }
        RemoveRecord(lines, c.name, "f.bst");
        EXPECT_EQ(ListCreatureNames(lines), *c.after);
        EXPECT_EQ(lines.size(), CreatureRecordLines * c.after->size());
    }

    // Exactly the right 16 lines go, whatever their neighbours hold.
    Lines lines = FileOf({"Goblin", "Orc", "Troll"});
    const Lines first(lines.begin(), lines.begin() + CreatureRecordLines);
    const Lines last(lines.begin() + 32, lines.end());
    RemoveRecord(lines, "Orc", "f.bst");
    Lines expected = first;
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(lines, expected);

    // Of two equal names the later one goes: its tag is the one missing.
    Lines twins = MakeRecord("Orc", "1+1", "first");
    const Lines second = MakeRecord("Orc", "2+2", "second");
    twins.insert(twins.end(), second.begin(), second.end());
    RemoveRecord(twins, "Orc", "f.bst");
    EXPECT_EQ(twins, MakeRecord("Orc", "1+1", "first"));

    // The placeholder equals the name asked for, yet it is no record and must stay.
    Lines fresh = {" "};
    ExpectRefused<ListIndexError>(
        fresh, [](Lines& l) { RemoveRecord(l, " ", "f.bst"); }, "the placeholder of a fresh file");
    try {
        // ExpectRefused worked on a copy, so the placeholder is still here. The index -1 stands
        // for a name that was not found.
        RemoveRecord(fresh, "Orc", "f.bst");
    } catch (const ListIndexError& e) {
        EXPECT_EQ(std::string(e.what()), "List index out of bounds (-1)");
    }
}

// The fields clamp while the digits come in, which gives results that parsing the whole number
// would not. In 0012+0 the first 0 becomes 1, and the digits 0, 1 and 2 are then appended: 1, 10,
// 101, 1012. A missing dice count, as in +2, gives the minimum 1.
TEST(Editing, VitalityScanFeedsTheClampedSpinValues) {
    struct Case {
        std::string text;
        const char* dice;
        const char* bonus;
        bool fails;
    };
    // Seven dice digits still pass, clamped to 10000, while eight make the scan fail with the same
    // value in the field. In the failing rows the bonus ends at 1, or at -1 where the text has a
    // minus.
    const Case cases[] = {
        {"10-3", "10", "-3", false},
        {"3+9", "3", "7", false},
        {"5-8", "5", "-7", false},
        {"20000+1", "10000", "1", false},
        {"1234567-5", "10000", "-5", false},
        {"0+1", "1", "1", false},
        {"0012+0", "1012", "0", false}, // the leading 0 is clamped to 1 at once
        {"+2", "1", "2", false},
        {"-2", "1", "-2", false},
        {"12345678+1", "10000", "1", true},
        {"3x1", "3", "1", true},
        {"3-x", "3", "-1", true},
        {"3+x", "3", "1", true},
        {"", "1", "1", true},
        {"3", "3", "1", true},
        {"42-", "42", "-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vitality line " + testing::PrintToString(c.text));
        // The dice run from 1 to 10000 and the bonus from -7 to 7, so +9 ends as 7 and -8 as -7.
        SpinValue dice(1, 10000, 1);
        SpinValue bonus(-7, 7, 0);
        // Old contents that, taken together, match no row, so a scan that left both fields alone
        // would show.
        dice.setText("777");
        bonus.setText("-5");
        bool failed = false;
        try {
            ScanVitalityInto(c.text, dice, bonus);
        } catch (const ConvertError&) {
            // A failed scan does not put the old contents back, so the fields are checked in this
            // case too: 42- throws and leaves 42 and -1.
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(dice.text(), c.dice);
        EXPECT_EQ(bonus.text(), c.bonus);
    }
}

} // namespace
} // namespace velmar
