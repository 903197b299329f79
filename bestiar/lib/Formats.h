// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The exchange formats of a bestiary, in UTF-8: text, Markdown and CSV (JSON
// lives with the tool, on Qt's JSON classes).
//
// text is every line of the list followed by LF; csv is a header row of the
// sixteen field keys and one row per whole record; md is a card per whole
// record under its name. Reading text takes LF or CR LF as the line end;
// reading csv wants the header row and sixteen fields in every row. Both
// read the source as UTF-8 and give the lines in code page 1250, or the
// problems with their line and column; then no line is given:
//   ExportText({"Orc", "", "3+1"}) == "Orc\n\n3+1\n"
//   ImportText("Orc\n\n3+1\n").lines == {"Orc", "", "3+1"}
// The text of a list with 0, 1 (the fresh placeholder) or a multiple of 16
// lines reads back as the same list; any other line count is refused.

#include "bestiar/lib/Unicode.h"
#include "core/Bytes.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

// The keys of the sixteen lines of a record in CSV and JSON.
inline constexpr std::array<std::string_view, 16> FieldKeys = {
    "nazev",    "radek_2",      "zivotaschopnost", "utocne_cislo",   "obranne_cislo", "odolnost",
    "velikost", "zranitelnost", "pohyblivost",     "inteligence",    "sila_mysli",    "presvedceni",
    "poklady",  "zkusenost",    "radek_15",        "zvlastni_utoky",
};

// The captions of the main window's card, and names for the two lines it
// leaves without one.
inline constexpr std::array<std::string_view, 16> FieldCaptions = {
    "Název:",         "Řádek 2:",     "Životaschopnost:", "Útočné číslo:",
    "Obranné číslo:", "Odolnost:",    "Velikost:",        "Zranitelnost:",
    "Pohyblivost:",   "Inteligence:", "Síla mysli/ZSM:",  "Přesvědčení:",
    "Poklady:",       "Zkušenost:",   "Řádek 15:",        "Zvláštní útoky:",
};

// A count of lines in Czech: "1 řádek", "3 řádky", "19 řádků".
std::string LineCountText(std::size_t count);

// The number of whole records of a list.
std::size_t RecordCount(const Lines& lines);

void AppendText(std::string& out, const Lines& lines);
// The same text handed to write in pieces of at most a few dozen kilobytes,
// for output too large to hold twice; stops when write returns false.
bool StreamText(const Lines& lines, const std::function<bool(std::string_view)>& write);
// The text of a bestiary file, as StreamText gives that of its lines, in
// pieces of at most a few dozen kilobytes. A file whose every line ends in
// CR LF and that holds no NUL nor undefined byte is read and converted in
// parts on the machine's cores, without indexing its lines. Throws
// FileOpenError when the file cannot be read; returns whether write took
// every piece.
bool StreamTextFile(const std::string& fileName,
                    const std::function<bool(std::string_view)>& write);
std::string ExportText(const Lines& lines);
std::string ExportCsv(const Lines& lines);
std::string ExportMarkdown(const Lines& lines);

struct ImportedLines {
    Lines lines;
    std::vector<SourceProblem> problems;
};

// An import refused for its problems, without lines.
ImportedLines Refused(std::vector<SourceProblem> problems);

ImportedLines ImportText(std::string_view utf8);
ImportedLines ImportCsv(std::string_view utf8);

// Refuses a line count that is neither 0, the fresh placeholder, nor a
// multiple of 16, naming the first line of the partial record.
void CheckRecordStructure(const Lines& lines, std::vector<SourceProblem>& problems);

} // namespace velmar::bestiar
