// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Formats.h"
#include "BestiaryTestSupport.h"
#include "bestiar/lib/Csv.h"
#include "bestiar/lib/Ordering.h"
#include "bestiar/lib/Parts.h"
#include "bestiar/lib/Search.h"
#include "bestiar/lib/Unicode.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmar::bestiar {
namespace {

using namespace std::string_literals;
using test::MakeRecord;

// Appends in argument order and keeps duplicates, so with 16-line records the one at position n
// starts at index 16 * n. The duplicate tests rely on this for their line numbers.
Lines Concat(std::initializer_list<Lines> records) {
    Lines out;
    for (const Lines& r : records)
        out.insert(out.size(), r);
    return out;
}

// Drops the line and column of the fields, so that rows compare by their text alone.
std::vector<std::string> Texts(const CsvRow& row) {
    std::vector<std::string> out;
    for (const CsvField& f : row)
        out.push_back(f.text);
    return out;
}

// Every byte of the code page, the five undefined ones included, but CR
// and LF, spread over whole records.
Lines AllBytesRecords() {
    Lines lines;
    Bytes line;
    // Starts at 1 because NUL is refused on import. The 255 values less CR and LF leave 253 bytes:
    // twelve lines of 20 and a rest of 13.
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        line += static_cast<char>(b);
        if (line.size() == 20) {
            lines.push_back(line);
            line.clear();
        }
    }
    // The rest of 13 bytes did not reach 20 in the loop and would be lost without this push.
    lines.push_back(line);
    // Holds both quotes and a comma, so a CSV round trip has to quote the field and double its
    // quotes.
    lines.push_back("\"quoted, with comma\"");
    // The byte lines and the quoted line make 14, so two empty lines fill the record. Import
    // refuses a line count that is not a multiple of 16.
    while (lines.size() % 16 != 0)
        lines.push_back("");
    return lines;
}

TEST(Unicode, EveryByteComesBackFromUtf8) {
    Bytes all;
    // CR and LF stay in here, unlike in AllBytesRecords, since the text is converted as a whole
    // and not line by line. NUL is left out because EncodeUtf8Text reports it as a problem.
    for (int b = 0; b < 256; ++b)
        if (b != 0)
            all += static_cast<char>(b);
    const EncodedText back = EncodeUtf8Text(ToUtf8(all));
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.bytes, all);
    // The undefined byte 0x81 becomes the control character U+0081, written C2 81. That gives it a
    // character of its own to come back from.
    EXPECT_EQ(ToUtf8("\xE8\x9A\x80\x81"), "čš€\xC2\x81");
}

TEST(Unicode, RefusalsNameLineColumnAndCharacter) {
    // The s suffix keeps the NUL as part of the string; a plain literal would end there when
    // converted. Columns count characters and not bytes: č takes two bytes, yet ✓ after it is at
    // column 2.
    const EncodedText e = EncodeUtf8Text("ab\nč✓x\n\xFF\nz\x00"s);
    const std::vector<SourceProblem> expected = {
        {2, 2, "znak „✓“ (U+2713) nelze zapsat v kódové stránce 1250"},
        {3, 1, "neplatný zápis UTF-8"},
        {4, 2, "bajt NUL nemůže být v bestiáři"},
    };
    EXPECT_EQ(e.problems, expected);
    // Byte 0x85 is defined, so unlike U+0081 the control character U+0085 has no byte to go to. It
    // has no visible form either, and the message gives its number alone. That it is the first
    // problem also shows that the tab passed.
    EXPECT_EQ(EncodeUtf8Text("\t\u0085").problems.front().text,
              "znak U+0085 nelze zapsat v kódové stránce 1250");
    // A byte order mark at the start is dropped and does not count as a character the code page
    // lacks.
    EXPECT_EQ(EncodeUtf8Text("\xEF\xBB\xBFOrc").bytes, "Orc");
    EXPECT_FALSE(EncodeUtf8Text("\xED\xA0\x80").problems.empty()); // a surrogate
    EXPECT_FALSE(EncodeUtf8Text("\xC0\xAF").problems.empty());     // overlong
    // A character beyond U+FFFF takes four bytes in UTF-8 but is still reported as one, with five
    // hex digits.
    EXPECT_EQ(EncodeUtf8Text("😀").problems.front().text,
              "znak „😀“ (U+1F600) nelze zapsat v kódové stránce 1250");
}

TEST(Unicode, UndefinedBytesAreTheFive) {
    std::vector<int> undefined;
    // Goes through all 256 values, so one byte too many fails the test just as a missing one does.
    for (int b = 0; b < 256; ++b)
        if (IsUndefinedCp1250Byte(static_cast<unsigned char>(b)))
            undefined.push_back(b);
    EXPECT_EQ(undefined, (std::vector<int>{0x81, 0x83, 0x88, 0x90, 0x98}));
}

TEST(Csv, WritesRfc4180) {
    std::string out;
    AppendCsvRow(out, {"a", "b,c", "say \"hi\"", "", "x\r\ny"});
    // A row of one empty field is written as a pair of quotes. Left bare it would be a blank line,
    // which ReadCsv skips, and the row would be lost. The empty field in the row above needs no
    // quotes, as the commas show it.
    AppendCsvRow(out, {""});
    EXPECT_EQ(out, "a,\"b,c\",\"say \"\"hi\"\"\",,\"x\r\ny\"\r\n\"\"\r\n");
}

// One input that must be read without problems, with the field texts expected from it.
struct CsvCase {
    const char* text;
    std::vector<std::vector<std::string>> rows;
};

TEST(Csv, ReadsFieldsAndRows) {
    // CRLF, LF and a lone CR all end a row, and the last row needs no line end. Blank lines give
    // no row, while a quoted empty field gives a row with one empty text.
    const CsvCase cases[] = {
        {"", {}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r", {{"a"}, {"b"}}},
        {"\"x,\"\"y\"\"\r\nz\",w\r\n", {{"x,\"y\"\r\nz", "w"}}},
        {",\r\n", {{"", ""}}},
        {"\"\"\r\n", {{""}}},
        {"a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
        {"a,\"\"", {{"a", ""}}},
    };
    for (const CsvCase& c : cases) {
        const CsvTable table = ReadCsv(c.text);
        EXPECT_TRUE(table.problems.empty()) << c.text;
        std::vector<std::vector<std::string>> rows;
        for (const CsvRow& row : table.rows)
            rows.push_back(Texts(row));
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST(Csv, ErrorsHaveTheirPlace) {
    const struct {
        const char* text;
        SourceProblem problem;
    } cases[] = {
        {"a,b\r\nc,d\"e\r\n", {2, 4, "uvozovka uprostřed pole, které nezačíná uvozovkou"}},
        {"a,\"b\"c\r\n", {1, 6, "za uzavírací uvozovkou smí být jen čárka nebo konec řádku"}},
        {"a\r\n\"b\r\nc", {2, 1, "uvozovka na začátku pole se nikde neuzavírá"}},
    };
    for (const auto& c : cases) {
        const CsvTable table = ReadCsv(c.text);
        // Stops the test on a wrong count, because front() on an empty list is undefined.
        ASSERT_EQ(table.problems.size(), 1u) << c.text;
        EXPECT_EQ(table.problems.front(), c.problem) << c.text;
    }
    const CsvTable placed = ReadCsv("a,bb\r\n\"x\r\ny\",z");
    ASSERT_EQ(placed.rows.size(), 2u);
    EXPECT_EQ(placed.rows[1][1].line, 3u);
    EXPECT_EQ(placed.rows[1][1].column, 4u);
}

TEST(Formats, LineCountsInCzech) {
    // Czech has three forms: one for 1, one for 2 to 4, and one for 0 and for 5 and up.
    EXPECT_EQ(LineCountText(1), "1 řádek");
    EXPECT_EQ(LineCountText(2), "2 řádky");
    EXPECT_EQ(LineCountText(4), "4 řádky");
    EXPECT_EQ(LineCountText(5), "5 řádků");
    EXPECT_EQ(LineCountText(0), "0 řádků");
    EXPECT_EQ(LineCountText(19), "19 řádků");
}

TEST(Formats, TextRoundTrip) {
    // An empty list and a list of a single space must stay apart after the round trip. The latter
    // is accepted although it is not 16 lines long.
    const Lines cases[] = {Lines{}, Lines{" "}, MakeRecord("Orc"),
                           Concat({MakeRecord("Troll"), MakeRecord("Orc"), MakeRecord("Orc")}),
                           AllBytesRecords()};
    for (const Lines& lines : cases) {
        const ImportedLines back = ImportText(ExportText(lines));
        EXPECT_TRUE(back.problems.empty());
        EXPECT_EQ(back.lines, lines);
    }
}

TEST(Formats, StreamedTextIsTheWholeText) {
    Lines lines = Concat({MakeRecord("Sk\xF8"
                                     "et"),
                          AllBytesRecords()});
    // The byte 0xE8 is č, two bytes in UTF-8, so this line alone gives 400000 bytes and has to be
    // split over several pieces.
    lines.set(3, Bytes(200000, '\xE8'));
    lines.set(5, Bytes(70000, 'x'));
    std::string streamed;
    std::size_t pieces = 0;
    EXPECT_TRUE(StreamText(lines, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), 64u * 1024u);
        streamed += piece;
        ++pieces;
        return true;
    }));
    EXPECT_EQ(streamed, ExportText(lines));
    // The two long lines give 400000 + 70000 bytes of text. At 65536 bytes a piece that is more
    // than seven full pieces, so at least eight calls.
    EXPECT_GT(pieces, 6u);
    // A write that returns false stops the stream, and StreamText passes the refusal on as its own
    // result.
    EXPECT_FALSE(StreamText(lines, [](std::string_view) { return false; }));
}

// Loaded lists stream from their saved bytes; each must give the text that
// line by line conversion gives, in pieces the buffer holds.
TEST(Formats, StreamedTextOfLoadedListsIsTheWholeText) {
    Bytes everyByte;
    for (unsigned b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte += static_cast<char>(b);
    // The byte 0x80 is the euro sign, three bytes in UTF-8, and 65536 is not a multiple of three.
    // Pieces cut at a fixed size would therefore split characters. The x and the two-byte č after
    // it change the width within one line.
    const Bytes wide = Bytes(100000, '\x80') + "x" + Bytes(70001, '\xE8');
    struct Case {
        const char* what;
        Lines lines;
    };
    // Changed after loading by set and insert, so the list mixes lines from the loaded bytes with
    // lines given later.
    Lines edited = SplitLines("Orc\r\n\r\n3+1\r\n" + everyByte + "\r\n");
    edited.set(1, "\x9A\xE8");
    edited.insert(2, Lines{"\x80", ""});
    Lines withBreak = SplitLines("a\r\nb\r\n");
    // The CR gets into the line through set, after the text was split. StreamText must treat it as
    // ExportText does.
    withBreak.set(0, "x\ry");
    const Case cases[] = {
        {"empty", SplitLines("")},
        {"the placeholder", SplitLines(" \r\n")},
        {"every byte", SplitLines(everyByte + "\r\n" + everyByte + "\r\n")},
        {"long lines", SplitLines(wide + "\r\n\r\n" + wide + "\r\n")},
        {"other line ends", SplitLines("a\nb\rc\n\r\x8A\r\n\r\nend")},
        {"edited", edited},
        {"a line holding a CR", withBreak},
    };
    for (const Case& c : cases) {
        std::string streamed;
        EXPECT_TRUE(StreamText(c.lines, [&](std::string_view piece) {
            EXPECT_LE(piece.size(), 64u * 1024u) << c.what;
            streamed += piece;
            return true;
        })) << c.what;
        EXPECT_EQ(streamed, ExportText(c.lines)) << c.what;
    }
}

// Long spans are converted in parts at once; the text, its pieces and a
// write that refuses stay as they are, whatever the size of the parts.
TEST(Formats, StreamedTextInPartsIsTheWholeText) {
    Bytes everyByte;
    for (unsigned b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            everyByte += static_cast<char>(b);
    Bytes text;
    // The start moves on by one byte each round, so the lines shrink from 253 bytes to 54 before
    // the length starts over. Part ends then fall at many different places within lines and around
    // line ends.
    for (int r = 0; r < 300; ++r)
        text += everyByte.substr(static_cast<std::size_t>(r) % 200) + "\r\n\r\n";
    const Lines lines = SplitLines(text + Bytes(150000, '\xE8') + "\r\n");
    // Taken before a part size is set, so the three sizes are held against the same text.
    const std::string expected = ExportText(lines);
    for (const std::size_t part : {64u, 1000u, 4096u}) {
        SetPartBytes(part);
        std::string streamed;
        EXPECT_TRUE(StreamText(lines, [&](std::string_view piece) {
            EXPECT_LE(piece.size(), 64u * 1024u);
            streamed += piece;
            return true;
        }));
        EXPECT_EQ(streamed, expected) << part;
        std::size_t calls = 0;
        // Accepts two pieces and refuses the third. The count must stay at 3: after a refusal no
        // further piece may be handed over, even if later parts are already converted.
        EXPECT_FALSE(StreamText(lines, [&](std::string_view) { return ++calls < 3; })) << part;
        EXPECT_EQ(calls, 3u) << part;
    }
    SetPartBytes(0);
}

// The text of a file is that of its loaded lines, whether its bytes are
// clean and converted in parts or take the way through the line index.
TEST(Formats, StreamedTextOfAFileIsThatOfItsLines) {
    Bytes everyByte;
    // The undefined bytes are left out, because one of the cases below puts a single one back and
    // must differ from the clean text by that alone.
    for (unsigned b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n' && !IsUndefinedCp1250Byte(static_cast<unsigned char>(b)))
            everyByte += static_cast<char>(b);
    Bytes clean;
    // The 200 rounds give 38000 bytes, so the offsets used in the cases, up to 12000, lie well
    // within the text.
    for (int r = 0; r < 200; ++r)
        clean += everyByte.substr(static_cast<std::size_t>(r) % 150) + "\r\n\r\n";
    // Inserts the bytes at the offset and replaces none, so the clean text around them stays
    // whole.
    const auto at = [&](std::size_t i, const Bytes& what) {
        return clean.substr(0, i) + what + clean.substr(i);
    };
    // The NUL case builds its byte with a count, since the literal "\0" would turn into an empty
    // string and the case would test the clean text again.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", ""},
        {"the placeholder", " \r\n"},
        {"clean", clean},
        {"clean, one long line", clean + Bytes(70000, '\xE8') + "\r\n"},
        {"no line end at the end", clean + "end"},
        {"a lone LF", at(5000, "\n")},
        {"a lone CR", at(9000, "\r")},
        {"LF CR", at(12000, "\n\r")},
        {"a NUL", at(7000, Bytes(1, '\0'))},
        {"an undefined byte", at(3000, "\x98")},
        {"a CR at the very end", clean + "\r"},
    };
    test::TempDir dir;
    const std::string file = dir.file("a.bst");
    for (const std::size_t part : {0u, 64u, 1000u}) {
        SetPartBytes(part);
        for (const auto& c : cases) {
            test::WriteBytes(file, c.bytes);
            std::string streamed;
            EXPECT_TRUE(StreamTextFile(file, [&](std::string_view piece) {
                EXPECT_LE(piece.size(), 64u * 1024u) << c.what;
                streamed += piece;
                return true;
            })) << c.what;
            // The expected text is made from the same file by loading its lines, so both ways must
            // agree on how odd line ends split and on what becomes of a NUL.
            EXPECT_EQ(streamed, ExportText(LoadBestiaryFile(file)))
                << c.what << ", parts of " << part;
        }
        // Over 64 KiB of text: at least two pieces.
        test::WriteBytes(file, clean + Bytes(70000, '\xE8') + "\r\n");
        std::size_t calls = 0;
        EXPECT_FALSE(StreamTextFile(file, [&](std::string_view) { return ++calls < 2; })) << part;
        EXPECT_EQ(calls, 2u) << part;
    }
    SetPartBytes(0);
    // A file that cannot be opened throws, which keeps the result false for a write that refused.
    // A directory must throw the same error.
    EXPECT_THROW(StreamTextFile(dir.file("missing.bst"), [](std::string_view) { return true; }),
                 FileOpenError);
    EXPECT_THROW(StreamTextFile(dir.path(), [](std::string_view) { return true; }), FileOpenError);
}

TEST(Unicode, WithoutCrIsTheUtf8OfTheOtherBytes) {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(16);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t size = 0; size < 70; ++size) {
        for (int round = 0; round < 50; ++round) {
            Bytes text;
            // Odd rounds take random bytes, NUL and CR among them. Even rounds repeat CR, č, the
            // euro sign and a, which mixes a dropped byte with characters of two, three and one
            // bytes at every length from 0 to 69.
            for (std::size_t i = 0; i < size; ++i)
                text += round % 2 ? static_cast<char>(byte(random))
                                  : std::string_view("\r\xE8\x80"
                                                     "a")[i % 4];
            Bytes withoutCr = text;
            std::erase(withoutCr, '\r');
            // AppendUtf8WithoutCrTo writes through a bare pointer and cannot grow the string, so
            // the room must be there beforehand. The returned end then tells how much of it was
            // used.
            std::string out(4 * size + 8, '\0');
            char* end = AppendUtf8WithoutCrTo(out.data(), text);
            out.resize(static_cast<std::size_t>(end - out.data()));
            EXPECT_EQ(out, ToUtf8(withoutCr)) << size;
        }
    }
}

TEST(Formats, CsvRoundTrip) {
    const Lines cases[] = {Lines{}, MakeRecord("Orc"),
                           Concat({MakeRecord("Troll"), MakeRecord(""), MakeRecord("Orc")}),
                           AllBytesRecords()};
    for (const Lines& lines : cases) {
        const ImportedLines back = ImportCsv(ExportCsv(lines));
        // Calling front() here is sound although the list should be empty, because gtest evaluates
        // the message only when the check has failed.
        EXPECT_TRUE(back.problems.empty()) << back.problems.front().text;
        EXPECT_EQ(back.lines, lines);
    }
}

TEST(Formats, TextIsUtf8WithLf) {
    // Three lines are no whole record, yet export does not mind; the count of 16 is checked on
    // import.
    EXPECT_EQ(ExportText({"Sk\xF8"
                          "et",
                          "", "3+1"}),
              "Skřet\n\n3+1\n");
    EXPECT_EQ(ImportText("Skřet\r\n\r\n").problems.size(), 1u); // two lines
    // The x after a full record is a 17th line even without a line end. The problem is placed
    // where the incomplete record starts, with column 0 since it concerns no single character.
    EXPECT_EQ(
        ImportText(ExportText(MakeRecord("Orc")) + "x").problems,
        (std::vector<SourceProblem>{
            {17, 0, "poslední bytost má jen 1 z 16 řádků; bestiář musí mít 16 řádků na bytost"}}));
    Lines crlf = MakeRecord("Orc");
    std::string text;
    for (const std::string_view line : crlf)
        text += std::string(line) + "\r\n";
    EXPECT_EQ(ImportText(text).lines, crlf);
    EXPECT_EQ(ImportText("a\rb\n").problems.front().line, 1u);
}

TEST(Formats, ImportRefusesWhatTheCodePageCannotHold) {
    std::string text = ExportText(MakeRecord("Orc"));
    text.replace(text.find("kousnuti"), 1, "✓");
    const ImportedLines refused = ImportText(text);
    EXPECT_TRUE(refused.lines.empty());
    EXPECT_EQ(refused.problems,
              (std::vector<SourceProblem>{
                  {16, 1, "znak „✓“ (U+2713) nelze zapsat v kódové stránce 1250"}}));
    std::string csv = ExportCsv(MakeRecord("Orc"));
    csv.replace(csv.find("kousnuti"), 1, "✓");
    EXPECT_EQ(ImportCsv(csv).problems.front().line, 2u);
}

TEST(Formats, CsvRefusals) {
    // Exporting an empty list gives the header row alone, which lets the cases below add their own
    // rows to a valid header.
    const std::string header = ExportCsv({});
    EXPECT_EQ(ImportCsv("").problems.front().text, "chybí řádek záhlaví se sloupci bytosti");
    EXPECT_EQ(ImportCsv("nazev\r\nOrc\r\n").problems.front().line, 1u);
    const ImportedLines shortRow = ImportCsv(header + "Orc,,3+1\r\n");
    EXPECT_EQ(shortRow.problems,
              (std::vector<SourceProblem>{{2, 1, "řádek má počet polí 3, bytost jich má 16"}}));
    const ImportedLines broken = ImportCsv(header + "\"Orc\r\nOrc\",,,,,,,,,,,,,,,\r\n");
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.problems.front().line, 2u);
    EXPECT_EQ(broken.problems.front().column, 1u);
}

TEST(Formats, MarkdownCardPerRecordKeepsAllLines) {
    Lines orc = MakeRecord("Orc*");
    orc.set(1, "one");
    orc.set(14, "fourteen|");
    const std::string md = ExportMarkdown(orc);
    // Lines without a label of their own get their number counted from 1, so index 1 is shown as
    // Řádek 2. The star is escaped both in the heading and in the table, and position 0 means that
    // nothing precedes the heading.
    EXPECT_EQ(md.find("## Orc\\*\n\n| | |\n|---|---|\n| Název: | Orc\\* |\n| Řádek 2: | one |\n"),
              0u);
    EXPECT_NE(md.find("| Řádek 15: | fourteen\\| |\n| Zvláštní útoky: | kousnuti |\n"),
              std::string::npos);
}

// The order that placing the records one by one into a fresh list gives.
Lines PlacedOneByOne(const Lines& lines) {
    Lines out{" "};
    // The number of lines must be a multiple of 16, or the last copy would run past the end.
    for (std::size_t first = 0; first < lines.size(); first += 16)
        PlaceRecord(out,
                    Lines(lines.begin() + static_cast<std::ptrdiff_t>(first),
                          lines.begin() + static_cast<std::ptrdiff_t>(first + 16)),
                    "x.bst");
    // With no records the loop leaves the lone space in place, while sorting an empty list gives
    // an empty list.
    return lines.empty() ? Lines{} : out;
}

TEST(Ordering, SortIsWhatTheEditorsPlacingGives) {
    std::mt19937 random(7);
    // Chosen for close calls in the order: names that differ in case alone, one that begins
    // another, a letter outside ASCII, an empty name and a lone space. With nine names and up to
    // seven records, equal names turn up often.
    const char* names[] = {"Orc",
                           "orc",
                           "Orca",
                           "Troll",
                           "\xC8"
                           "ert",
                           "",
                           " ",
                           "Ab",
                           "A"};
    for (int round = 0; round < 200; ++round) {
        Lines lines;
        const int count = static_cast<int>(random() % 8);
        // The running number tells records of the same name apart, so the comparison also shows
        // which of them was kept.
        for (int i = 0; i < count; ++i)
            lines.insert(lines.size(),
                         MakeRecord(names[random() % std::size(names)], "3+1", std::to_string(i)));
        const SortResult sorted = SortRecords(lines, Duplicates::LaterStands);
        EXPECT_TRUE(sorted.duplicates.empty());
        EXPECT_EQ(sorted.lines, PlacedOneByOne(lines));
    }
}

TEST(Ordering, DuplicatesAreRefusedNamingThem) {
    const Lines lines = Concat({MakeRecord("Orc", "3+1", "1"), MakeRecord("Troll"),
                                MakeRecord("Orc", "3+1", "2"), MakeRecord("Orc", "3+1", "3")});
    const SortResult refused = SortRecords(lines, Duplicates::Refuse);
    EXPECT_TRUE(refused.lines.empty());
    ASSERT_EQ(refused.duplicates.size(), 2u);
    EXPECT_EQ(refused.duplicates[0].firstLine, 1u);
    EXPECT_EQ(refused.duplicates[0].laterLine, 33u);
    EXPECT_EQ(refused.duplicates[1].laterLine, 49u);
    EXPECT_EQ(refused.duplicates[1].name, "Orc");
    const SortResult later = SortRecords(lines, Duplicates::LaterStands);
    // Of the three Orcs the last one, numbered 3, is left, and it moves ahead of Troll.
    EXPECT_EQ(later.lines, Concat({MakeRecord("Orc", "3+1", "3"), MakeRecord("Troll")}));
    EXPECT_TRUE(later.changed);
    EXPECT_FALSE(SortRecords(later.lines, Duplicates::Refuse).changed);
    EXPECT_EQ(FirstOutOfOrder(lines), 17u + 16u);
    EXPECT_EQ(FirstOutOfOrder(later.lines), 0u);
}

TEST(Search, IgnoresCaseAndDiacritics) {
    // The literals are split after some escapes because a hex escape takes in the hex digits that
    // follow it, such as the e of "ert".
    EXPECT_EQ(FoldForSearch("\xC8"
                            "ert \xCF\xE1"
                            "bel \x8A\x8D\x8E\xDD"),
              "cert dabel stzy");
    const Lines lines = {"Sk\xF8"
                         "et",
                         "", "Kostliv\xFD ryt\xED\xF8", "\x80 5"};
    // Both the text and the lines are folded, so ý followed by a space and r is found in the third
    // line, across two words. An empty text finds nothing, although it is part of any line.
    const struct {
        Bytes text;
        std::vector<std::size_t> lines;
    } cases[] = {
        {"sk\xF8"
         "et",
         {0}},
        {"SKRET", {0}},
        {"skret", {0}},
        {"SK\xD8"
         "ET",
         {0}},
        {"rytir", {2}},
        {"\xFD r", {2}},
        {"\x80", {3}},
        {"", {}},
        {"skreti", {}},
        {"e", {0}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> got;
        // Hits count lines from 0, unlike the problems of the imports, which count from 1.
        for (const Hit& h : FindInLines(lines, c.text))
            got.push_back(h.line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

} // namespace
} // namespace velmar::bestiar
