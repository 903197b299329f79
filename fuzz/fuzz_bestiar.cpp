// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exchange formats of velmar-bestiar: the CSV writer and reader, and the
// round trip of whole bestiaries through text and CSV.
//
// The first byte picks the property:
//   0: rows of fields made of any bytes, written as CSV, read back the same;
//   1: records made of every byte the code page defines and the five it does
//      not (only CR, LF and NUL cannot be in a line), saved as a bestiary,
//      exported as text and as CSV and imported again to the same bytes, and
//      sorted to what placing them one by one into a fresh list gives;
//   2: any text read as CSV; what reads without a problem writes and reads
//      back to the same rows, and every problem lies inside the text;
//   3: any text imported as text and as CSV; what imports without a problem
//      exports and imports back to the same lines; and the same bytes
//      checked as a bestiary file in small parts give the findings of one
//      pass over their line index.

#include "FuzzSupport.h"

#include "bestiar/lib/Csv.h"
#include "bestiar/lib/Findings.h"
#include "bestiar/lib/Formats.h"
#include "bestiar/lib/Ordering.h"
#include "bestiar/lib/Parts.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace velmar;
using namespace velmar::bestiar;
using namespace velmar::fuzz;

namespace {

std::vector<std::string> Texts(const CsvRow& row) {
    std::vector<std::string> out;
    for (const CsvField& f : row)
        out.push_back(f.text);
    return out;
}

std::vector<std::vector<std::string>> Rows(const CsvTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (const CsvRow& row : table.rows)
        rows.push_back(Texts(row));
    return rows;
}

std::string Write(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        const std::vector<std::string_view> fields(row.begin(), row.end());
        AppendCsvRow(out, fields);
    }
    return out;
}

void CsvRoundTrip(FuzzInput& in) {
    std::vector<std::vector<std::string>> rows;
    const int rowCount = in.byte() % 8;
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::string> row;
        const int fieldCount = 1 + in.byte() % 6;
        for (int f = 0; f < fieldCount; ++f)
            row.push_back(in.text(in.byte() % 12));
        rows.push_back(std::move(row));
    }
    const std::string text = Write(rows);
    const CsvTable back = ReadCsv(text);
    FuzzCheck(back.problems.empty(), "written CSV reads without a problem",
              [&] { return Escaped(text) + ": " + back.problems.front().text; });
    FuzzCheck(Rows(back) == rows, "CSV reads back the rows written", [&] { return Escaped(text); });
}

// A line of any bytes but CR, LF and NUL.
std::string LineFrom(FuzzInput& in) {
    std::string line = in.text(in.byte() % 24);
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            c = static_cast<char>(0x81 + (static_cast<unsigned char>(c) % 3));
    return line;
}

Lines PlacedOneByOne(const Lines& lines) {
    if (lines.empty())
        return lines;
    Lines out{" "};
    for (std::size_t first = 0; first < lines.size(); first += CreatureRecordLines)
        PlaceRecord(out,
                    Lines(lines.begin() + static_cast<std::ptrdiff_t>(first),
                          lines.begin() + static_cast<std::ptrdiff_t>(first + CreatureRecordLines)),
                    "fuzz.bst");
    return out;
}

void BestiaryRoundTrip(FuzzInput& in) {
    Lines lines;
    const int records = in.byte() % 5;
    for (int r = 0; r < records; ++r)
        for (std::size_t k = 0; k < CreatureRecordLines; ++k)
            lines.push_back(k == 0 && (in.byte() & 1) ? std::string(1, "AaB"[r % 3])
                                                      : LineFrom(in));
    const Bytes saved = JoinLines(lines);
    FuzzCheck(SplitLines(saved) == lines, "saved records load back");

    const ImportedLines text = ImportText(ExportText(lines));
    FuzzCheck(text.problems.empty() && JoinLines(text.lines) == saved,
              "text export and import give the same bytes", [&] { return Escaped(saved); });
    const ImportedLines csv = ImportCsv(ExportCsv(lines));
    FuzzCheck(csv.problems.empty() && JoinLines(csv.lines) == saved,
              "CSV export and import give the same bytes", [&] { return Escaped(saved); });

    const SortResult sorted = SortRecords(lines, Duplicates::LaterStands);
    FuzzCheck(sorted.lines == PlacedOneByOne(lines), "sorting is placing one by one",
              [&] { return Escaped(saved); });
    const SortResult refused = SortRecords(lines, Duplicates::Refuse);
    FuzzCheck(refused.duplicates.empty() == (sorted.lines.size() == lines.size()),
              "duplicates are refused exactly when a placing overwrites");
}

void AnyCsv(std::string_view text) {
    const CsvTable table = ReadCsv(text);
    std::size_t lines = 1;
    for (const char c : text)
        lines += c == '\n' || c == '\r';
    for (const SourceProblem& p : table.problems)
        FuzzCheck(p.line >= 1 && p.line <= lines && p.column >= 1,
                  "a problem lies inside the text");
    if (!table.problems.empty())
        return;
    const auto rows = Rows(table);
    const CsvTable again = ReadCsv(Write(rows));
    FuzzCheck(again.problems.empty() && Rows(again) == rows, "CSV read, written and read again");
}

void AnyImport(std::string_view text) {
    const ImportedLines fromText = ImportText(text);
    if (fromText.problems.empty()) {
        const ImportedLines again = ImportText(ExportText(fromText.lines));
        FuzzCheck(again.problems.empty() && again.lines == fromText.lines,
                  "imported text exports and imports back");
    } else {
        FuzzCheck(fromText.lines.empty(), "a refused import gives no line");
    }
    const ImportedLines fromCsv = ImportCsv(text);
    if (fromCsv.problems.empty()) {
        const ImportedLines again = ImportCsv(ExportCsv(fromCsv.lines));
        FuzzCheck(again.problems.empty() && again.lines == fromCsv.lines,
                  "imported CSV exports and imports back");
    }
}

void AnyCheck(std::string_view bytes) {
    const std::vector<Finding> byIndex = CheckBestiary(bytes, SplitLines(bytes));
    SetPartBytes(64);
    const std::vector<Finding> inParts = CheckBestiaryBytes(bytes);
    SetPartBytes(0);
    FuzzCheck(inParts == byIndex, "the check in parts finds what the line index finds",
              [&] { return Escaped(bytes); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    switch (in.byte() % 4) {
    case 0:
        CsvRoundTrip(in);
        break;
    case 1:
        BestiaryRoundTrip(in);
        break;
    case 2:
        AnyCsv(in.rest());
        break;
    default: {
        const std::string rest = in.rest();
        AnyImport(rest);
        AnyCheck(rest);
        break;
    }
    }
    return 0;
}
