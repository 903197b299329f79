// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/Json.h"

#include "bestiary/BestiaryFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <cstdio>

namespace velmar::bestiar {
namespace {

// Turns the lines of a bestiary into a JSON array and back, and writes the findings of a check as
// JSON. Export cuts the lines into records and takes each line from code page 1250 through UTF-8
// to Qt's strings. Import runs in stages: the encoding of the whole text, the JSON syntax, then
// each element and its fields. A failure in the first two stages ends the import at once, while
// problems with elements and fields are gathered. Lines are handed over only when no problem was
// found.
QString ToQt(std::string_view cp1250) {
    const std::string utf8 = ToUtf8(cp1250);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Export and import both take their keys from here, so the two agree. The index k is not checked
// and must be a valid one for FieldKeys.
QString KeyOf(std::size_t k) {
    return QString::fromLatin1(FieldKeys[k].data(), static_cast<qsizetype>(FieldKeys[k].size()));
}

// Line and column (from 1, in characters) of a byte offset of UTF-8 text.
SourceProblem PlaceOf(std::string_view utf8, std::size_t offset, std::string text) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == '\n') {
            ++line;
            column = 1;
        } else if ((b & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column, std::move(text)};
}

// Where the source writes the character as an escape, \u2713 or a pair of
// surrogates; npos when it cannot be found.
std::size_t FindEscape(std::string_view utf8, char32_t ch) {
    char escape[16];
    if (ch > 0xFFFF) {
        const char32_t v = ch - 0x10000;
        std::snprintf(escape, sizeof escape, "\\u%04x\\u%04x", 0xD800u + (v >> 10),
                      0xDC00u + (v & 0x3FF));
    } else {
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(ch));
    }
    const std::string_view wanted = escape;
    for (std::size_t i = 0; i + wanted.size() <= utf8.size(); ++i) {
        std::size_t k = 0;
        // The hexadecimal digits a to f match in either letter case; the "u" lies outside that
        // range and must be lower case.
        while (k < wanted.size() &&
               (utf8[i + k] == wanted[k] ||
                (wanted[k] >= 'a' && wanted[k] <= 'f' && utf8[i + k] == wanted[k] - 'a' + 'A')))
            ++k;
        if (k == wanted.size())
            return i;
    }
    return std::string_view::npos;
}

std::string ParseErrorText(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return "objekt nemá konec";
    case QJsonParseError::MissingNameSeparator:
        return "za klíčem chybí dvojtečka";
    case QJsonParseError::UnterminatedArray:
        return "pole nemá konec";
    case QJsonParseError::MissingValueSeparator:
        return "mezi hodnotami chybí čárka";
    case QJsonParseError::IllegalValue:
        return "neplatná hodnota";
    case QJsonParseError::TerminationByNumber:
        return "text končí uprostřed čísla";
    case QJsonParseError::IllegalNumber:
        return "neplatné číslo";
    case QJsonParseError::IllegalEscapeSequence:
        return "neplatná sekvence se zpětným lomítkem";
    case QJsonParseError::IllegalUTF8String:
        return "neplatný zápis UTF-8";
    case QJsonParseError::UnterminatedString:
        return "řetězec nemá konec";
    case QJsonParseError::MissingObject:
        return "chybí objekt";
    case QJsonParseError::DeepNesting:
        return "příliš hluboké vnoření";
    case QJsonParseError::DocumentTooLarge:
        return "dokument je příliš velký";
    case QJsonParseError::GarbageAtEnd:
        return "za koncem dokumentu je ještě text";
    default:
        return "chyba zápisu";
    }
}

std::string Element(qsizetype index) {
    return "prvek " + std::to_string(index + 1);
}

} // namespace

// Only whole records are written; lines after the last one are left out. QJsonObject keeps its
// keys sorted, so the output follows the keys and not the order of the fields.
std::string ExportJson(const Lines& lines) {
    QJsonArray array;
    for (std::size_t r = 0; r < RecordCount(lines); ++r) {
        QJsonObject object;
        for (std::size_t k = 0; k < CreatureRecordLines; ++k)
            object.insert(KeyOf(k), ToQt(lines[r * CreatureRecordLines + k]));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

ImportedLines ImportJson(std::string_view utf8) {
    // Characters written as themselves are refused at their place.
    EncodedText encoded = EncodeUtf8Text(utf8);
    if (!encoded.problems.empty())
        return Refused(std::move(encoded.problems));
    ImportedLines result;
    std::string_view text = utf8;
    // With the byte order mark cut off, offsets and columns count from the first real character.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        result.problems.push_back(PlaceOf(text, static_cast<std::size_t>(error.offset),
                                          "neplatný JSON: " + ParseErrorText(error.error)));
        return result;
    }
    if (!document.isArray()) {
        result.problems.push_back({1, 1, "JSON má být pole bytostí [{...}, ...]"});
        return result;
    }
    const QJsonArray array = document.array();
    Lines lines;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject()) {
            // Line and column 0 mean that no place is known; the text names the element instead,
            // counted from 1.
            result.problems.push_back({0, 0, Element(i) + " není objekt bytosti"});
            continue;
        }
        const QJsonObject object = array[i].toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::size_t k = 0; k < CreatureRecordLines && !known; ++k)
                known = it.key() == KeyOf(k);
            if (!known)
                result.problems.push_back(
                    {0, 0, Element(i) + ": neznámý klíč „" + it.key().toStdString() + "“"});
        }
        for (std::size_t k = 0; k < CreatureRecordLines; ++k) {
            const QJsonValue value = object.value(KeyOf(k));
            // A missing key still adds an empty line, so that each object gives exactly
            // CreatureRecordLines lines and later fields keep their positions. A JSON null is not
            // undefined and is refused below as a value that is no string.
            if (value.isUndefined()) {
                lines.push_back({});
                continue;
            }
            const std::string where = Element(i) + ", klíč " + std::string(FieldKeys[k]);
            if (!value.isString()) {
                result.problems.push_back({0, 0, where + ": hodnota má být řetězec"});
                lines.push_back({});
                continue;
            }
            const std::string line = value.toString().toStdString();
            EncodedText field = EncodeUtf8Text(line);
            for (const SourceProblem& p : field.problems) {
                // Only escapes get here; find the first one of the character.
                const auto d = QString::fromStdString(line).toUcs4();
                std::size_t at = std::string_view::npos;
                if (p.column >= 1 && p.column <= static_cast<std::size_t>(d.size()))
                    at = FindEscape(text,
                                    static_cast<char32_t>(d[static_cast<qsizetype>(p.column - 1)]));
                if (at != std::string_view::npos)
                    result.problems.push_back(PlaceOf(text, at, p.text));
                else
                    result.problems.push_back({0, 0, where + ": " + p.text});
            }
            // Each field is one line of the file; a line break inside would split it and shift all
            // the lines that follow.
            if (field.bytes.find_first_of("\r\n") != std::string::npos)
                result.problems.push_back(
                    {0, 0, where + ": hodnota obsahuje konec řádku, řádek bytosti ho mít nesmí"});
            lines.push_back(field.bytes);
        }
    }
    // Lines pushed for faulty fields are dropped here together with the rest.
    if (result.problems.empty())
        result.lines = std::move(lines);
    return result;
}

// The array is flat: each finding repeats its file name, and a file without findings does not
// appear. With no findings at all the result is an empty array.
std::string FindingsToJson(const std::vector<FileFindings>& files) {
    QJsonArray array;
    for (const FileFindings& file : files) {
        for (const Finding& f : file.findings) {
            QJsonObject object;
            object.insert("file", QFile::decodeName(QByteArray::fromStdString(file.fileName)));
            object.insert("line", static_cast<qint64>(f.line));
            object.insert("code", QString::fromStdString(f.code));
            object.insert("message", QString::fromStdString(f.text));
            array.append(object);
        }
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace velmar::bestiar
