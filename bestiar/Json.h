// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The JSON forms of a bestiary and of the findings of a check, on Qt's JSON
// classes.
//
// A bestiary is an array with one object per whole record, the sixteen
// field keys of bestiar/lib/Formats.h as keys and the lines as strings:
//   [{"nazev": "Orc", "radek_2": "", "zivotaschopnost": "3+1", ...}]
// Reading takes such an array; a key left out is an empty line, an unknown
// key or a value that is not a string is refused. A character that code
// page 1250 cannot hold is refused at its line and column, also when the
// source writes it as an escape such as \u2713.

#include "bestiar/lib/Findings.h"
#include "bestiar/lib/Formats.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

std::string ExportJson(const Lines& lines);
ImportedLines ImportJson(std::string_view utf8);

struct FileFindings {
    std::string fileName;
    std::vector<Finding> findings;
};

std::string FindingsToJson(const std::vector<FileFindings>& files);

} // namespace velmar::bestiar
