// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile file names given to the new-file dialog, the delete dialog and the
// editor's file choice, and strange names of files that are listed: nothing
// is written or deleted outside the working directory, no bestiary is
// replaced, and a listed file is always the one that is read, written or
// deleted.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/Tnova.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Memo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmar;

namespace {

using Strings = std::vector<std::string>;

const QByteArray FreshFile("\x20\x0D\x0A", 3);

Strings Creature(const std::string& name) {
    return velmar::test::RecordBuilder(name)
        .texts({"10", "8", "B", "zvire", "12", "5", "3", "1", "nic", "7", "kousnuti"})
        .vitality("2+1")
        .resilience("8")
        .strings();
}

// The record the editor saves from a name alone: the reset fields.
Strings SavedFromName(const std::string& name) {
    return {name, "", "1+0", "", "", "1", "", "", "", "", "", "", "", "", "", ""};
}

Strings Join(const Strings& a, const Strings& b) {
    Strings out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// A path as a key that keeps every byte apart, also where the name is not UTF-8.
QString Key(const std::string& path) {
    return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
}

// Where a file or link is stored and when it was last written, so that a
// rewrite with the same content shows too.
QString Stamp(const velmar::test::TreeEntry& e) {
    return QStringLiteral(" @%1:%2")
        .arg(static_cast<quint64>(e.inode))
        .arg(static_cast<qint64>(e.modifiedNs));
}

// The snapshot without the stamp of the one entry that was to change.
QMap<QString, QString> Unstamped(QMap<QString, QString> map, const QString& key) {
    if (auto it = map.find(key); it != map.end())
        it.value() = it.value().section(QStringLiteral(" @"), 0, 0);
    return map;
}

// Every entry below root, links not followed and nothing but regular files
// opened, as "path: kind and content".
QMap<QString, QString> Collect(const std::string& root) {
    using velmar::test::TreeEntry;
    QMap<QString, QString> out;
    for (const auto& [rel, e] : velmar::test::ScanTree(root)) {
        const QString key = Key(rel);
        switch (e.kind) {
        case TreeEntry::Kind::Unreadable:
            out[key] = "?";
            break;
        case TreeEntry::Kind::Link:
            out[key] =
                "link -> " +
                QString::fromUtf8(e.content.data(), static_cast<qsizetype>(e.content.size())) +
                Stamp(e);
            break;
        case TreeEntry::Kind::Directory:
            out[key] = "directory";
            break;
        case TreeEntry::Kind::File:
            out[key] = "file " + QString::fromLatin1(QByteArray::fromStdString(e.content).toHex()) +
                       Stamp(e);
            break;
        default:
            out[key] = "special";
        }
    }
    return out;
}

QStringList Listed(const QMap<QString, QString>& map) {
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.append(it.key() + ": " + it.value());
    return out;
}

QString FileEntry(const QByteArray& bytes) {
    return "file " + QString::fromLatin1(bytes.toHex());
}

// One program per row. The top temporary directory holds the working
// directory "prace" and beside it "venku", a directory the program must
// never touch; a path leading out of the working directory lands in one of
// them, where the snapshot sees it.
struct Program : velmar::test::Program {
    TrashHome home;
    Program() : velmar::test::Program(4321) {
        if (!QDir().mkdir("venku") || !QDir().mkdir("prace") || !QDir::setCurrent("prace"))
            QTest::qFail("cannot make the directories", __FILE__, __LINE__);
    }
    QMap<QString, QString> snapshot() const { return Collect(dir.nativePath()); }
};

// The working directory of the hostile-name rows and what lies around it.
void MakeScene() {
    WriteBestiary("Orci.bst", Creature("Orc"));
    WriteBestiary("Velke.BST", Creature("Velky"));
    QVERIFY(QDir().mkdir("sub"));
    WriteBestiary("sub/x.bst", Creature("Vnoreny"));
    WriteBestiary("../x.bst", Creature("Nad"));
    WriteBestiary("../venku/cizi.bst", Creature("Cizi"));
    WriteBestiary("../venku/cil.bst", Creature("Cil"));
    QVERIFY(::symlink("../venku/cil.bst", "odkaz.bst") == 0);
    QVERIFY(::symlink("../venku", "adresar.bst") == 0);
}

// Replaces the text of a line edit as the user does, by selecting all and
// typing; a character no key types (NUL, control characters) is put in
// directly, so that the dialog has to refuse it itself.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeInto(edit, text);
    if (edit->text() != text)
        edit->setText(text);
}

enum class Channel { NewFile, DeleteFile, Editor };
// Refused: a message, nothing changes. Created, Deleted, Saved: exactly that
// happens to the named file of the working directory. SavedThroughLink: the
// editor writes the outside file a listed link points to, and the link stays.
enum class Outcome { Refused, Created, Deleted, Saved, SavedThroughLink };

} // namespace

Q_DECLARE_METATYPE(Channel)
Q_DECLARE_METATYPE(Outcome)

class HostileNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void typedNames_data();
    void typedNames();
    void listedNames_data();
    void listedNames();
};

void HostileNamesTest::typedNames_data() {
    QTest::addColumn<Channel>("channel");
    // "@" stands for the absolute path of the top directory.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Outcome>("outcome");
    // The entry that changes, relative to the top directory.
    QTest::addColumn<QString>("changed");

    const QString nul(QChar(0));
    const QString ctrl(QChar(1));
    const QString longName(300, QLatin1Char('a'));

    const auto newFile = [&](const char* row, const QString& typed,
                             Outcome outcome = Outcome::Refused,
                             const QString& changed = QString()) {
        QTest::newRow(qPrintable(QStringLiteral("new file: %1").arg(row)))
            << Channel::NewFile << typed << outcome << changed;
    };
    newFile("slash", "sub/novy");
    newFile("lone slash", "/");
    newFile("up and out onto a file", "../x");
    newFile("up and out", "../novy");
    newFile("dot dot", "..");
    newFile("dot", ".");
    newFile("absolute, outside", "@/venku/novy");
    newFile("absolute, onto an outside file", "@/venku/cizi");
    newFile("absolute, into the working directory", "@/prace/novy");
    newFile("NUL", "Orci" + nul + "x");
    newFile("control character", "a" + ctrl + "b");
    newFile("newline", "a\nb");
    newFile("300 bytes", longName);
    newFile("existing bestiary", "Orci");
    newFile("existing link to an outside file", "odkaz");
    newFile("existing link to an outside directory", "adresar");
    newFile("differs by case", "orci", Outcome::Created, "prace/orci.bst");
    newFile("differs by the case of the extension", "Velke", Outcome::Created, "prace/Velke.bst");

    const auto deleteFile = [&](const char* row, const QString& typed,
                                Outcome outcome = Outcome::Refused,
                                const QString& changed = QString()) {
        QTest::newRow(qPrintable(QStringLiteral("delete: %1").arg(row)))
            << Channel::DeleteFile << typed << outcome << changed;
    };
    deleteFile("slash", "sub/x.bst");
    deleteFile("up and out", "../x.bst");
    deleteFile("dot dot", "..");
    deleteFile("dot", ".");
    deleteFile("lone slash", "/");
    deleteFile("absolute, outside", "@/venku/cizi.bst");
    deleteFile("absolute, a listed file", "@/prace/Orci.bst");
    deleteFile("NUL", "Orci.bst" + nul + "x");
    deleteFile("control character", "Orci.bst" + ctrl);
    deleteFile("300 bytes", longName);
    deleteFile("existing bestiary", "Orci.bst", Outcome::Deleted, "prace/Orci.bst");
    deleteFile("link to an outside file", "odkaz.bst", Outcome::Deleted, "prace/odkaz.bst");
    deleteFile("link to an outside directory", "adresar.bst");
    deleteFile("differs by case", "orci.bst");
    deleteFile("differs by the case of the extension", "Orci.BST");

    const auto edit = [&](const char* row, const QString& typed, Outcome outcome = Outcome::Refused,
                          const QString& changed = QString()) {
        QTest::newRow(qPrintable(QStringLiteral("editor: %1").arg(row)))
            << Channel::Editor << typed << outcome << changed;
    };
    edit("slash", "sub/x.bst");
    edit("up and out", "../x.bst");
    edit("dot dot", "..");
    edit("dot", ".");
    edit("lone slash", "/");
    edit("absolute, outside", "@/venku/cizi.bst");
    edit("absolute, a listed file", "@/prace/Orci.bst");
    edit("NUL", "Orci.bst" + nul);
    edit("control character", "Orci.bst" + ctrl);
    edit("300 bytes", longName);
    edit("existing bestiary", "Orci.bst", Outcome::Saved, "prace/Orci.bst");
    // A listed link is a bestiary of the working directory; the editor
    // writes what it points to and leaves the link a link.
    edit("link to an outside file", "odkaz.bst", Outcome::SavedThroughLink, "venku/cil.bst");
    edit("link to an outside directory", "adresar.bst");
    edit("differs by case", "orci.bst");
}

void HostileNamesTest::typedNames() {
    QFETCH(Channel, channel);
    QFETCH(QString, typed);
    QFETCH(Outcome, outcome);
    QFETCH(QString, changed);

    Program p;
    MakeScene();
    if (QTest::currentTestFailed())
        return;
    p.start();
    if (typed.startsWith('@'))
        typed = p.dir.path() + typed.mid(1);
    QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));
    const QMap<QString, QString> before = p.snapshot();

    QString refusal;
    switch (channel) {
    case Channel::NewFile: {
        p.dr()->novy->trigger();
        TFilenam* dialog = Forms().Filenam;
        QVERIFY(ShowActive(dialog));
        Retype(dialog->Fn, typed);
        QCOMPARE(dialog->Fn->text(), typed);
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        // The dialog stays open after a refusal and is hidden after success.
        QCOMPARE(dialog->isVisible(), outcome == Outcome::Refused);
        break;
    }
    case Channel::DeleteFile: {
        p.dr()->Smazat->trigger();
        TSmaz* dialog = Forms().Smaz;
        QVERIFY(ShowActive(dialog));
        Retype(dialog->s->lineEdit(), typed);
        QCOMPARE(dialog->s->text(), typed);
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
        QCOMPARE(dialog->isVisible(), outcome == Outcome::Refused);
        refusal = QString::fromUtf8("Soubor nelze smazat.");
        break;
    }
    case Channel::Editor: {
        p.dr()->Upravit->trigger();
        Tnova* ed = Forms().nova;
        QVERIFY(ShowActive(ed));
        Retype(ed->CBS->lineEdit(), typed);
        QCOMPARE(ed->CBS->text(), typed);
        Retype(ed->nazev, "Goblin");
        QTest::mouseClick(ed->pouz, Qt::LeftButton);
        refusal = QString::fromUtf8("Požadovaný soubor nebyl nalezen.");
        break;
    }
    }

    QMap<QString, QString> expected = before;
    switch (outcome) {
    case Outcome::Refused:
        // Refused with one message of the program's own, not with an error.
        QVERIFY2(p.sink.errors.isEmpty() && p.sink.messages.size() == 1, qPrintable(p.recorded()));
        if (!refusal.isEmpty())
            QCOMPARE(p.sink.messages.front(), refusal);
        break;
    case Outcome::Created:
        expected[changed] = FileEntry(FreshFile);
        break;
    case Outcome::Deleted:
        expected.remove(changed);
        break;
    case Outcome::Saved:
        expected[changed] =
            FileEntry(BestiaryBytes(Join(SavedFromName("Goblin"), Creature("Orc"))));
        break;
    case Outcome::SavedThroughLink:
        expected[changed] =
            FileEntry(BestiaryBytes(Join(Creature("Cil"), SavedFromName("Goblin"))));
        break;
    }
    if (outcome != Outcome::Refused)
        QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));
    // Inside and outside the working directory, exactly the expected change.
    QCOMPARE(Listed(Unstamped(p.snapshot(), changed)), Listed(Unstamped(expected, changed)));
}

void HostileNamesTest::listedNames_data() {
    QTest::addColumn<QByteArray>("name");
    // A second file whose name the first might be taken for; may be empty.
    QTest::addColumn<QByteArray>("decoy");

    const auto row = [](const char* title, const QByteArray& name,
                        const QByteArray& decoy = QByteArray()) {
        QTest::newRow(title) << name << decoy;
    };
    row("newline", "a\nb.bst");
    row("tab", "a\tb.bst");
    row("control character", "\x01.bst");
    row("backslash", "a\\b.bst");
    row("asterisk", "*.bst", "a.bst");
    row("question mark", "?.bst", "a.bst");
    row("format directives", "%s%n%1%d.bst");
    row("leading dash", "-rf.bst");
    row("blank", " .bst");
    row("upper case", "ORCI.BST", "orci.bst");
    row("Czech letters",
        "\xC4\x8D"
        "ert.bst",
        "cert.bst");
    row("longest name", QByteArray(251, 'a') + ".bst");
    // Names that are not UTF-8 show replacement characters; the file read,
    // written and deleted must still be the one listed, not another file
    // whose name is those replacement characters.
    row("not UTF-8", "\xFF.bst");
    row("not UTF-8, beside its look-alike", "\xFF.bst", "\xEF\xBF\xBD.bst");
    row("two names not UTF-8", "\xFF.bst", "\xFE.bst");
}

// A listed file of a strange name is browsed, edited, named in an error and
// deleted as itself; the other files stay as they were.
void HostileNamesTest::listedNames() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, decoy);

    Program p;
    const std::string native = name.toStdString();
    auto write = [](const std::string& file, const Strings& lines) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray bytes = BestiaryBytes(lines);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(),
                                           static_cast<std::size_t>(bytes.size())) == bytes.size();
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    QVERIFY(write(native, Creature("Podivny")));
    if (!decoy.isEmpty())
        QVERIFY(write(decoy.toStdString(), Creature("Navnada")));
    QVERIFY(write("zzz.bst", Creature("Posledni")));
    p.start();
    QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));
    TDR* dr = p.dr();

    // Listed once, under its own name.
    const std::vector<std::string>& listed = dr->F->names();
    QCOMPARE(std::count(listed.begin(), listed.end(), native), 1);
    const int index =
        static_cast<int>(std::find(listed.begin(), listed.end(), native) - listed.begin());
    QCOMPARE(dr->CBS->count(), static_cast<int>(listed.size()));
    QMap<QString, QString> expected = p.snapshot();

    // The browser shows its creature.
    PickItem(dr->CBS, index);
    QCOMPARE(dr->CB->items(), QStringList{"Podivny"});
    PickItem(dr->CB, 0);
    QCOMPARE(dr->list->lines().value(0), QString("Podivny"));
    QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));

    // The editor saves into it and into nothing else.
    dr->Upravit->trigger();
    Tnova* ed = Forms().nova;
    QVERIFY(ShowActive(ed));
    PickItem(ed->CBS, index);
    QCOMPARE(ed->bytost->items(), (QStringList{QString::fromUtf8("Nová bytost"), "Podivny"}));
    Retype(ed->nazev, "Goblin");
    QTest::mouseClick(ed->pouz, Qt::LeftButton);
    QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));
    const QString key = Key("prace/" + native);
    expected[key] = FileEntry(BestiaryBytes(Join(SavedFromName("Goblin"), Creature("Podivny"))));
    QCOMPARE(Listed(Unstamped(p.snapshot(), key)), Listed(Unstamped(expected, key)));
    ed->close();

    // Gone behind the program's back, it is named in the error as it is.
    const QByteArray saved = BestiaryBytes(Join(SavedFromName("Goblin"), Creature("Podivny")));
    QCOMPARE(::unlink(native.c_str()), 0);
    PickItem(dr->CBS, index);
    // The error box shows the name as UTF-8, with a replacement character
    // for a byte that is not.
    QCOMPARE(p.sink.errors,
             QStringList{QStringLiteral("Cannot open file %1.").arg(QString::fromUtf8(name))});
    p.sink.clear();
    {
        const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, saved.constData(), static_cast<std::size_t>(saved.size())),
                 saved.size());
        ::close(fd);
    }

    // The delete dialog deletes it and nothing else.
    dr->Smazat->trigger();
    TSmaz* smaz = Forms().Smaz;
    QVERIFY(ShowActive(smaz));
    PickItem(smaz->s, index);
    QTest::mouseClick(smaz->OK, Qt::LeftButton);
    QVERIFY2(p.sink.messages.isEmpty() && p.sink.errors.isEmpty(), qPrintable(p.recorded()));
    expected.remove(key);
    QCOMPARE(Listed(p.snapshot()), Listed(expected));
}

QTEST_MAIN(HostileNamesTest)
#include "tst_hostile_names.moc"
