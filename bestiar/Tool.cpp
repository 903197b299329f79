// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/Tool.h"

#include "bestiar/BestiaryFiles.h"
#include "bestiar/Json.h"
#include "bestiar/lib/Findings.h"
#include "bestiar/lib/Formats.h"
#include "bestiar/lib/Ordering.h"
#include "bestiar/lib/Search.h"
#include "bestiar/lib/Unicode.h"
#include "bestiary/BestiaryFile.h"
#include "bestiary/Editing.h"
#include "core/Errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTranslator>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace velmar::bestiar {
namespace {

// Runs the command line of the bestiary tool and answers with a status: 0 for success, 1 for a
// problem in the content or a refusal, 2 for misuse or failed reading or writing. RunTool parses
// the arguments into a Context and passes it to one command, which first refuses options that are
// not its own. Commands that write a bestiary load and check all their input first and end in
// Save. Results go to standard output and messages to standard error, so output can be piped on.
// Failed writes to standard output are looked for at the end of RunTool.
constexpr int Ok = 0;
constexpr int Problem = 1;
constexpr int Failure = 2;

// The texts of QCommandLineParser in Czech.
class ParserTranslator : public QTranslator {
public:
    // Answers only for the parser's own context. A null string, for another context or a text not
    // in the table, lets Qt go on to the next translator or the source text. The keys must match
    // Qt's English texts to the letter, and %1 must stay in the translation because the parser
    // fills it in.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        static const QHash<QString, QString> texts = {
            {"Displays help on commandline options.", "Vypíše tuto nápovědu."},
            {"Displays help including Qt specific options.",
             "Vypíše nápovědu i s přepínači knihovny Qt."},
            {"Displays version information.", "Vypíše verzi programu."},
            {"Usage: %1", "Použití: %1"},
            {"Options:", "Přepínače:"},
            {"Arguments:", "Argumenty:"},
            {"[options]", "[přepínače]"},
            {"Unknown option '%1'.", "Neznámý přepínač „%1“."},
            {"Unknown options: %1.", "Neznámé přepínače: %1."},
            {"Missing value after '%1'.", "Za „%1“ chybí hodnota."},
            {"Unexpected value after '%1'.", "Za „%1“ nemá být hodnota."},
        };
        return texts.value(QString::fromUtf8(sourceText));
    }
    // The base class counts a translator without a loaded file as empty; this one has its texts in
    // code.
    bool isEmpty() const override { return false; }
};

// Writes by size, so zero bytes inside the text go out as well. The result of the write is not
// looked at here; for standard output the error flag of the stream keeps it until RunTool asks.
void Print(std::FILE* to, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

void Say(const std::string& text) {
    Print(stderr, text + "\n");
}

// FILE:LINE: text, or FILE: text when there is no line.
std::string At(const std::string& file, std::size_t line, const std::string& text) {
    return line == 0 ? file + ": " + text : file + ":" + std::to_string(line) + ": " + text;
}

std::string At(const std::string& file, const SourceProblem& p) {
    if (p.line == 0)
        return file + ": " + p.text;
    if (p.column == 0)
        return At(file, p.line, p.text);
    return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + p.text;
}

// Points at the caller's vector without copying it. RunTool sets it before the first call of
// Native; while it is null, Native just encodes the name.
const std::vector<std::string>* g_rawArguments = nullptr;

// The file system's bytes of an argument: the very bytes given where they
// are not UTF-8 and so did not survive the decoding.
std::string Native(const QString& s) {
    if (g_rawArguments)
        for (const std::string& raw : *g_rawArguments)
            if (QFile::decodeName(QByteArray::fromStdString(raw)) == s)
                return raw;
    return QFile::encodeName(s).toStdString();
}

// Reports an unreadable file itself, so callers only pick their status and must not print a second
// message.
std::optional<Lines> Load(const std::string& file) {
    try {
        return LoadBestiaryFile(file);
    } catch (const Error&) {
        Say(file + ": soubor nelze přečíst");
        return std::nullopt;
    }
}

// The safe save of the program; the status of the command.
int Save(const std::string& file, const Lines& lines) {
    // Handlers are tried in order, so the two with a message of their own stand before the general
    // one, which adds the text of the exception.
    try {
        SaveBestiaryFile(file, lines);
        return Ok;
    } catch (const FileCreateError&) {
        Say(file + ": soubor nelze vytvořit ani přepsat; zůstal, jak byl");
    } catch (const WriteError&) {
        Say(file + ": zápis se nepodařil; soubor zůstal, jak byl");
    } catch (const Error& e) {
        Say(file + ": soubor nelze zapsat (" + std::string(e.what()) + ")");
    }
    return Failure;
}

bool Exists(const std::string& file) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing and
    // needs --force.
    return ::lstat(file.c_str(), &st) == 0;
}

// Returns nothing when the source cannot be read; an empty source is an empty string and not a
// failure. The stream buffer iterators take the bytes as they are, without skipping white space.
std::optional<std::string> ReadSource(const std::string& source) {
    if (source == "-") {
        std::string text{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
        if (std::cin.bad())
            return std::nullopt;
        return text;
    }
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted, while folders, pipes and
    // devices are refused before being opened.
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

// The parsed command line as the commands see it. An empty format means that none was given and
// the command picks its own default; an empty output means no -o. The parser is held by reference,
// so a Context must not outlive the call of RunTool that made it.
struct Context {
    QCommandLineParser& parser;
    QStringList args; // after the command
    QString format;
    std::string output;
    bool sort = false;
    bool force = false;
    bool overwriteDuplicates = false;
    bool checkOnly = false;
};

// Returns Failure so that a command can report and leave in one statement.
int Misuse(const std::string& text) {
    Say("velmar-bestiar: " + text);
    Say("Nápovědu vypíše velmar-bestiar --help.");
    return Failure;
}

// Refuses options that the command does not take.
std::optional<int> OnlyOptions(const Context& c, const QStringList& allowed) {
    for (const QString& name : c.parser.optionNames()) {
        if (name == "o")
            continue;
        // The option has two names and the parser lists the one that was typed. "output" is looked
        // up as "o", so a command's list needs only "o", while the message still shows --output.
        // The short form is skipped above and checked after the loop, to be reported with a single
        // dash.
        const QString canonical = name == "output" ? QStringLiteral("o") : name;
        if (!allowed.contains(canonical))
            return Misuse("přepínač --" + name.toStdString() + " k tomuto příkazu nepatří");
    }
    if (c.parser.isSet("o") && !allowed.contains("o"))
        return Misuse("přepínač -o k tomuto příkazu nepatří");
    return std::nullopt;
}

// An unreadable file does not stop the check: the remaining files are still looked at. In text
// form the findings are printed file by file; for JSON they are gathered, as the output has to be
// one array.
int Check(const Context& c) {
    if (auto misuse = OnlyOptions(c, {"format"}))
        return *misuse;
    if (c.args.isEmpty())
        return Misuse("check potřebuje aspoň jeden soubor");
    const QString format = c.format.isEmpty() ? QStringLiteral("text") : c.format;
    if (format != "text" && format != "json")
        return Misuse("check umí --format=text nebo json");
    int status = Ok;
    std::vector<FileFindings> all;
    for (const QString& arg : c.args) {
        const std::string file = Native(arg);
        try {
            FileFindings found{file, CheckBestiaryFile(file)};
            if (!found.findings.empty())
                status = std::max(status, Problem);
            if (format == "text")
                for (const Finding& f : found.findings)
                    Print(stdout, At(file, f.line, f.text) + "\n");
            all.push_back(std::move(found));
        } catch (const Error&) {
            Say(file + ": soubor nelze přečíst");
            status = Failure;
        }
    }
    if (format == "json")
        Print(stdout, FindingsToJson(all));
    return status;
}

int Export(const Context& c) {
    if (auto misuse = OnlyOptions(c, {"format"}))
        return *misuse;
    if (c.args.size() != 1)
        return Misuse("export potřebuje právě jeden soubor");
    const QString format = c.format.isEmpty() ? QStringLiteral("text") : c.format;
    if (format != "text" && format != "md" && format != "csv" && format != "json")
        return Misuse("export umí --format=text, md, csv nebo json");
    const std::string file = Native(c.args.front());
    if (format == "text") {
        // The text keeps every line, so that no file is refused.
        try {
            // The callback returns false when a piece was not written whole. This branch returns
            // before the check for an incomplete last record, as the text form does not leave that
            // record out.
            StreamTextFile(file, [](std::string_view piece) {
                return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
            });
        } catch (const Error&) {
            Say(file + ": soubor nelze přečíst");
            return Failure;
        }
        return Ok;
    }
    const std::optional<Lines> lines = Load(file);
    if (!lines)
        return Failure;
    std::string out;
    if (format == "md")
        out = ExportMarkdown(*lines);
    else if (format == "csv")
        out = ExportCsv(*lines);
    else
        out = ExportJson(*lines);
    Print(stdout, out);
    if (IsDamagedContent(*lines)) {
        const std::size_t whole = RecordCount(*lines) * CreatureRecordLines;
        Say(At(file, whole + 1,
               "neúplná poslední bytost (" + LineCountText(lines->size() - whole) +
                   ") ve výstupu chybí"));
        // The whole records have been printed by now; the status tells a script that the output is
        // not complete.
        return Problem;
    }
    return Ok;
}

// Sorts for import --sort and sort; reports refused duplicates.
std::optional<Lines> Sorted(const std::string& file, const Lines& lines, bool overwrite,
                            bool* changed) {
    // Without overwrite every duplicate name is reported and nothing is returned, so the caller
    // has nothing to save. With it the later record stands. changed may be null when the caller
    // does not need to know whether the order differed.
    const SortResult sorted =
        SortRecords(lines, overwrite ? Duplicates::LaterStands : Duplicates::Refuse);
    if (!sorted.duplicates.empty()) {
        for (const DuplicateName& d : sorted.duplicates)
            Say(At(file, d.laterLine,
                   "jméno " + Quoted(d.name) + " už má bytost na řádku " +
                       std::to_string(d.firstLine) +
                       "; nic se nezapsalo (--overwrite-duplicates ponechá tu pozdější)"));
        return std::nullopt;
    }
    if (changed)
        *changed = sorted.changed;
    return sorted.lines;
}

int Import(const Context& c) {
    if (auto misuse = OnlyOptions(c, {"format", "o", "sort", "force", "overwrite-duplicates"}))
        return *misuse;
    if (c.args.size() != 1)
        return Misuse("import potřebuje právě jeden zdroj (- čte standardní vstup)");
    if (c.output.empty())
        return Misuse("import potřebuje -o SOUBOR.bst");
    if (c.overwriteDuplicates && !c.sort)
        return Misuse("--overwrite-duplicates patří jen k --sort");
    const std::string source = Native(c.args.front());
    QString format = c.format;
    if (format.isEmpty()) {
        // The ending decides in any letter case, so "ORCI.CSV" is read as CSV. Any other name, and
        // also "-" for standard input, is taken as text.
        const QString lower = c.args.front().toLower();
        format = lower.endsWith(".csv")    ? QStringLiteral("csv")
                 : lower.endsWith(".json") ? QStringLiteral("json")
                                           : QStringLiteral("text");
    }
    if (format != "text" && format != "csv" && format != "json")
        return Misuse("import umí --format=text, csv nebo json");
    // Asked before the source is read, so a refusal does not first wait for standard input.
    if (!c.force && Exists(c.output)) {
        Say(c.output + ": soubor už existuje; přepíše ho jen --force");
        return Problem;
    }
    const std::optional<std::string> text = ReadSource(source);
    if (!text) {
        Say(source + ": zdroj nelze přečíst");
        return Failure;
    }
    ImportedLines imported = format == "csv"    ? ImportCsv(*text)
                             : format == "json" ? ImportJson(*text)
                                                : ImportText(*text);
    // One problem is enough to refuse the whole source, but all of them are printed, so they can
    // be corrected in one go.
    if (!imported.problems.empty()) {
        for (const SourceProblem& p : imported.problems)
            Say(At(source, p));
        Say(c.output + ": nic se nezapsalo");
        return Problem;
    }
    Lines lines = std::move(imported.lines);
    if (c.sort) {
        // Duplicates are reported under the name of the source, with line numbers counted in the
        // imported bestiary lines.
        std::optional<Lines> sorted = Sorted(source, lines, c.overwriteDuplicates, nullptr);
        if (!sorted)
            return Problem;
        lines = std::move(*sorted);
    }
    return Save(c.output, lines);
}

int Find(const Context& c) {
    if (auto misuse = OnlyOptions(c, {}))
        return *misuse;
    if (c.args.isEmpty() || c.args.size() > 2)
        return Misuse("find potřebuje TEXT a nejvýš jednu složku");
    const std::string query = c.args.front().toStdString();
    const EncodedText encoded = EncodeUtf8Text(query);
    // Only a query that is really empty stops here. One made up of characters the code page lacks
    // also has no usable bytes, but it has problems and gets the message below.
    if (encoded.bytes.empty() && encoded.problems.empty())
        return Misuse("hledaný text je prázdný");
    if (!encoded.problems.empty()) {
        Say("velmar-bestiar: hledaný text nemůže v bestiáři být: " + encoded.problems.front().text);
        return Problem;
    }
    // Without a folder argument the names are printed bare, without "./" in front.
    const bool here = c.args.size() == 1;
    const std::string dir = here ? std::string(".") : Native(c.args[1]);
    std::vector<std::string> files;
    try {
        files = ListBestiaryFiles(dir);
    } catch (const Error& e) {
        Say("velmar-bestiar: " + std::string(e.what()));
        return Failure;
    }
    // Finding nothing gives 1, as with grep, and the first hit turns it into 0. An unreadable file
    // is remembered apart, so hits in other files are still printed but the final status is 2.
    int status = Problem;
    bool failed = false;
    for (const std::string& name : files) {
        const std::string path = here ? name : (dir.ends_with('/') ? dir + name : dir + "/" + name);
        const std::optional<Lines> lines = Load(path);
        if (!lines) {
            failed = true;
            continue;
        }
        // Names and the lines of whole records.
        Lines whole = *lines;
        // Cuts off the lines after the last whole record, so that each hit belongs to a record
        // whose first line can be shown.
        whole.resize(RecordCount(*lines) * CreatureRecordLines);
        for (const Hit& hit : FindInLines(whole, encoded.bytes)) {
            const std::size_t first = hit.line / CreatureRecordLines * CreatureRecordLines;
            std::string out = path + ":" + std::to_string(hit.line + 1) + ": ";
            AppendUtf8(out, whole[first]);
            out += ": ";
            AppendUtf8(out, whole[hit.line]);
            out += '\n';
            Print(stdout, out);
            status = Ok;
        }
    }
    return failed ? Failure : status;
}

// Loads a file the editor could write into: a damaged one is refused, as
// nothing may be written from it.
int LoadWhole(const std::string& file, std::optional<Lines>& lines) {
    lines = Load(file);
    if (!lines)
        return Failure;
    if (IsDamagedContent(*lines)) {
        Say(At(file, RecordCount(*lines) * CreatureRecordLines + 1,
               "soubor má " + LineCountText(lines->size()) +
                   ", to není násobek 16; nic se nezapsalo"));
        return Problem;
    }
    return Ok;
}

int SortCommand(const Context& c) {
    if (auto misuse = OnlyOptions(c, {"check", "overwrite-duplicates"}))
        return *misuse;
    if (c.args.size() != 1)
        return Misuse("sort potřebuje právě jeden soubor");
    if (c.checkOnly && c.overwriteDuplicates)
        return Misuse("--check a --overwrite-duplicates nejdou spolu");
    const std::string file = Native(c.args.front());
    std::optional<Lines> lines;
    if (const int status = LoadWhole(file, lines); status != Ok)
        return status;
    if (c.checkOnly) {
        int status = Ok;
        if (const std::size_t at = FirstOutOfOrder(*lines); at != 0) {
            const std::string_view before = (*lines)[at - 1 - CreatureRecordLines];
            const std::string_view after = (*lines)[at - 1];
            Say(At(file, at,
                   "bytost " + Quoted(after) + " patří před " + Quoted(before) + " z řádku " +
                       std::to_string(at - CreatureRecordLines)));
            status = Problem;
        }
        // Run only for its report of duplicate names; the sorted lines are thrown away. Order and
        // duplicates are both checked, so one run can report both.
        if (!Sorted(file, *lines, false, nullptr))
            status = Problem;
        return status;
    }
    bool changed = false;
    const std::optional<Lines> sorted = Sorted(file, *lines, c.overwriteDuplicates, &changed);
    if (!sorted)
        return Problem;
    // A file already in order is not written again and stays untouched.
    if (!changed)
        return Ok;
    return Save(file, *sorted);
}

int Merge(const Context& c) {
    if (auto misuse = OnlyOptions(c, {"o", "force"}))
        return *misuse;
    if (c.args.isEmpty())
        return Misuse("merge potřebuje aspoň jeden vstupní soubor");
    if (c.output.empty())
        return Misuse("merge potřebuje -o VÝSLEDEK.bst");
    if (!c.force && Exists(c.output)) {
        Say(c.output + ": soubor už existuje; přepíše ho jen --force");
        return Problem;
    }
    // All inputs are read and checked before anything is placed. A damaged or unreadable one thus
    // ends the merge before any writing, and an output that is also an input has been read in
    // full.
    std::vector<std::pair<std::string, Lines>> inputs;
    for (const QString& arg : c.args) {
        const std::string file = Native(arg);
        std::optional<Lines> lines;
        if (const int status = LoadWhole(file, lines); status != Ok)
            return status;
        inputs.emplace_back(file, std::move(*lines));
    }
    Lines out{" "};
    // For each name, the file and line of the record placed last, kept only for the message about
    // replacement.
    std::map<Bytes, std::pair<std::string, std::size_t>> placed;
    for (const auto& [file, lines] : inputs) {
        // Steps by whole records. An input with fewer lines than one record adds nothing.
        for (std::size_t first = 0; first + CreatureRecordLines <= lines.size();
             first += CreatureRecordLines) {
            const Lines record(lines.begin() + static_cast<std::ptrdiff_t>(first),
                               lines.begin() +
                                   static_cast<std::ptrdiff_t>(first + CreatureRecordLines));
            const Bytes name(record[0]);
            try {
                PlaceRecord(out, record, c.output);
            } catch (const Error& e) {
                Say(At(file, first + 1, "bytost nelze zařadit (" + std::string(e.what()) + ")"));
                return Problem;
            }
            // try_emplace leaves an existing entry alone, so the message can still name the
            // earlier place. The entry is then moved on: with the same name in A, B and C, the
            // message for C points to B.
            const auto [it, fresh] = placed.try_emplace(name, file, first + 1);
            if (!fresh) {
                Say(At(file, first + 1,
                       "bytost " + Quoted(record[0]) + " přepsala stejnojmennou z " +
                           it->second.first + ":" + std::to_string(it->second.second)));
                it->second = {file, first + 1};
            }
        }
    }
    return Save(c.output, out);
}

} // namespace

// The arguments must begin with the program's name, as QCommandLineParser skips the first one, and
// a QCoreApplication must exist for the translator to be installed. rawArguments has to stay alive
// while the tool runs.
int RunTool(const QStringList& arguments, const std::vector<std::string>& rawArguments) {
    g_rawArguments = &rawArguments;
    // Installed before the options are added and the text is parsed, because the parser asks for
    // its translations as it goes.
    ParserTranslator translator;
    QCoreApplication::installTranslator(&translator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(
        "Kontroluje, převádí, prohledává a řadí soubory bestiáře programu Velmar.\n"
        "\n"
        "Příkazy:\n"
        "  check SOUBOR...          najde chyby, každou na řádek SOUBOR:ŘÁDEK: text\n"
        "  export SOUBOR            vypíše bytosti v UTF-8 (--format=text|md|csv|json)\n"
        "  import ZDROJ -o CÍL.bst  zapíše bestiář z textu, CSV nebo JSON (ZDROJ - je vstup)\n"
        "  find TEXT [SLOŽKA]       hledá bez ohledu na velikost písmen a diakritiku\n"
        "  sort SOUBOR              seřadí bytosti jako editor (--check jen ověří)\n"
        "  merge A.bst B.bst... -o CÍL.bst  spojí bestiáře jako Použij v editoru\n"
        "\n"
        "Návratová hodnota: 0 bez chyb, 1 když soubor má chybu nebo nic nezapsal,\n"
        "2 když soubor nejde přečíst či zapsat nebo je příkaz zadán špatně."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("příkaz"),
                                 QString::fromUtf8("check, export, import, find, sort nebo merge"));
    parser.addPositionalArgument(QStringLiteral("argumenty"),
                                 QString::fromUtf8("soubory, zdroj nebo hledaný text"),
                                 QStringLiteral("[argumenty...]"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QString::fromUtf8("formát: text, md, csv nebo json"),
                                    QStringLiteral("formát"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QString::fromUtf8("soubor, do kterého se zapisuje"),
                                    QStringLiteral("soubor"));
    const QCommandLineOption sort(QStringLiteral("sort"),
                                  QString::fromUtf8("seřadí bytosti jako editor"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QString::fromUtf8("přepíše existující soubor"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite-duplicates"),
        QString::fromUtf8("ze dvou bytostí stejného jména ponechá tu pozdější"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QString::fromUtf8("u sort jen ověří pořadí"));
    parser.addOptions({format, output, sort, force, overwrite, check});

    // parse only reports errors, while process would print them and end the program itself. That
    // way the message and the status 2 stay in the tool's own form.
    if (!parser.parse(arguments)) {
        Misuse(parser.errorText().toStdString());
        QCoreApplication::removeTranslator(&translator);
        return Failure;
    }
    // showHelp and showVersion end the process and do not return, so neither needs a command to be
    // given.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Ok);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    QStringList positional = parser.positionalArguments();
    QCoreApplication::removeTranslator(&translator);
    if (positional.isEmpty())
        return Misuse("chybí příkaz");
    // Takes the command off the list, so that args holds only what follows it.
    const QString command = positional.takeFirst();
    const Context c{parser,
                    positional,
                    parser.value(format),
                    Native(parser.value(output)),
                    parser.isSet(sort),
                    parser.isSet(force),
                    parser.isSet(overwrite),
                    parser.isSet(check)};

    int status;
    if (command == "check")
        status = Check(c);
    else if (command == "export")
        status = Export(c);
    else if (command == "import")
        status = Import(c);
    else if (command == "find")
        status = Find(c);
    else if (command == "sort")
        status = SortCommand(c);
    else if (command == "merge")
        status = Merge(c);
    else
        return Misuse("neznámý příkaz „" + command.toStdString() + "“");
    // Output is buffered, so a full disk may show only at the flush; ferror also catches writes
    // that failed earlier. Either one replaces the command's status, even a successful one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Say("velmar-bestiar: výstup nelze zapsat");
        return Failure;
    }
    return status;
}

} // namespace velmar::bestiar
