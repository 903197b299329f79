// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Csv.h"

namespace velmar::bestiar {

// Turns rows of fields into CSV text and CSV text back into rows. Writing goes field by field,
// with quotes only where a field's bytes would otherwise be taken for structure. Reading makes a
// single forward pass: one loop builds rows, a field reader stops at the byte that ends each
// field, and both move through one shared position whose line and column are kept in step for
// error places. The first error ends the pass.
void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string_view>& fields) {
    if (fields.size() == 1 && fields[0].empty()) {
        out += "\"\"\r\n";
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendCsvField(out, fields[i]);
    }
    out += "\r\n";
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    CsvTable read() {
        CsvTable table;
        while (m_pos < m_text.size() && table.problems.empty()) {
            if (atLineEnd()) {
                skipLineEnd(); // a blank line
                continue;
            }
            CsvRow row;
            for (;;) {
                CsvField field;
                field.line = m_line;
                field.column = m_column;
                // A failed field drops the row being built; rows finished earlier stay in the
                // table beside the problem.
                if (!readField(field, table))
                    return table;
                row.push_back(std::move(field));
                if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                    // After a comma another field is always read, even at the end of the text, so
                    // "x," gives two fields, the second one empty.
                    advance();
                    continue;
                }
                skipLineEnd();
                break;
            }
            table.rows.push_back(std::move(row));
        }
        return table;
    }

private:
    bool atLineEnd() const { return m_text[m_pos] == '\r' || m_text[m_pos] == '\n'; }

    // Every consumed byte must pass through here, or the line and column drift from m_pos. For CR
    // LF the CR only moves the column and the LF then starts the new line.
    void advance() {
        if (m_text[m_pos] == '\n') {
            ++m_line;
            m_column = 1;
        } else if (m_text[m_pos] == '\r') {
            // A CR ends a line only when no LF follows; CR LF counts once.
            if (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n') {
                ++m_line;
                m_column = 1;
            } else {
                ++m_column;
            }
        } else {
            ++m_column;
        }
        ++m_pos;
    }

    // Takes one line end at most and does nothing at the end of the text, so a last row without a
    // line end closes the same way.
    void skipLineEnd() {
        if (m_pos < m_text.size() && m_text[m_pos] == '\r')
            advance();
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            advance();
    }

    bool fail(CsvTable& table, std::string text) {
        table.problems.push_back({m_line, m_column, std::move(text)});
        return false;
    }

    // On success m_pos rests on a comma, on a line end or at the end of the text, which read
    // relies on to choose between another field and the end of the row.
    bool readField(CsvField& field, CsvTable& table) {
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            // Kept because a missing closing quote is noticed only at the end of the text, far
            // from the quote to report.
            const std::size_t openLine = m_line;
            const std::size_t openColumn = m_column;
            advance();
            for (;;) {
                if (m_pos >= m_text.size()) {
                    table.problems.push_back(
                        {openLine, openColumn, "uvozovka na začátku pole se nikde neuzavírá"});
                    return false;
                }
                const char c = m_text[m_pos];
                if (c == '"') {
                    // A doubled quote stands for one, so "a""b" in quotes reads as a"b; a single
                    // one closes the field.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                        field.text += '"';
                        advance();
                        advance();
                        continue;
                    }
                    advance();
                    break;
                }
                field.text += c;
                advance();
            }
            if (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
                return fail(table, "za uzavírací uvozovkou smí být jen čárka nebo konec řádku");
            return true;
        }
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ',' || c == '\r' || c == '\n')
                break;
            if (c == '"')
                return fail(table, "uvozovka uprostřed pole, které nezačíná uvozovkou");
            field.text += c;
            advance();
        }
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::size_t m_column = 1;
};

} // namespace

CsvTable ReadCsv(std::string_view text) {
    return Reader(text).read();
}

} // namespace velmar::bestiar
