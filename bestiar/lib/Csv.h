// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Comma-separated values after RFC 4180: fields separated by commas, rows
// ended by CR LF, a field in double quotes when it holds a comma, a quote, a
// CR or an LF, a quote inside such a field doubled.
//
// AppendCsvRow writes one row; a row of one empty field is written "" so
// that it reads back as that row and not as a blank line. ReadCsv also takes
// LF or a lone CR as a row end and a last row without one, skips blank lines,
// and keeps for every field the line and column (from 1, in bytes) where it
// starts. A quote inside an unquoted field, text after a closing quote and
// a quote never closed are errors with their place:
//   AppendCsvRow(out, {"a", "b,c", "say \"hi\""}) appends
//       a,"b,c","say ""hi"""\r\n
//   ReadCsv("x,\"y\r\nz\"\n") gives one row {"x", "y\r\nz"}

#include "bestiar/lib/Unicode.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::bestiar {

struct CsvField {
    std::string text;
    std::size_t line = 1;
    std::size_t column = 1;
};

using CsvRow = std::vector<CsvField>;

struct CsvTable {
    std::vector<CsvRow> rows;
    // Empty when the text was read whole; else the first error.
    std::vector<SourceProblem> problems;
};

void AppendCsvField(std::string& out, std::string_view field);
// fields must not be empty.
void AppendCsvRow(std::string& out, const std::vector<std::string_view>& fields);

CsvTable ReadCsv(std::string_view text);

} // namespace velmar::bestiar
