// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// velmar-bestiar run as a program: exit statuses, messages, round trips
// through every format, refusals that write nothing, and find.

#include "BestiaryTestSupport.h"
#include "bestiar/Json.h"
#include "bestiar/lib/Unicode.h"
#include "bestiary/BestiaryFile.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <string>
#include <vector>

namespace velmar::bestiar {
namespace {

using test::MakeRecord;
using test::ReadBytes;
using test::Snapshot;
using test::TempDir;
using test::WriteBytes;

// The tests start the velmar-bestiar executable as a child process and judge it from outside, by
// exit status, both output streams and the bytes left on disk. A fixture owns a temporary
// directory that serves as the child's working directory, so tests write files there by full path
// and pass the tool bare names. Tool starts it directly with text arguments, while Shell goes
// through a shell for file names that are not valid UTF-8. The statuses expected throughout are 0
// for success, 1 for findings, refusals or no match, and 2 for bad usage or something that cannot
// be read.
struct Result {
    // Stays -1 when the program did not start or crashed, a value that no expectation here
    // accepts.
    int status = -1;
    std::string out;
    std::string err;
};

Result Tool(const std::string& dir, const std::vector<std::string>& args,
            const std::string& input = {}) {
    // Running inside the directory keeps messages short and predictable: the tool prints
    // "bad.bst:17:" and not a random temporary path.
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir));
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    process.start(QStringLiteral(VELMAR_BESTIAR), list);
    // A start that fails returns the default Result, whose -1 makes the status checks of the
    // calling test fail.
    if (!process.waitForStarted())
        return {};
    // The write is only buffered here; the bytes reach the child while waitForFinished runs.
    // Closing the channel then gives the child end of input, without which an import from "-"
    // would go on waiting for more.
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(60000);
    Result run;
    // exitCode means something only after a normal exit, so a crash is mapped to -1 first.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

Lines Concat(std::initializer_list<Lines> records) {
    Lines out;
    for (const Lines& r : records)
        out.insert(out.size(), r);
    return out;
}

// The records of the round trip: every byte the code page defines and the
// five it does not, quotes, commas and blanks.
Lines Varied() {
    Lines lines = Concat({MakeRecord("Goblin"), MakeRecord("Orc, \"big\""),
                          MakeRecord("\xC8"
                                     "ert")});
    // CR and LF are left out because they end lines in the file, and the loop starts at 1, so NUL
    // is left out too. That leaves 253 different bytes in one line.
    Bytes all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    lines.set(15, all);
    lines.set(1, " ");
    lines.set(30, "\t");
    return lines;
}

// GoogleTest builds a new fixture for each test, so a test begins with an empty directory and
// leaves nothing for the next. Use file() for paths the test process opens itself, and bare names
// in arguments to run().
class ToolTest : public testing::Test {
protected:
    TempDir m_dir;
    std::string file(const std::string& name) const { return m_dir.file(name); }
    Result run(const std::vector<std::string>& args, const std::string& input = {}) {
        return Tool(m_dir.path(), args, input);
    }
};

TEST_F(ToolTest, CheckStatusesAndFindings) {
    // Names are in byte order here and the vitalities are the defaults, so this file has nothing
    // to report.
    WriteBytes(file("good.bst"), JoinLines(Concat({MakeRecord("Goblin"), MakeRecord("Orc")})));
    Lines bad = Concat({MakeRecord("Orc"), MakeRecord("Goblin", "0+0")});
    WriteBytes(file("bad.bst"), JoinLines(bad));

    Result good = run({"check", "good.bst"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");

    // The faultless file adds no output, and one file with findings is enough to make the status
    // of the whole run 1.
    Result found = run({"check", "good.bst", "bad.bst"});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(
        found.out,
        "bad.bst:17: bytost „Goblin“ patří před „Orc“ z řádku 1; editor řadí jména podle bajtů\n"
        "bad.bst:19: životaschopnost „0+0“ nedá bytosti nikdy ani jeden život; souboj ji "
        "odmítne\n");

    // An unreadable file outranks findings: bad.bst alone would give 1, yet the run ends with 2.
    Result missing = run({"check", "bad.bst", "missing.bst"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "missing.bst: soubor nelze přečíst\n");

    // Usage errors share status 2: no file, an option check does not take, an unknown format, an
    // unknown command, an unknown option, and no arguments.
    EXPECT_EQ(run({"check"}).status, 2);
    EXPECT_EQ(run({"check", "--sort", "good.bst"}).status, 2);
    EXPECT_EQ(run({"check", "--format=xml", "good.bst"}).status, 2);
    EXPECT_EQ(run({"frobnicate"}).status, 2);
    EXPECT_EQ(run({"--nonsense"}).status, 2);
    EXPECT_EQ(run({}).status, 2);
}

TEST_F(ToolTest, CheckAsJson) {
    WriteBytes(file("bad.bst"), JoinLines(MakeRecord("", "3x1")));
    const Result r = run({"check", "--format=json", "bad.bst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"code\": \"empty-name\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"line\": 3"), std::string::npos);
    EXPECT_NE(r.out.find("\"file\": \"bad.bst\""), std::string::npos);
    // A file of zero bytes is a valid bestiary without creatures, so the result is an empty array,
    // still spread over two lines.
    WriteBytes(file("good.bst"), "");
    EXPECT_EQ(run({"check", "--format=json", "good.bst"}).out, "[\n]\n");
}

TEST_F(ToolTest, HelpAndVersion) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Použití:"), std::string::npos);
    EXPECT_NE(help.out.find("merge A.bst B.bst"), std::string::npos);
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so comparing with 0 is a prefix test that
    // leaves the version number open.
    EXPECT_EQ(version.out.rfind("velmar-bestiar ", 0), 0u);
}

// ToolTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class RoundTrip : public ToolTest, public testing::WithParamInterface<const char*> {};

TEST_P(RoundTrip, ExportThenImportGivesTheSameBytes) {
    const std::string format = GetParam();
    // The cases are a file of zero bytes, three records with awkward content, and a single plain
    // record.
    const Lines cases[] = {Lines{}, Varied(), MakeRecord("Orc")};
    for (const Lines& lines : cases) {
        WriteBytes(file("in.bst"), JoinLines(lines));
        const Result exported = run({"export", "in.bst", "--format=" + format});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // What export printed becomes the standard input of import, so no file name hints at the
        // format and it must be given. From the second case on out.bst exists, hence --force.
        const Result imported =
            run({"import", "-", "--format=" + format, "-o", "out.bst", "--force"}, exported.out);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ReadBytes(file("out.bst")), JoinLines(lines)) << format;
    }
}

// These names go straight into --format=, for export and import alike, so a name added here must
// be known to both.
INSTANTIATE_TEST_SUITE_P(Bestiar, RoundTrip, testing::Values("text", "csv", "json"));

TEST_F(ToolTest, ExportFormats) {
    // Byte F8 is "ř" in code page 1250 and becomes two bytes in the UTF-8 output. The prefix
    // lengths below count bytes: "Skřet" takes 6, and with two newlines and "3" that makes 9.
    WriteBytes(file("a.bst"), JoinLines(MakeRecord("Sk\xF8"
                                                   "et")));
    EXPECT_EQ(run({"export", "a.bst"}).out.substr(0, 9), "Skřet\n\n3");
    const Result md = run({"export", "a.bst", "--format=md"});
    EXPECT_EQ(md.out.substr(0, 10), "## Skřet\n");
    const Result csv = run({"export", "a.bst", "--format=csv"});
    EXPECT_EQ(csv.out.substr(0, 15), "nazev,radek_2,z");
    // The rows end in CRLF, and the empty second line of the record stays as an empty column
    // between name and vitality.
    EXPECT_NE(csv.out.find("\r\nSkřet,,3+2,"), std::string::npos);
    EXPECT_EQ(run({"export", "a.bst", "--format=pdf"}).status, 2);
    EXPECT_EQ(run({"export", "missing.bst"}).status, 2);

    // A partial last record is kept by text and reported by the others.
    WriteBytes(file("b.bst"), JoinLines(MakeRecord("Orc")) + "x\r\n");
    EXPECT_EQ(run({"export", "b.bst"}).status, 0);
    const Result partial = run({"export", "b.bst", "--format=csv"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.err.rfind("b.bst:17: ", 0), 0u);
}

TEST_F(ToolTest, ImportRefusesAndWritesNothing) {
    // Runs a command that must fail and compares snapshots from before and after, so a new file,
    // changed bytes or changed permissions all count as writing. Messages are compared only over
    // the length of the expected text, so callers may give just the beginning.
    const auto refused = [&](const std::vector<std::string>& args, const std::string& input,
                             int status, const std::string& err) {
        const auto before = Snapshot(m_dir.path());
        const Result r = run(args, input);
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_EQ(r.err.substr(0, err.size()), err);
        EXPECT_EQ(Snapshot(m_dir.path()), before);
    };
    // The record is plain ASCII, so its bytes are already valid UTF-8 and need no conversion
    // before they serve as text input.
    std::string text;
    for (const std::string_view line : MakeRecord("Orc"))
        text += std::string(line) + "\n";
    std::string bad = text;
    bad.replace(bad.find("kousnuti"), 3, "k✓u");
    WriteBytes(file("src.txt"), bad);
    refused({"import", "src.txt", "-o", "new.bst"}, "", 1,
            "src.txt:16:2: znak „✓“ (U+2713) nelze zapsat v kódové stránce 1250\n");
    // Read from standard input, the source is called "-" in messages, with the same position.
    refused({"import", "-", "-o", "new.bst"}, bad, 1, "-:16:2: znak „✓“");
    refused({"import", "-", "-o", "new.bst"}, text + "x\n", 1, "-:17: poslední bytost má jen 1");

    const std::string json = "[\n {\"nazev\": \"Orc\",\n  \"poklady\": \"\\u2713\"}\n]\n";
    refused({"import", "-", "--format=json", "-o", "new.bst"}, json, 1,
            "-:3:15: znak „✓“ (U+2713)");
    // Errors about the structure of well-formed JSON name the element, counted from 1, instead of
    // a line and column.
    refused({"import", "-", "--format=json", "-o", "new.bst"}, "[{\"jmeno\": \"Orc\"}]", 1,
            "-: prvek 1: neznámý klíč „jmeno“");
    refused({"import", "-", "--format=json", "-o", "new.bst"}, "[{\"nazev\": 3}]", 1,
            "-: prvek 1, klíč nazev: hodnota má být řetězec");
    refused({"import", "-", "--format=json", "-o", "new.bst"}, "{\n  \"nazev\" 3}", 1,
            "-:2:12: neplatný JSON: za klíčem chybí dvojtečka\n");

    WriteBytes(file("old.bst"), "keep\r\n");
    refused({"import", "-", "-o", "old.bst"}, text, 1,
            "old.bst: soubor už existuje; přepíše ho jen --force\n");
    // From here the status is 2: the source cannot be read, the output is not named, or
    // --overwrite-duplicates is given without --sort.
    refused({"import", "missing.txt", "-o", "new.bst"}, "", 2, "missing.txt: zdroj nelze přečíst");
    refused({"import", "-"}, text, 2, "velmar-bestiar: import potřebuje -o");
    refused({"import", "-", "-o", "new.bst", "--overwrite-duplicates"}, text, 2, "velmar-bestiar:");

    const std::string twice = text + text;
    refused({"import", "-", "-o", "new.bst", "--sort"}, twice, 1,
            "-:17: jméno „Orc“ už má bytost na řádku 1");

    // The same sources go through where they should.
    EXPECT_EQ(run({"import", "-", "-o", "new.bst"}, twice).status, 0);
    EXPECT_EQ(ReadBytes(file("new.bst")),
              JoinLines(Concat({MakeRecord("Orc"), MakeRecord("Orc")})));
    EXPECT_EQ(
        run({"import", "-", "-o", "old.bst", "--force", "--sort", "--overwrite-duplicates"}, twice)
            .status,
        0);
    EXPECT_EQ(ReadBytes(file("old.bst")), JoinLines(MakeRecord("Orc")));
}

TEST_F(ToolTest, ImportSortsAsTheEditor) {
    std::string text;
    // The expected order follows unsigned byte values: G 47, O 4F, T 54, o 6F, then C8 for "Č".
    // Compared as signed characters, C8 would come first.
    for (const char* name : {"orc", "Troll",
                             "\xC8"
                             "ert",
                             "Orc", "Goblin"})
        for (const std::string_view line : MakeRecord(name))
            text += ToUtf8(line) + "\n";
    ASSERT_EQ(run({"import", "-", "-o", "s.bst", "--sort"}, text).status, 0);
    EXPECT_EQ(ReadBytes(file("s.bst")), JoinLines(Concat({MakeRecord("Goblin"), MakeRecord("Orc"),
                                                          MakeRecord("Troll"), MakeRecord("orc"),
                                                          MakeRecord("\xC8"
                                                                     "ert")})));
    // The format follows the source's name unless given.
    WriteBytes(file("s.csv"), run({"export", "s.bst", "--format=csv"}).out);
    ASSERT_EQ(run({"import", "s.csv", "-o", "c.bst"}).status, 0);
    EXPECT_EQ(ReadBytes(file("c.bst")), ReadBytes(file("s.bst")));
}

TEST_F(ToolTest, SortInPlaceAndCheck) {
    const Lines unsorted = Concat({MakeRecord("Troll"), MakeRecord("Orc"), MakeRecord("Goblin")});
    WriteBytes(file("u.bst"), JoinLines(unsorted));
    // With --check the file is only judged. Goblin is out of place too, but the exact comparison
    // shows that the report stops at the first misplaced record.
    const Result checked = run({"sort", "--check", "u.bst"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, "u.bst:17: bytost „Orc“ patří před „Troll“ z řádku 1\n");
    EXPECT_EQ(ReadBytes(file("u.bst")), JoinLines(unsorted));

    EXPECT_EQ(run({"sort", "u.bst"}).status, 0);
    const Bytes sorted =
        JoinLines(Concat({MakeRecord("Goblin"), MakeRecord("Orc"), MakeRecord("Troll")}));
    EXPECT_EQ(ReadBytes(file("u.bst")), sorted);
    EXPECT_EQ(run({"sort", "--check", "u.bst"}).status, 0);
    // Besides the content, this checks that sorting in place leaves no helper file behind.
    EXPECT_EQ(TempDir::EntriesOf(m_dir.path()), (std::set<std::string>{"u.bst"}));

    const Lines twice = Concat(
        {MakeRecord("Orc", "3+1", "a"), MakeRecord("Goblin"), MakeRecord("Orc", "3+1", "b")});
    WriteBytes(file("d.bst"), JoinLines(twice));
    const Result dup = run({"sort", "d.bst"});
    EXPECT_EQ(dup.status, 1);
    EXPECT_EQ(dup.err.rfind("d.bst:33: jméno „Orc“ už má bytost na řádku 1", 0), 0u);
    EXPECT_EQ(ReadBytes(file("d.bst")), JoinLines(twice));
    EXPECT_EQ(run({"sort", "--overwrite-duplicates", "d.bst"}).status, 0);
    EXPECT_EQ(ReadBytes(file("d.bst")),
              JoinLines(Concat({MakeRecord("Goblin"), MakeRecord("Orc", "3+1", "b")})));

    // Two lines are no whole record, so sort refuses the file and leaves its bytes alone.
    WriteBytes(file("p.bst"), "a\r\nb\r\n");
    EXPECT_EQ(run({"sort", "p.bst"}).status, 1);
    EXPECT_EQ(ReadBytes(file("p.bst")), "a\r\nb\r\n");
    EXPECT_EQ(run({"sort", "missing.bst"}).status, 2);
}

TEST_F(ToolTest, MergePlacesAsTheEditorsSave) {
    // The inputs need not be sorted: Troll stands before Orc here, yet the merged file comes out
    // in name order.
    WriteBytes(file("a.bst"),
               JoinLines(Concat({MakeRecord("Troll"), MakeRecord("Orc", "3+1", "a")})));
    WriteBytes(file("b.bst"),
               JoinLines(Concat({MakeRecord("Goblin"), MakeRecord("Orc", "3+1", "b")})));
    // A single line with one blank is a fresh file without creatures; merge accepts it, although
    // it is no whole record.
    WriteBytes(file("fresh.bst"), " \r\n");
    const Result merged = run({"merge", "a.bst", "fresh.bst", "b.bst", "-o", "m.bst"});
    EXPECT_EQ(merged.status, 0);
    // The file named later wins a clash of names. The replacement is reported on standard error
    // while the status stays 0.
    EXPECT_EQ(merged.err, "b.bst:17: bytost „Orc“ přepsala stejnojmennou z a.bst:17\n");
    EXPECT_EQ(ReadBytes(file("m.bst")),
              JoinLines(Concat(
                  {MakeRecord("Goblin"), MakeRecord("Orc", "3+1", "b"), MakeRecord("Troll")})));

    const auto before = Snapshot(m_dir.path());
    EXPECT_EQ(run({"merge", "a.bst", "-o", "m.bst"}).status, 1);
    WriteBytes(file("p.bst"), "a\r\n");
    // Taken after p.bst is written, as that file would otherwise count as a change made by the
    // refused merges.
    const auto withPartial = Snapshot(m_dir.path());
    EXPECT_EQ(run({"merge", "a.bst", "p.bst", "-o", "n.bst"}).status, 1);
    EXPECT_EQ(run({"merge", "a.bst", "missing.bst", "-o", "n.bst"}).status, 2);
    EXPECT_EQ(run({"merge", "a.bst"}).status, 2);
    EXPECT_EQ(Snapshot(m_dir.path()), withPartial);
    (void)before;

    // With no creature in the inputs the output is a fresh file again, its one blank line kept,
    // not a file of zero bytes.
    EXPECT_EQ(run({"merge", "fresh.bst", "-o", "m.bst", "--force"}).status, 0);
    EXPECT_EQ(ReadBytes(file("m.bst")), " \r\n");
}

TEST_F(ToolTest, FindWithAndWithoutDiacritics) {
    Lines skret = MakeRecord("Sk\xF8"
                             "et");
    // The name "Skřet" does not contain the word searched for, so this record is found by its last
    // line: 16+16=32.
    skret.set(15, "Kousne jako \xE8"
                  "ert");
    WriteBytes(file("a.bst"), JoinLines(Concat({MakeRecord("Goblin"), skret})));
    WriteBytes(file("B.BST"), JoinLines(MakeRecord("\xC8"
                                                   "ERT")));
    // Three files with the word that must stay out of the results: a hidden one, one with another
    // extension, and one without a whole record. B.BST above shows that the case of the extension
    // does not matter.
    WriteBytes(file(".hidden.bst"), JoinLines(MakeRecord("Cert")));
    WriteBytes(file("c.txt"), JoinLines(MakeRecord("Cert")));
    WriteBytes(file("partial.bst"), "Cert\r\n");

    // a.bst comes before B.BST although "B" is the smaller byte, so the order of files ignores
    // case here.
    const std::string expected = "a.bst:32: Skřet: Kousne jako čert\n"
                                 "B.BST:1: ČERT: ČERT\n";
    for (const char* query : {"čert", "cert", "ČERT", "Cert", "čErT"}) {
        const Result r = run({"find", query});
        EXPECT_EQ(r.status, 0) << query;
        EXPECT_EQ(r.out, expected) << query;
    }
    const Result name = run({"find", "SKRET"});
    EXPECT_EQ(name.out, "a.bst:17: Skřet: Skřet\n");
    const Result none = run({"find", "drak"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    // A character outside the code page cannot occur in a file, so it is simply not found; an
    // empty query, in contrast, is bad usage.
    EXPECT_EQ(run({"find", "✓"}).status, 1);
    EXPECT_EQ(run({"find", ""}).status, 2);

    // Made after the searches above, so their results do not depend on whether find enters
    // subdirectories. A directory given as argument becomes part of the printed path.
    std::filesystem::create_directory(file("sub"));
    WriteBytes(file("sub/d.bst"), JoinLines(MakeRecord("Drak")));
    EXPECT_EQ(run({"find", "drak", "sub"}).out, "sub/d.bst:1: Drak: Drak\n");
    EXPECT_EQ(run({"find", "drak", "nowhere"}).status, 2);
}

// Runs the tool through the shell, where arguments may be any bytes.
Result Shell(const std::string& dir, const std::string& script) {
    // The directory and the program path stand in single quotes, so neither may contain one. The
    // braces send the output of the whole script to the two files, and echo stores the script's
    // status in the third.
    const std::string command = "cd '" + dir + "' && B='" + VELMAR_BESTIAR + "' && { " + script +
                                "; } >out.txt 2>err.txt; echo $? >rc.txt";
    Result r;
    // This is the status of the final echo, not of the tool, so a nonzero value means that the
    // shell itself failed.
    if (std::system(command.c_str()) != 0)
        return r;
    r.status = std::stoi(ReadBytes(dir + "/rc.txt"));
    r.out = ReadBytes(dir + "/out.txt");
    r.err = ReadBytes(dir + "/err.txt");
    // Removed so that a later listing of the directory shows only what the test and the tool made.
    for (const char* f : {"/out.txt", "/err.txt", "/rc.txt"})
        std::remove((dir + f).c_str());
    return r;
}

TEST_F(ToolTest, FileNamesThatAreNotUtf8KeepTheirBytes) {
    // Byte E8 followed by "e" is not valid UTF-8. The shell builds the same name from octal 350,
    // which is 3*64+5*8=232, or E8.
    const std::string name = "\xE8"
                             "ert.bst";
    WriteBytes(file(name), JoinLines(MakeRecord("Troll")) + JoinLines(MakeRecord("Orc")));
    const Result checked = Shell(m_dir.path(), "\"$B\" check \"$(printf '\\350ert.bst')\"");
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out.rfind(name + ":17: ", 0), 0u) << checked.out << checked.err;
    EXPECT_EQ(Shell(m_dir.path(), "\"$B\" sort \"$(printf '\\350ert.bst')\"").status, 0);
    EXPECT_EQ(ReadBytes(file(name)), JoinLines(MakeRecord("Orc")) + JoinLines(MakeRecord("Troll")));
    const Result found = Shell(m_dir.path(), "\"$B\" find troll");
    EXPECT_EQ(found.out, name + ":17: Troll: Troll\n");
    // Sorting must replace the file under its exact bytes; a name converted on the way would leave
    // a second entry.
    EXPECT_EQ(TempDir::EntriesOf(m_dir.path()), (std::set<std::string>{name}));
}

TEST_F(ToolTest, WritesOnlyTheFileItIsTold) {
    WriteBytes(file("a.bst"), JoinLines(Concat({MakeRecord("Troll"), MakeRecord("Orc")})));
    const auto before = Snapshot(m_dir.path());
    // The first list spells out its type because the element type of the braced range is deduced
    // from it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "a.bst"},
                                                 {"export", "a.bst", "--format=json"},
                                                 {"find", "orc"},
                                                 {"sort", "--check", "a.bst"}})
        run(args);
    EXPECT_EQ(Snapshot(m_dir.path()), before);
    // Empty input is an import of no creatures: it succeeds and creates a file of zero bytes.
    EXPECT_EQ(run({"import", "-", "-o", "n.bst"}, "").status, 0);
    EXPECT_EQ(TempDir::EntriesOf(m_dir.path()), (std::set<std::string>{"a.bst", "n.bst"}));
    EXPECT_EQ(ReadBytes(file("n.bst")), "");
}

} // namespace
} // namespace velmar::bestiar
