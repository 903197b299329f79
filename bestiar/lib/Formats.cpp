// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Formats.h"

#include "bestiar/lib/Csv.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"

#include <algorithm>
#include <memory>

namespace velmar::bestiar {

std::string LineCountText(std::size_t count) {
    const char* noun = "řádků";
    if (count == 1)
        noun = "řádek";
    else if (count >= 2 && count <= 4)
        noun = "řádky";
    return std::to_string(count) + " " + noun;
}

std::size_t RecordCount(const Lines& lines) {
    return lines.size() / CreatureRecordLines;
}

void AppendText(std::string& out, const Lines& lines) {
    // One buffer large enough for three bytes a character, cut to size at the
    // end, so that no line grows the text on its own.
    const std::size_t start = out.size();
    out.resize(start + 3 * lines.byteCount() + lines.size() + 1);
    char* p = out.data() + start;
    const Utf8Table& table = TheUtf8Table();
    for (const std::string_view line : lines) {
        p = AppendUtf8To(p, line, table);
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

namespace {

constexpr std::size_t StreamChunk = 64 * 1024;

// When no line holds a CR, LF or NUL of its own, the saved form of the list
// (every line followed by CR LF) without its CRs is the text; it comes in a
// few long spans, so the work is one conversion over the bytes.
bool StreamSavedText(const Lines& lines, const std::function<bool(std::string_view)>& write) {
    // Room for the bytes the conversion writes past its end.
    std::unique_ptr<char[]> buffer(new char[StreamChunk + 16]);
    char* const begin = buffer.get();
    char* p = begin;
    bool written = true;
    const bool taken = lines.forEachSavedChunk([&](std::string_view span) {
        while (!span.empty()) {
            const std::size_t room = (StreamChunk - static_cast<std::size_t>(p - begin)) / 3;
            if (room < 64) {
                written = write(std::string_view(begin, static_cast<std::size_t>(p - begin)));
                if (!written)
                    return false;
                p = begin;
                continue;
            }
            const std::size_t piece = std::min(room, span.size());
            p = AppendUtf8WithoutCrTo(p, span.substr(0, piece));
            span.remove_prefix(piece);
        }
        return true;
    });
    if (!taken || !written)
        return false;
    return p == begin || write(std::string_view(begin, static_cast<std::size_t>(p - begin)));
}

} // namespace

bool StreamText(const Lines& lines, const std::function<bool(std::string_view)>& write) {
    if (lines.firstLineWithBreak() == lines.size())
        return StreamSavedText(lines, write);
    constexpr std::size_t Chunk = StreamChunk;
    const Utf8Table& table = TheUtf8Table();
    std::string buffer(Chunk + 4, '\0');
    char* const begin = buffer.data();
    char* p = begin;
    for (std::string_view line : lines) {
        // A long line goes in pieces that each fit the buffer.
        while (3 * line.size() + 1 > Chunk - static_cast<std::size_t>(p - begin)) {
            if (p == begin) {
                const std::size_t piece = Chunk / 3;
                p = AppendUtf8To(p, line.substr(0, piece), table);
                line.remove_prefix(piece);
            }
            if (!write(std::string_view(begin, static_cast<std::size_t>(p - begin))))
                return false;
            p = begin;
        }
        p = AppendUtf8To(p, line, table);
        *p++ = '\n';
    }
    return p == begin || write(std::string_view(begin, static_cast<std::size_t>(p - begin)));
}

std::string ExportText(const Lines& lines) {
    std::string out;
    AppendText(out, lines);
    return out;
}

std::string ExportCsv(const Lines& lines) {
    std::string out;
    std::vector<std::string_view> header(FieldKeys.begin(), FieldKeys.end());
    AppendCsvRow(out, header);
    std::vector<std::string> utf8(CreatureRecordLines);
    std::vector<std::string_view> fields(CreatureRecordLines);
    for (std::size_t r = 0; r < RecordCount(lines); ++r) {
        for (std::size_t k = 0; k < CreatureRecordLines; ++k) {
            utf8[k] = ToUtf8(lines[r * CreatureRecordLines + k]);
            fields[k] = utf8[k];
        }
        AppendCsvRow(out, fields);
    }
    return out;
}

namespace {

// Backslashes every character that Markdown could take for markup.
std::string MarkdownEscaped(std::string_view cp1250) {
    std::string out;
    for (const char c : ToUtf8(cp1250)) {
        if (std::string_view("\\`*_[]<>|~").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string ExportMarkdown(const Lines& lines) {
    std::string out;
    for (std::size_t r = 0; r < RecordCount(lines); ++r) {
        const std::size_t first = r * CreatureRecordLines;
        if (r > 0)
            out += '\n';
        out += "## ";
        out += lines[first].empty() ? std::string("(bez jména)") : MarkdownEscaped(lines[first]);
        out += "\n\n| | |\n|---|---|\n";
        for (std::size_t k = 0; k < CreatureRecordLines; ++k) {
            out += "| ";
            out += FieldCaptions[k];
            out += " | ";
            out += MarkdownEscaped(lines[first + k]);
            out += " |\n";
        }
    }
    return out;
}

void CheckRecordStructure(const Lines& lines, std::vector<SourceProblem>& problems) {
    if (!IsDamagedContent(lines))
        return;
    const std::size_t whole = RecordCount(lines) * CreatureRecordLines;
    problems.push_back({whole + 1, 0,
                        "poslední bytost má jen " + std::to_string(lines.size() - whole) +
                            " z 16 řádků; bestiář musí mít 16 řádků na bytost"});
}

ImportedLines ImportText(std::string_view utf8) {
    ImportedLines result;
    EncodedText encoded = EncodeUtf8Text(utf8);
    result.problems = std::move(encoded.problems);
    const std::string_view text = encoded.bytes;
    std::size_t start = 0;
    std::size_t lineNumber = 1;
    Lines lines;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r' && end < text.size())
            --end;
        const std::string_view line = text.substr(start, end - start);
        if (const std::size_t cr = line.find('\r'); cr != std::string_view::npos)
            result.problems.push_back({lineNumber, cr + 1, "znak CR uprostřed řádku"});
        lines.push_back(line);
        start = next;
        ++lineNumber;
    }
    if (result.problems.empty())
        CheckRecordStructure(lines, result.problems);
    if (result.problems.empty())
        result.lines = std::move(lines);
    return result;
}

ImportedLines ImportCsv(std::string_view utf8) {
    ImportedLines result;
    EncodedText encoded = EncodeUtf8Text(utf8);
    if (!encoded.problems.empty()) {
        result.problems = std::move(encoded.problems);
        return result;
    }
    CsvTable table = ReadCsv(encoded.bytes);
    if (!table.problems.empty()) {
        result.problems = std::move(table.problems);
        return result;
    }
    if (table.rows.empty()) {
        result.problems.push_back({1, 1, "chybí řádek záhlaví se sloupci bytosti"});
        return result;
    }
    const CsvRow& header = table.rows.front();
    bool headerOk = header.size() == FieldKeys.size();
    for (std::size_t k = 0; headerOk && k < FieldKeys.size(); ++k)
        headerOk = header[k].text == FieldKeys[k];
    if (!headerOk) {
        std::string expected;
        for (const auto key : FieldKeys)
            expected += (expected.empty() ? "" : ",") + std::string(key);
        result.problems.push_back(
            {header.front().line, 1, "první řádek musí být záhlaví " + expected});
        return result;
    }
    Lines lines;
    lines.reserve((table.rows.size() - 1) * CreatureRecordLines, encoded.bytes.size());
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        if (row.size() != CreatureRecordLines) {
            result.problems.push_back(
                {row.front().line, 1,
                 "řádek má počet polí " + std::to_string(row.size()) + ", bytost jich má 16"});
            continue;
        }
        for (const CsvField& field : row) {
            if (const std::size_t at = field.text.find_first_of("\r\n"); at != std::string::npos)
                result.problems.push_back(
                    {field.line, field.column,
                     "pole obsahuje konec řádku, řádek bytosti ho mít nesmí"});
            lines.push_back(field.text);
        }
    }
    if (result.problems.empty())
        result.lines = std::move(lines);
    return result;
}

} // namespace velmar::bestiar
