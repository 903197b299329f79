// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Formats.h"

#include "bestiar/lib/Csv.h"
#include "bestiar/lib/Parts.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "core/Parallel.h"

#include <algorithm>
#include <memory>
#include <vector>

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

// Hands the bytes at begin .. p to write in pieces of at most StreamChunk.
bool WriteInPieces(const char* begin, const char* end,
                   const std::function<bool(std::string_view)>& write) {
    for (const char* at = begin; at != end;) {
        const auto piece = std::min<std::size_t>(StreamChunk, static_cast<std::size_t>(end - at));
        if (!write(std::string_view(at, piece)))
            return false;
        at += piece;
    }
    return true;
}

// Converts a long span of the saved form in parts on the machine's cores,
// each into a buffer of its own, and writes the buffers in order. Dropping a
// CR and converting a byte look at that byte alone, so the span may be cut
// anywhere. The parts go in rounds of as many as a file is cut into at
// most, a few megabytes, so that a large file is never held twice.
class ParallelConverter {
public:
    ParallelConverter() : m_part(PartBytes()), m_round(std::max<std::size_t>(MostParts(), 2)) {}

    bool put(std::string_view span, const std::function<bool(std::string_view)>& write) {
        while (!span.empty()) {
            const std::size_t count = std::min(m_round, (span.size() + m_part - 1) / m_part);
            if (m_buffers.size() < count)
                m_buffers.resize(count);
            RunInParallel(count, [&](std::size_t k) {
                Buffer& b = m_buffers[k];
                // Room for three bytes a byte and what the conversion writes
                // past its end.
                if (!b.bytes)
                    b.bytes = std::make_unique_for_overwrite<char[]>(3 * m_part + 16);
                b.size = static_cast<std::size_t>(
                    AppendUtf8WithoutCrTo(b.bytes.get(), span.substr(k * m_part, m_part)) -
                    b.bytes.get());
            });
            for (std::size_t k = 0; k < count; ++k)
                if (!WriteInPieces(m_buffers[k].bytes.get(),
                                   m_buffers[k].bytes.get() + m_buffers[k].size, write))
                    return false;
            span.remove_prefix(std::min(span.size(), count * m_part));
        }
        return true;
    }

private:
    struct Buffer {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::size_t m_part;
    std::size_t m_round; // parts a round
    std::vector<Buffer> m_buffers;
};

// When no line holds a CR, LF or NUL of its own, the saved form of the list
// (every line followed by CR LF) without its CRs is the text; it comes in a
// few long spans, so the work is one conversion over the bytes, in parts at
// once where a span is long.
bool StreamSavedText(const Lines& lines, const std::function<bool(std::string_view)>& write) {
    // Room for the bytes the conversion writes past its end.
    std::unique_ptr<char[]> buffer(new char[StreamChunk + 16]);
    char* const begin = buffer.get();
    char* p = begin;
    bool written = true;
    std::unique_ptr<ParallelConverter> parallel;
    const bool taken = lines.forEachSavedChunk([&](std::string_view span) {
        if (span.size() >= 2 * PartBytes()) {
            written = WriteInPieces(begin, p, write);
            p = begin;
            if (!parallel)
                parallel = std::make_unique<ParallelConverter>();
            written = written && parallel->put(span, write);
            return written;
        }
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

bool StreamTextFile(const std::string& fileName,
                    const std::function<bool(std::string_view)>& write) {
    SurveyedFile file = ReadSurveyed(fileName);
    if (!file.clean())
        return StreamText(file.index(), write);
    // Every CR of clean bytes is that of a CR LF, so that dropping the CRs
    // gives the lines each followed by LF.
    if (file.size < 2 * PartBytes()) {
        std::string out;
        out.resize(3 * file.size + 16);
        char* const end = AppendUtf8WithoutCrTo(out.data(), file.view());
        return WriteInPieces(out.data(), end, write);
    }
    return ParallelConverter().put(file.view(), write);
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

ImportedLines Refused(std::vector<SourceProblem> problems) {
    ImportedLines result;
    result.problems = std::move(problems);
    return result;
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
    EncodedText encoded = EncodeUtf8Text(utf8);
    if (!encoded.problems.empty())
        return Refused(std::move(encoded.problems));
    CsvTable table = ReadCsv(encoded.bytes);
    if (!table.problems.empty())
        return Refused(std::move(table.problems));
    ImportedLines result;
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
