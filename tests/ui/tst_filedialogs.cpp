// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The new-file and delete-file dialogs, driven through their real widgets on
// real files in a temporary working directory.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest/QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmar;

namespace {

using Strings = std::vector<std::string>;

// The length is passed because the bytes are data, not text to be measured. newFileCreated expects
// a new file to hold exactly this, a space and a CR LF pair.
const QByteArray FreshFile("\x20\x0D\x0A", 3);

// Builds one record in which the name is the sole variable part. Files made from "Orc" and "Elf"
// therefore differ in their bytes, so a snapshot notices when one has been written over the other.
Strings record(const std::string& name) {
    return velmar::test::RecordBuilder(name)
        .texts({"3/+2", "4", "B", "zv", "12", "5", "7", "zl", "nic", "20", "x"})
        .vitality("2+1")
        .resilience("8")
        .strings();
}

// Gives the bytes the file system uses for a name, as needed by calls that take a plain C path,
// such as symlink.
std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Every entry below root, links not followed: its kind, and the content of a
// regular file or the target of a link. Two equal snapshots mean nothing was
// created, deleted or changed.
QStringList Snapshot(const QString& root) {
    using velmar::test::TreeEntry;
    // Entries read like "prace/orki.bst = 200d0a". The path is relative to root and is followed by
    // a space, which fileDeleted and linkRemovedNotItsTarget rely on when they pick out a single
    // entry by its prefix.
    QStringList out;
    for (const auto& [path, e] : velmar::test::ScanTree(native(root))) {
        const QString rel = QFile::decodeName(QByteArray::fromStdString(path));
        // Each kind gets its own mark, so replacing a file by a directory or a link of the same
        // name also changes the snapshot.
        switch (e.kind) {
        case TreeEntry::Kind::Unreadable:
            out.append(rel + " ?");
            break;
        case TreeEntry::Kind::Link:
            out.append(rel + " -> " + QFile::decodeName(QByteArray::fromStdString(e.content)));
            break;
        case TreeEntry::Kind::File:
            // Hex keeps every byte visible in one line of ASCII, including CR, LF and NUL, so that
            // a failed comparison can be read.
            out.append(rel + " = " +
                       QString::fromLatin1(QByteArray::fromStdString(e.content).toHex()));
            break;
        case TreeEntry::Kind::Directory:
            out.append(rel + " dir");
            break;
        default:
            out.append(rel + " special");
        }
    }
    // Sorting makes two snapshots comparable by position, whatever order the scan delivers.
    out.sort();
    return out;
}

// One program per test: the working directory, the recording sink and the
// six windows, created in that order. The working directory "prace" lies in
// a temporary directory of its own, so that a path leading out of it lands
// where a snapshot sees it.
struct Program : velmar::test::Program {
    // Receives what the delete dialog throws away; fileDeleted reads it back from here. As a
    // member it is built after the base class and destroyed before it.
    TrashHome home;
    // The base class has already run when this body enters "prace", so relative paths in the tests
    // refer to "prace", while dir remains the directory around it.
    Program() : velmar::test::Program(4321) {
        if (!QDir().mkdir("prace") || !QDir::setCurrent("prace"))
            QTest::qFail("cannot enter the working directory", __FILE__, __LINE__);
    }
    // The root for snapshots, one level above the working directory: a file wrongly made as
    // "../venku.bst" would show up in them.
    QString outside() const { return dir.path(); }
    // The form is looked up anew at each call and not kept from construction; the tests ask for it
    // only after start().
    TFilenam* filenam() const { return Forms().Filenam; }
    TSmaz* smaz() const { return Forms().Smaz; }
};

// Opens the new-file dialog from the menu and types the name into Fn.
void OpenAndType(Program& p, const QString& name) {
    // Goes through the menu action, not through Open(), so the connection from the main window is
    // tested as well.
    p.dr()->novy->trigger();
    // A failed check in a helper marks the test as failed but returns only from the helper; the
    // calling test goes on.
    QVERIFY(p.filenam()->isVisible());
    QVERIFY(ShowActive(p.filenam()));
    TypeInto(p.filenam()->Fn, name);
}

// Puts text into a field as a paste does, for characters no key types.
void Paste(QLineEdit* edit, const QString& text) {
    // insert() replaces a selection or else adds at the cursor. No key events are involved, so
    // control characters arrive as text and are not taken for editing keys.
    edit->setFocus(Qt::OtherFocusReason);
    edit->insert(text);
}

// Opens the delete dialog from the menu and replaces the text of s by name.
void OpenAndName(Program& p, const QString& name) {
    p.dr()->Smazat->trigger();
    QVERIFY(p.smaz()->isVisible());
    QVERIFY(ShowActive(p.smaz()));
    QLineEdit* edit = p.smaz()->s->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);
    // The box comes up already holding the first file's name. It has to be emptied first, or the
    // new name would be added to the old one; for an empty name this deletion is all that happens.
    edit->selectAll();
    PressKey(Qt::Key_Delete);
    // Three ways in, by what the name holds: NUL is set directly, U+0001 is pasted, and everything
    // else is typed key by key.
    if (name.contains(QChar(0)))
        p.smaz()->s->setText(name); // the field itself refuses a NUL as typed or pasted
    else if (name.contains(QChar(1)))
        Paste(edit, name);
    else
        TypeInto(p.smaz()->s, name);
    // Makes sure the name arrived whole. Without this a refusal could be due to a shortened name,
    // for example "holy" in place of "holy", NUL, ".bst".
    QCOMPARE(p.smaz()->s->text(), name);
}

// How a dialog is confirmed: by a mouse click on the button or by the Return key.
enum class Press { Click, Enter };

// With Enter the button argument is not used. The key goes to the dialog as it stands, so the test
// passes only if Return triggers the default button.
void Confirm(QPushButton* button, Press how) {
    if (how == Press::Click)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        PressKey(Qt::Key_Return);
}

} // namespace

// Lets Press be the type of a test data column. The macro has to stand at global scope, hence its
// place after the unnamed namespace.
Q_DECLARE_METATYPE(Press)

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The substitutes have to be in place before any window is built.
    void initTestCase() { InstallFontSubstitutes(); }
    void startsInARemovedWorkingDirectory();

    // Qt Test runs the slots in the order declared here. Before a test it calls the slot of the
    // same name ending in _data, if there is one, and then runs the test once for each row.
    void layout_data();
    void layout();
    void keyboard();

    void newFileCreated_data();
    void newFileCreated();
    void emptyNameRefused();
    void newNameRefused_data();
    void newNameRefused();
    void existingEntryNeverReplaced_data();
    void existingEntryNeverReplaced();
    void creationFailureShowsError_data();
    void creationFailureShowsError();
    void stornoClearsWithoutRefresh();
    void titleBarCloseKeepsText();

    void deleteDialogFilledFromList();
    void fileDeleted_data();
    void fileDeleted();
    void deletingLastFile();
    void staleNameRefused();
    void deletionRefused_data();
    void deletionRefused();
    void linkRemovedNotItsTarget();
    void stornoDeletesNothing();
};

// One row per control. An empty size in place marks a label, for which only the top left corner is
// checked. The geometry is the same in both dialogs: the field spans x 16 to 145, and so do the
// buttons, 16 + 62 = 78, a gap of 5, then 83 + 62 = 145.
void FileDialogsTest::layout_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");

    // These are the object names of the forms; layout() uses them both to choose the form and to
    // check its name.
    const QString n = "Filenam", s = "Smaz";
    QTest::newRow("new Label1") << n << "Label1" << QString::fromUtf8("Název nového souboru:")
                                << QRect(8, 8, 0, 0);
    QTest::newRow("new Fn") << n << "Fn" << QString() << QRect(16, 40, 129, 21);
    QTest::newRow("new OK") << n << "OK"
                            << "OK" << QRect(16, 72, 62, 25);
    QTest::newRow("new Storno") << n << "Storno"
                                << "Storno" << QRect(83, 72, 62, 25);
    QTest::newRow("delete Label1") << s << "Label1"
                                   << "Soubor:" << QRect(8, 8, 0, 0);
    QTest::newRow("delete s") << s << "s" << QString() << QRect(16, 40, 129, 21);
    QTest::newRow("delete OK") << s << "OK"
                               << "Smazat" << QRect(16, 72, 62, 25);
    QTest::newRow("delete Storno") << s << "Storno"
                                   << "Storno" << QRect(83, 72, 62, 25);
}

void FileDialogsTest::layout() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QRect, place);

    Program p;
    // A file exists, yet the row "delete s" expects an empty text: the box is filled when the
    // dialog is opened, not at program start.
    WriteBestiary("a.bst", record("Orc"));
    p.start();
    Form* form = window == "Filenam" ? static_cast<Form*>(p.filenam()) : p.smaz();
    QCOMPARE(form->objectName(), window);
    QVERIFY(form->isHidden());
    QCOMPARE(form->windowTitle(), window == "Filenam" ? QString::fromUtf8("Nový") : "Smaz");
    QCOMPARE(form->size(), QSize(162, 106));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // newFileCreated and fileDeleted depend on this when they confirm with Enter.
    QCOMPARE(form->defaultButton(), form->findChild<QPushButton*>("OK"));

    QWidget* w = form->findChild<QWidget*>(control);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), form);
    if (place.size().isEmpty()) {
        // A label: placed by its top left, sized to its text.
        QCOMPARE(w->pos(), place.topLeft());
        auto* label = qobject_cast<Label*>(w);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->font().family(), QString("Bard"));
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->font().bold());
        return;
    }
    QCOMPARE(w->geometry(), place);
    QCOMPARE(w->font().family(), QString("MS Sans Serif"));
    QCOMPARE(w->font().pixelSize(), 11);
    // The control's class decides how its text is read. Of the controls in the table only the
    // combo box s reaches the last branch.
    if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        QCOMPARE(edit->text(), caption);
    else
        QCOMPARE(qobject_cast<ComboBox*>(w)->text(), caption);
}

void FileDialogsTest::keyboard() {
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    p.start();

    // New file: Fn, OK, Storno; the name field has the focus when first shown.
    TFilenam* n = p.filenam();
    p.dr()->novy->trigger();
    QVERIFY(ShowActive(n));
    QCOMPARE(QApplication::focusWidget(), n->Fn);
    TypeInto(n->Fn, "x");
    QCOMPARE(n->Fn->nextInFocusChain(), n->OK);
    QCOMPARE(n->OK->nextInFocusChain(), n->Storno);
    // hide() is used and not Storno, because Storno would clear Fn and the "x" is needed again at
    // the end of the test.
    n->hide();
    // Delete: Smazat, Storno, s; the button has the focus when first shown.
    p.dr()->Smazat->trigger();
    TSmaz* s = p.smaz();
    QVERIFY(ShowActive(s));
    QCOMPARE(QApplication::focusWidget(), s->OK);
    QCOMPARE(s->OK->nextInFocusChain(), s->Storno);
    // The box is made of more than one widget, so the focus chain may name either the box itself
    // or the line edit inside it.
    QVERIFY(s->Storno->nextInFocusChain() == s->s ||
            s->Storno->nextInFocusChain() == s->s->lineEdit());

    // Escape closes neither dialog and does nothing else.
    s->s->setFocus();
    PressKey(Qt::Key_Escape);
    QVERIFY(s->isVisible());
    QVERIFY(QFile::exists("a.bst"));
    n->Open();
    QVERIFY(ShowActive(n));
    n->Fn->setFocus();
    PressKey(Qt::Key_Escape);
    QVERIFY(n->isVisible());
    // The "x" typed at the start has survived hide(), Open() and Escape.
    QCOMPARE(n->Fn->text(), QString("x"));
    QVERIFY(p.quiet());
}

void FileDialogsTest::newFileCreated_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Press>("press");

    QTest::newRow("orki") << "orki"
                          << "orki.bst" << Press::Click;
    QTest::newRow("orki by Enter") << "orki"
                                   << "orki.bst" << Press::Enter;
    // The extension is appended without looking at what was typed, so a name already ending in
    // .bst gets a second one.
    QTest::newRow("extension doubled") << "orki.bst"
                                       << "orki.bst.bst" << Press::Click;
    QTest::newRow("not trimmed") << " orki "
                                 << " orki .bst" << Press::Click;
    QTest::newRow("Czech letters")
        << QString::fromUtf8("čerti") << QString::fromUtf8("čerti.bst") << Press::Click;
    // 251 + 4 bytes is the longest name a file system allows.
    QTest::newRow("longest name") << QString(251, 'a') << QString(251, 'a') + ".bst"
                                  << Press::Click;
    // The limit counts bytes, not characters. U+010D takes two bytes in UTF-8, so 125 * 2 + 1 =
    // 251, and ".bst" brings it to 255.
    QTest::newRow("longest in two-byte letters")
        << QString(125, QChar(0x10D)) + "a" << QString(125, QChar(0x10D)) + "a.bst" << Press::Click;
}

void FileDialogsTest::newFileCreated() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(Press, press);

    Program p;
    WriteBestiary("zzz.bst", record("Orc"));
    p.start();
    OpenAndType(p, typed);
    // Checks that the field took the text unchanged, with its spaces and at full length, before
    // the dialog works on it.
    QCOMPARE(p.filenam()->Fn->text(), typed);
    Confirm(p.filenam()->OK, press);

    QVERIFY2(p.quiet(), qPrintable((p.sink.messages + p.sink.errors).join('|')));
    QCOMPARE(ReadBytes(file), FreshFile);
    // Exactly zzz.bst and the new file: no temporary or second file may be left behind, not even a
    // hidden one.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).size(), 2);
    QVERIFY(p.filenam()->isHidden());
    QCOMPARE(p.filenam()->Fn->text(), QString());
    // The main window was refreshed: it lists the new file beside the old one.
    QVERIFY(p.dr()->CBS->items().contains(file));
    QCOMPARE(p.dr()->CBS->count(), 2);
    // Shown again, the dialog starts empty.
    p.dr()->novy->trigger();
    QCOMPARE(p.filenam()->Fn->text(), QString());
}

void FileDialogsTest::emptyNameRefused() {
    Program p;
    p.start();
    // Taken after start(), so that anything the program does to the directory while starting is
    // not counted against the dialog.
    const QStringList before = Snapshot(p.outside());
    p.dr()->novy->trigger();
    QVERIFY(ShowActive(p.filenam()));
    QTest::mouseClick(p.filenam()->OK, Qt::LeftButton);
    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Soubor musí mít jméno.")});
    QVERIFY(p.sink.errors.isEmpty());
    QVERIFY(p.filenam()->isVisible());
    QCOMPARE(Snapshot(p.outside()), before);
    // The directory is empty, so the main window must still show its placeholder for "no file".
    QCOMPARE(p.dr()->CBS->text(), QString::fromUtf8("- žádný soubor -"));
}

void FileDialogsTest::newNameRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const QString slash = QString::fromUtf8("Jméno souboru nesmí obsahovat lomítko „/“.");
    // Builds the message for one control character; the code point is written as U+ and four hex
    // digits.
    auto control = [](const char* code) {
        return QString::fromUtf8("Jméno souboru nesmí obsahovat řídicí znak %1.").arg(code);
    };
    const QString dot = QString::fromUtf8("Jméno souboru nesmí začínat tečkou.");
    const QString tooLong = QString::fromUtf8("Jméno souboru je příliš dlouhé.");
    QTest::newRow("into a subdirectory") << "sub/x" << slash;
    // This name both starts with a dot and contains a slash. The slash message is expected, so the
    // slash has to be tested before the leading dot.
    QTest::newRow("out of the directory") << "../venku" << slash;
    // "@" stands for the absolute path of the directory around the working one.
    QTest::newRow("absolute") << "@venku" << slash;
    QTest::newRow("dot") << "." << dot;
    QTest::newRow("dot dot") << ".." << dot;
    QTest::newRow("hidden") << ".skryty" << dot;
    QTest::newRow("tab") << "a\tb" << control("U+0009");
    QTest::newRow("control A") << QString("a") + QChar(1) << control("U+0001");
    QTest::newRow("NUL") << QString("orki") + QChar(0) + "x" << control("U+0000");
    QTest::newRow("newline") << "a\nb" << control("U+000A");
    QTest::newRow("DEL") << QString("a") + QChar(0x7F) << control("U+007F");
    // Half of a surrogate pair without its partner has no valid UTF-8 form, so no file name can be
    // made from it.
    QTest::newRow("lone surrogate")
        << QString("a") + QChar(0xD800)
        << QString::fromUtf8(
               "Jméno souboru obsahuje znak U+D800, který v názvu souboru nelze použít.");
    QTest::newRow("300 characters") << QString(300, 'a') << tooLong;
    // 252 + 4 = 256 bytes, one more than the 255 accepted in newFileCreated.
    QTest::newRow("one byte too long") << QString(252, 'a') << tooLong;
    // Only 130 characters with the extension, but 126 * 2 + 4 = 256 bytes; a check that counted
    // characters would let it pass.
    QTest::newRow("two-byte letters too long") << QString(126, QChar(0x10D)) << tooLong;
}

void FileDialogsTest::newNameRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);

    Program p;
    // With this directory present "sub/x" would be a path that can be created, so only the check
    // of the name stands in its way.
    QVERIFY(QDir().mkdir("sub"));
    WriteBestiary("orki.bst", record("Orc"));
    p.start();
    const QStringList before = Snapshot(p.outside());
    // The absolute path is known only now, since each run has its own temporary directory.
    if (typed.startsWith('@'))
        typed = p.outside() + "/" + typed.mid(1);

    p.dr()->novy->trigger();
    QVERIFY(ShowActive(p.filenam()));
    // Control characters and the lone surrogate cannot be typed as keys, so they are pasted; the
    // pattern also covers NUL.
    if (typed.contains(QRegularExpression("[\\x00-\\x1f\\x7f]")) || typed.contains(QChar(0xD800)))
        Paste(p.filenam()->Fn, typed);
    else
        TypeInto(p.filenam()->Fn, typed);
    QCOMPARE(p.filenam()->Fn->text(), typed);
    QTest::mouseClick(p.filenam()->OK, Qt::LeftButton);

    QCOMPARE(p.sink.messages, QStringList{message});
    QVERIFY(p.sink.errors.isEmpty());
    QCOMPARE(Snapshot(p.outside()), before);
    QVERIFY(p.filenam()->isVisible());
    // The refused text stays in the field, so the user can correct it.
    QCOMPARE(p.filenam()->Fn->text(), typed);
}

void FileDialogsTest::existingEntryNeverReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("bestiary file") << "file";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("directory") << "directory";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a file") << "link";
}

void FileDialogsTest::existingEntryNeverReplaced() {
    QFETCH(QString, kind);

    Program p;
    // The target for the "link" row. If creation wrote through the link, the content of this file
    // would change and the snapshot would show it.
    WriteBestiary("jine.bst", record("Elf"));
    if (kind == "file" || kind == "read-only")
        WriteBestiary("orki.bst", record("Orc"));
    if (kind == "read-only")
        QCOMPARE(::chmod("orki.bst", 0444), 0);
    if (kind == "directory")
        QVERIFY(QDir().mkdir("orki.bst"));
    // A test for existence that follows links reports such a link as absent, and an ordinary open
    // for writing would then create nikde.bst through it. The link itself has to count as an
    // existing entry.
    if (kind == "dangling")
        QCOMPARE(::symlink("nikde.bst", "orki.bst"), 0);
    if (kind == "link")
        QCOMPARE(::symlink("jine.bst", "orki.bst"), 0);
    p.start();
    const QStringList before = Snapshot(p.outside());

    OpenAndType(p, "orki");
    QTest::mouseClick(p.filenam()->OK, Qt::LeftButton);

    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Soubor s tímto jménem už existuje.")});
    QVERIFY(p.sink.errors.isEmpty());
    QCOMPARE(Snapshot(p.outside()), before);
    QVERIFY(p.filenam()->isVisible());
    QCOMPARE(p.filenam()->Fn->text(), QString("orki"));
}

void FileDialogsTest::creationFailureShowsError_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("directory not writable") << "read-only directory";
    QTest::newRow("write fails") << "file size limit";
}

void FileDialogsTest::creationFailureShowsError() {
    QFETCH(QString, cause);

    Program p;
    WriteBestiary("a.bst", record("Orc"));
    p.start();
    OpenAndType(p, "orki");
    // A file put there behind the program's back shows whether the main
    // window was refreshed.
    WriteBestiary("b.bst", record("Elf"));
    const QStringList before = Snapshot(p.outside());

    if (cause == "read-only directory") {
        // Permission bits do not hold back the superuser, so the expected failure would not occur.
        if (::geteuid() == 0)
            QSKIP("the superuser may write into a read-only directory");
        // Creating an entry needs write permission on the directory. It is given back right after
        // the click, before the checks that may leave the test, so that the directory can be
        // cleaned up.
        QCOMPARE(::chmod(".", 0555), 0);
        QTest::mouseClick(p.filenam()->OK, Qt::LeftButton);
        QCOMPARE(::chmod(".", 0755), 0);
    } else {
        // With no file size allowed, the write itself fails after the file
        // was created.
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit none = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process
        // may raise the soft one again afterwards.
        none.rlim_cur = 0;
        // By default SIGXFSZ ends the process. When it is ignored, the write returns an error,
        // which is the case to be tested.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
        QTest::mouseClick(p.filenam()->OK, Qt::LeftButton);
        // The limit is restored before the signal handling. In the other order there would be a
        // moment in which a write could kill the test program.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previous);
    }

    QCOMPARE(p.sink.errors, QStringList{"Cannot create file orki.bst."});
    QVERIFY(p.sink.messages.isEmpty());
    // For the failed write this also proves that the file already created was removed again and no
    // empty orki.bst remains.
    QCOMPARE(Snapshot(p.outside()), before);
    QVERIFY(p.filenam()->isVisible());
    QCOMPARE(p.filenam()->Fn->text(), QString("orki"));
    // b.bst is on the disk but not in the list, so a failed creation does not refresh the main
    // window.
    QCOMPARE(p.dr()->CBS->items(), QStringList{"a.bst"});
}

void FileDialogsTest::stornoClearsWithoutRefresh() {
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    p.start();
    OpenAndType(p, "orki");
    // Serves as a probe: it would appear in the main window's list if Storno caused a refresh.
    WriteBestiary("b.bst", record("Elf"));
    const QStringList before = Snapshot(p.outside());
    QTest::mouseClick(p.filenam()->Storno, Qt::LeftButton);

    QVERIFY(p.quiet());
    QVERIFY(p.filenam()->isHidden());
    QCOMPARE(p.filenam()->Fn->text(), QString());
    QCOMPARE(Snapshot(p.outside()), before);
    QCOMPARE(p.dr()->CBS->items(), QStringList{"a.bst"});
    QVERIFY(p.dr()->isVisible());
}

void FileDialogsTest::titleBarCloseKeepsText() {
    Program p;
    p.start();
    OpenAndType(p, "orki");
    // close() takes the same path as the button in the title bar. Unlike Storno it only hides the
    // dialog and keeps the typed text.
    QVERIFY(p.filenam()->close());
    QVERIFY(p.filenam()->isHidden());
    QVERIFY(p.dr()->isVisible());
    p.dr()->novy->trigger();
    QVERIFY(p.filenam()->isVisible());
    QCOMPARE(p.filenam()->Fn->text(), QString("orki"));
    QVERIFY(!QFile::exists("orki.bst"));
    QVERIFY(p.quiet());
}

void FileDialogsTest::deleteDialogFilledFromList() {
    Program p;
    WriteBestiary("b.bst", record("Elf"));
    // The upper-case extension counts as a bestiary too, and the name comes first in the list, so
    // it is the one preselected.
    WriteBestiary("A.BST", record("Orc"));
    p.start();
    TSmaz* s = p.smaz();
    p.dr()->Smazat->trigger();
    QVERIFY(s->isVisible());
    QCOMPARE(s->s->text(), QString("A.BST"));
    QCOMPARE(s->s->items(), QStringList({"A.BST", "b.bst"}));

    // The list is that of the last refresh; reopening rebuilds the box.
    TypeInto(s->s, "xyz");
    WriteBestiary("c.bst", record("Troll"));
    QTest::mouseClick(s->Storno, Qt::LeftButton);
    QVERIFY(s->isHidden());
    p.dr()->Smazat->trigger();
    QCOMPARE(s->s->text(), QString("A.BST"));
    QCOMPARE(s->s->items(), QStringList({"A.BST", "b.bst"}));
    QVERIFY(p.quiet());
}

void FileDialogsTest::fileDeleted_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Press>("press");
    QTest::newRow("first file") << "a.bst" << Press::Click;
    QTest::newRow("by Enter") << "a.bst" << Press::Enter;
    QTest::newRow("upper-case extension") << "VELKE.BST" << Press::Click;
    QTest::newRow("Czech name") << QString::fromUtf8("čerti.bst") << Press::Click;
    QTest::newRow("space in the name") << " mezera .bst" << Press::Click;
    // Removing a file depends on the permissions of its directory, not on its own, so a read-only
    // file can be deleted as well.
    QTest::newRow("read-only file") << "jen-cteni.bst" << Press::Click;
    QTest::newRow("link in the directory") << "odkaz.bst" << Press::Click;
}

void FileDialogsTest::fileDeleted() {
    QFETCH(QString, name);
    QFETCH(Press, press);

    Program p;
    // Six files and, below, one link make seven entries in the list; after the deletion six must
    // be left.
    for (const QString& n : {QString("a.bst"), QString("VELKE.BST"), QString::fromUtf8("čerti.bst"),
                             QString(" mezera .bst"), QString("jen-cteni.bst"), QString("zzz.bst")})
        WriteBestiary(n, record("Orc"));
    QCOMPARE(::chmod("jen-cteni.bst", 0444), 0);
    QCOMPARE(::symlink("zzz.bst", "odkaz.bst"), 0);
    p.start();
    QStringList expected = Snapshot(p.outside());
    // The expected state is the old snapshot without the one entry. The space after the name ends
    // the match, and the count of 1 confirms that exactly one entry was taken out.
    QCOMPARE(expected.removeIf(
                 [&](const QString& entry) { return entry.startsWith("prace/" + name + " "); }),
             1);

    OpenAndName(p, name);
    Confirm(p.smaz()->OK, press);

    QVERIFY2(p.quiet(), qPrintable(p.sink.messages.join('|')));
    // Everything else in the tree is untouched, zzz.bst included when only the link to it is
    // deleted.
    QCOMPARE(Snapshot(p.outside()), expected);
    QVERIFY(p.smaz()->isHidden());
    QVERIFY(!p.dr()->CBS->items().contains(name));
    QCOMPARE(p.dr()->CBS->count(), 6);

    // The file went to the trash, whence it can be put back: a link as a link.
    QCOMPARE(p.home.trashed(), QStringList{name});
    const QString trashed = p.home.trashedPath(name);
    if (name == "odkaz.bst")
        QVERIFY(QFileInfo(trashed).isSymLink());
    else
        QCOMPARE(ReadBytes(trashed), BestiaryBytes(record("Orc")));
    // The trash record stores the original path percent-encoded, so names with a space or Czech
    // letters must be decoded first. Only the end is compared, which leaves the place of the
    // temporary directory open.
    const QString from = QUrl::fromPercentEncoding(p.home.trashInfoPath(name).toUtf8());
    QVERIFY2(from.endsWith("/prace/" + name), qPrintable(from));
}

void FileDialogsTest::deletingLastFile() {
    Program p;
    WriteBestiary("orki.bst", record("Orc"));
    p.start();
    p.dr()->Smazat->trigger();
    QVERIFY(ShowActive(p.smaz()));
    // Nothing is typed: the preselected name, the only file there is, is confirmed as it stands.
    QTest::mouseClick(p.smaz()->OK, Qt::LeftButton);

    QVERIFY(p.quiet());
    // Hidden and System are needed for the check to be complete; without them hidden files,
    // dangling links and special files would not be listed.
    QVERIFY(QDir()
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
    QVERIFY(p.smaz()->isHidden());
    QCOMPARE(p.dr()->CBS->text(), QString::fromUtf8("- žádný soubor -"));
    QVERIFY(!p.dr()->CBS->isEnabled());
    QCOMPARE(p.dr()->CBS->count(), 0);
    QVERIFY(!p.dr()->CB->isEnabled());

    // With no file left the menu command does not show the dialog.
    p.dr()->Smazat->trigger();
    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Není uložen žádný soubor.")});
    QVERIFY(p.smaz()->isHidden());
}

void FileDialogsTest::staleNameRefused() {
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    WriteBestiary("b.bst", record("Elf"));
    p.start();
    p.dr()->Smazat->trigger();
    QVERIFY(ShowActive(p.smaz()));
    // Deleted behind the program's back while the dialog is open.
    QVERIFY(QFile::remove("a.bst"));
    QTest::mouseClick(p.smaz()->OK, Qt::LeftButton);

    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Soubor nelze smazat.")});
    QVERIFY(p.sink.errors.isEmpty());
    QVERIFY(p.smaz()->isVisible());
    QCOMPARE(p.smaz()->s->text(), QString("a.bst"));
    QCOMPARE(p.smaz()->s->items(), QStringList({"a.bst", "b.bst"}));
    // A refused deletion does not refresh either list; the stale name stays in both.
    QCOMPARE(p.dr()->CBS->items(), QStringList({"a.bst", "b.bst"}));
    QVERIFY(QFile::exists("b.bst"));
}

void FileDialogsTest::deletionRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("into a subdirectory") << "sub/x.bst";
    QTest::newRow("out of the directory") << "../venku.bst";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("control character, no such file") << QString("a") + QChar(1) + ".bst";
    // A plain file "holy" exists. If the name reached a C function, it would end at the NUL and
    // that file would be the one deleted.
    QTest::newRow("NUL cutting the name short") << QString("holy") + QChar(0) + ".bst";
    // 296 + 4 = 300 bytes, more than the 255 a file name may have.
    QTest::newRow("300 characters") << QString(296, 'a') + ".bst";
    QTest::newRow("directory x.bst") << "x.bst";
    QTest::newRow("not a bestiary") << "poznamky.txt";
    QTest::newRow("no extension") << "holy";
    QTest::newRow("hidden bestiary") << ".skryty.bst";
    QTest::newRow("FIFO") << "roura.bst";
    QTest::newRow("link to a directory") << "adresar.bst";
    QTest::newRow("dangling link") << "visi.bst";
    QTest::newRow("empty name") << "";
}

void FileDialogsTest::deletionRefused() {
    QFETCH(QString, name);

    // Most rows name something that really exists here, so the refusal must come from the
    // program's own rules and not simply from a missing file.
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    WriteBestiary(p.outside() + "/venku.bst", record("Elf"));
    QVERIFY(QDir().mkdir("sub"));
    WriteBestiary("sub/x.bst", record("Orc"));
    QVERIFY(QDir().mkdir("x.bst"));
    WriteBytes("poznamky.txt", "x");
    WriteBytes("holy", "x");
    // The content is the same as that of a newly created bestiary, so it is the leading dot that
    // rules this file out.
    WriteBytes(".skryty.bst", " \r\n");
    // Opening a FIFO for reading waits until someone writes to it; a program that tried to read
    // this entry would hang.
    QCOMPARE(::mkfifo("roura.bst", 0600), 0);
    QCOMPARE(::symlink("sub", "adresar.bst"), 0);
    QCOMPARE(::symlink("nikde.bst", "visi.bst"), 0);
    p.start();
    const QStringList before = Snapshot(p.outside());

    OpenAndName(p, name);
    QTest::mouseClick(p.smaz()->OK, Qt::LeftButton);

    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Soubor nelze smazat.")});
    QVERIFY(p.sink.errors.isEmpty());
    QCOMPARE(Snapshot(p.outside()), before);
    QVERIFY(p.smaz()->isVisible());
    QCOMPARE(p.smaz()->s->text(), name);
    // None of the other entries was listed at the start, although several end in .bst.
    QCOMPARE(p.dr()->CBS->items(), QStringList{"a.bst"});
}

void FileDialogsTest::linkRemovedNotItsTarget() {
    Program p;
    // The target lies outside the working directory but inside the snapshot, and the link holds
    // its absolute path.
    const QString target = p.outside() + "/cil.bst";
    WriteBestiary(target, record("Orc"));
    WriteBestiary("a.bst", record("Elf"));
    QCOMPARE(::symlink(native(target).c_str(), "odkaz.bst"), 0);
    p.start();
    QCOMPARE(p.dr()->CBS->items(), QStringList({"a.bst", "odkaz.bst"}));
    QStringList expected = Snapshot(p.outside());
    QVERIFY(expected.removeIf([](const QString& e) { return e.startsWith("prace/odkaz.bst "); }) ==
            1);

    OpenAndName(p, "odkaz.bst");
    QTest::mouseClick(p.smaz()->OK, Qt::LeftButton);

    QVERIFY(p.quiet());
    struct stat st {};
    // lstat looks at the link itself. A call that follows links could not tell a removed link from
    // one whose target is gone.
    QCOMPARE(::lstat("odkaz.bst", &st), -1);
    QCOMPARE(Snapshot(p.outside()), expected);
    QCOMPARE(ReadBytes(target), BestiaryBytes(record("Orc")));
    QCOMPARE(p.dr()->CBS->items(), QStringList{"a.bst"});
}

void FileDialogsTest::stornoDeletesNothing() {
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    p.start();
    p.dr()->Smazat->trigger();
    QVERIFY(ShowActive(p.smaz()));
    // As with the other dialog, a file added unseen reveals an unwanted refresh, here after
    // Storno.
    WriteBestiary("b.bst", record("Elf"));
    const QStringList before = Snapshot(p.outside());
    QTest::mouseClick(p.smaz()->Storno, Qt::LeftButton);

    QVERIFY(p.quiet());
    QVERIFY(p.smaz()->isHidden());
    QCOMPARE(Snapshot(p.outside()), before);
    QCOMPARE(p.dr()->CBS->items(), QStringList{"a.bst"});
}

void FileDialogsTest::startsInARemovedWorkingDirectory() {
    Program p;
    WriteBestiary("a.bst", record("Orc"));
    // rmdir removes only an empty directory, so the file has to go first. The process then stands
    // in a directory that no longer has a name.
    QVERIFY(QFile::remove("a.bst"));
    QVERIFY(QDir(p.outside()).rmdir("prace"));
    p.start();

    // One error box naming the lost directory, and the main window with empty lists.
    QCOMPARE(p.sink.errors.size(), 1);
    QVERIFY2(p.sink.errors.front().contains(Messages::WorkingFolderLost(p.outside() + "/prace")),
             qPrintable(p.sink.errors.front()));
    QVERIFY(p.sink.messages.isEmpty());
    QVERIFY(p.dr()->isVisible());
    QCOMPARE(p.dr()->CBS->count(), 0);
    QCOMPARE(p.dr()->CB->count(), 0);
    // Empties the record so that the next comparison sees only what the menu command reports.
    p.sink.clear();
    p.dr()->Upravit->trigger();
    QCOMPARE(p.sink.messages, QStringList{QString::fromUtf8("Není uložen žádný soubor.")});
    // Returns to a directory that exists, so that the process does not stay in the removed one
    // after the test.
    QDir::setCurrent(p.outside());
}

// Provides main() with an application object and runs the slots. The class with Q_OBJECT is
// defined in this source file, so the generated moc code has to be included after it.
QTEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
