// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's frame, menu and bestiary browser, driven through the real
// widgets in a temporary working directory.

#include "GuiTestSupport.h"

#include "bestiary/CreatureRecord.h"
#include "core/RandomSource.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/Tnova.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FileList.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Memo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmar;

using Strings = std::vector<std::string>;

namespace {

// Code page 1250 bytes of a UTF-8 literal.
std::string cp(const char* utf8) {
    return FromUi(QString::fromUtf8(utf8)).value();
}

// A record with the given name, vitality and resilience; its Czech texts
// are code page 1250 bytes, as in a real file.
Strings record(const std::string& name, const std::string& vitality = "2+1",
               const std::string& resilience = "8") {
    // The name also ends the last text, so the cards of two creatures differ in more than their
    // first line. texts() passes over vitality and resilience, so the order of these calls does
    // not matter.
    return velmar::test::RecordBuilder(name)
        .texts({"3/+2", "4", "B", cp("zvíře"), "12", "5", "7", cp("zlé"), "nic", "20",
                cp("kousnutí ") + name})
        .vitality(vitality)
        .resilience(resilience)
        .strings();
}

// Joins one complete record per name, in the given order, so creature n starts at line n * 16,
// counting from 0.
Strings records(std::initializer_list<std::string> names) {
    Strings out;
    for (const auto& name : names) {
        auto r = record(name);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

} // namespace

// QtTest runs the private slots in the order declared here, with initTestCase once before them; a
// slot ending in _data supplies the rows for the test of that name. Most tests build their own
// directory, sink, clock and windows in that order, so the windows are destroyed while the sink
// and the directory still exist.
class BrowserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void noBestiaryFile();
    void listsOnlyVisibleRegularBestiaries();
    void refreshLoadsTheFirstFile();
    void freshFileChosenAndRefreshed();
    void loadingRecordsEnablesTheCreatureChoice_data();
    void loadingRecordsEnablesTheCreatureChoice();
    void fileOf33LinesListsTwoCreatures();
    void typingIntoCreatureCombo();
    void twoCreaturesOfOneNameShowTheLater();
    void choosingAnotherFileKeepsTheCard();
    void typedFileNameLoadsOnExactMatchOnly();
    void fileDeletedBetweenListingAndLoading();
    void emptyFileChosen();
    void unreadableFirstFileAtStartUp();
    void workingDirectoryRemoved();

    void windowFrame();
    void menuCaptions();
    void menuWithoutFiles();
    void konecEndsTheProgram();
    void closingTheWindowEndsTheProgram();
};

void BrowserTest::noBestiaryFile() {
    TempWorkDir dir;
    RecordingSink sink;
    // A file of another extension shows that the list is filtered, not that the directory is
    // merely empty.
    WriteBytes("notes.txt", "x");
    // A clock other than 0 would show up in the seed if the program reseeded here.
    velmar::FixedClock clock(1234);
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QCOMPARE(dr->CBS->text(), QString::fromUtf8("- žádný soubor -"));
    QVERIFY(!dr->CBS->isEnabled());
    QCOMPARE(dr->CBS->count(), 0);
    QCOMPARE(dr->CB->text(), QString());
    QVERIFY(!dr->CB->isEnabled());
    QVERIFY(dr->list->lines().isEmpty());
    // No file, no reseed: the generator is still at 0.
    QCOMPARE(dr->random().seed(), 0u);
    QVERIFY(sink.errors.isEmpty());
}

void BrowserTest::listsOnlyVisibleRegularBestiaries() {
    TempWorkDir dir;
    RecordingSink sink;
    // Written out of alphabetical order, so the order expected below has to come from the program.
    WriteBestiary("zlo.bst", records({"Zlo"}));
    WriteBestiary("Alfa.BST", records({"Alf"}));
    WriteBestiary("beta.bst", records({"Bet"}));
    WriteBestiary(".skryty.bst", records({"Skryty"}));
    QVERIFY(QDir().mkdir("x.bst"));
    WriteBestiary("jen-cteni.bst", records({"Cti"}));
    // Mode 0444 takes away only writing; such a file must still be listed.
    QVERIFY(::chmod("jen-cteni.bst", 0444) == 0);
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    // The upper-case extension is accepted, while the dot file and the directory named x.bst are
    // missing.
    QCOMPARE(dr->CBS->items(), QStringList({"Alfa.BST", "beta.bst", "jen-cteni.bst", "zlo.bst"}));
    QCOMPARE(dr->CBS->text(), QString("Alfa.BST"));
    // The name is shown as text only; no item of the list counts as selected.
    QCOMPARE(dr->CBS->selectedIndex(), -1);
}

void BrowserTest::refreshLoadsTheFirstFile() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock(5000);
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QCOMPARE(dr->CB->text(), QString("Orc"));
    QCOMPARE(dr->CB->items(), QStringList({"Orc", "Troll"}));
    QVERIFY(dr->CB->isEnabled());
    // The seed is the clock's value at the time of the refresh.
    QCOMPARE(dr->random().seed(), 5000u);
    // Loading fills the creature choice but shows no card until a creature is chosen.
    QVERIFY(dr->list->lines().isEmpty());

    // Choose the other file and a creature; a refresh brings back the first
    // file and its first name, while the card stays.
    TypeInto(dr->CBS, QString());
    // Item 1 is b.bst, as the list is sorted by name.
    PickItem(dr->CBS, 1);
    QCOMPARE(dr->CB->items(), QStringList({"Elf"}));
    // "Elf" is the only item, and picking it is what brings up its card.
    PickItem(dr->CB, 0);
    QCOMPARE(dr->list->lines(), ToUiLines(record("Elf")));
    // A new time tells the second reseed, to 7000, from the first, to 5000.
    clock.setMilliseconds(7000);
    dr->FormCreate();
    QCOMPARE(dr->CBS->text(), QString("a.bst"));
    QCOMPARE(dr->CB->text(), QString("Orc"));
    // The card still belongs to a creature of b.bst although a.bst is loaded again.
    QCOMPARE(dr->list->lines(), ToUiLines(record("Elf")));
    QCOMPARE(dr->random().seed(), 7000u);
}

void BrowserTest::freshFileChosenAndRefreshed() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    // One line holding a single space, far short of the 16 lines of a record.
    WriteBytes("b.bst", " \r\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CBS, 1);
    // The text comes from the file's first line even though no creature is listed.
    QCOMPARE(dr->CB->text(), QString(" "));
    QCOMPARE(dr->CB->count(), 0);
    // Picking such a file leaves the creature choice enabled; the refresh at the end of this test
    // disables it.
    QVERIFY(dr->CB->isEnabled());

    // With a.bst gone, b.bst is the first file that the refresh finds.
    QVERIFY(QFile::remove("a.bst"));
    dr->FormCreate();
    QCOMPARE(dr->CBS->text(), QString("b.bst"));
    QCOMPARE(dr->CB->text(), QString(" "));
    QCOMPARE(dr->CB->count(), 0);
    QVERIFY(!dr->CB->isEnabled());
}

void BrowserTest::loadingRecordsEnablesTheCreatureChoice_data() {
    QTest::addColumn<bool>("byRefresh");
    // Each row runs the test once, with windows and a directory of its own.
    QTest::newRow("file choice") << false;
    QTest::newRow("refresh") << true;
}

// A first file without records leaves CB disabled; loading one with records
// enables it again, whether the user picks the file or a refresh loads it.
void BrowserTest::loadingRecordsEnablesTheCreatureChoice() {
    QFETCH(bool, byRefresh);
    velmar::test::Program p;
    // Both files must exist before start(), because the windows read the directory while they are
    // created.
    WriteBytes("a.bst", " \r\n");
    WriteBestiary("b.bst", records({"Orc"}));
    p.start();
    TDR* dr = p.dr();
    QCOMPARE(dr->CBS->text(), QString("a.bst"));
    QVERIFY(!dr->CB->isEnabled());
    if (byRefresh) {
        // A refresh loads the first file again, so that very file has to gain a record.
        WriteBestiary("a.bst", records({"Elf"}));
        dr->FormCreate();
        QCOMPARE(dr->CB->items(), QStringList({"Elf"}));
    } else {
        // Here a.bst stays without records, and the pick moves on to b.bst.
        PickItem(dr->CBS, 1);
        QCOMPARE(dr->CB->items(), QStringList({"Orc"}));
    }
    QVERIFY(dr->CB->isEnabled());
    QVERIFY2(p.quiet(), qPrintable(p.recorded()));
}

void BrowserTest::fileOf33LinesListsTwoCreatures() {
    TempWorkDir dir;
    RecordingSink sink;
    auto lines = records({"Orc", "Troll"});
    // Two records fill 32 lines; the 33rd starts a third record that is not complete and so must
    // not be listed.
    lines.push_back("zbytek");
    WriteBestiary("a.bst", lines);
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    QCOMPARE(Forms().DR->CB->items(), QStringList({"Orc", "Troll"}));
}

void BrowserTest::typingIntoCreatureCombo() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", cp("Čert")}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    // PressKey below sends its key to the focused control, which needs an active window.
    QVERIFY(ShowActive(dr));

    // Neither a case variant nor a beginning of a name shows anything.
    TypeInto(dr->CB, QString());
    // Clears the name that loading put there, so that the typed characters form the whole text.
    dr->CB->setText(QString());
    TypeInto(dr->CB, QString::fromUtf8("čert"));
    QVERIFY(dr->list->lines().isEmpty());
    dr->CB->setText(QString());
    // This beginning stays in the field on purpose; the next typing continues from it.
    TypeInto(dr->CB, QString::fromUtf8("Če"));
    QVERIFY(dr->list->lines().isEmpty());
    // Completing the exact name shows the card at once.
    TypeInto(dr->CB, QString::fromUtf8("rt"));
    QCOMPARE(dr->list->lines(), ToUiLines(record(cp("Čert"))));
    // Typing the exact name also selects its item, as a pick would.
    QCOMPARE(dr->CB->selectedIndex(), 1);

    // Deleting the last letter and typing it again shows the card again.
    dr->list->clearLines();
    // Leaves "Čer", which matches no creature. The card was emptied just before, so lines that
    // appear later can only come from the next key.
    PressKey(Qt::Key_Backspace);
    QVERIFY(dr->list->lines().isEmpty());
    TypeInto(dr->CB, "t");
    QCOMPARE(dr->list->lines(), ToUiLines(record(cp("Čert"))));
}

void BrowserTest::twoCreaturesOfOneNameShowTheLater() {
    TempWorkDir dir;
    RecordingSink sink;
    auto lines = records({"Orc"});
    // Other vitality and resilience values make it visible which of the two records is shown.
    auto second = record("Orc", "5+5", "20");
    lines.insert(lines.end(), second.begin(), second.end());
    WriteBestiary("a.bst", lines);
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CB, 0);
    QCOMPARE(dr->list->lines(), ToUiLines(second));
    // Item 0 was picked, yet the selection ends on item 1, in step with the card.
    QCOMPARE(dr->CB->selectedIndex(), 1);
}

void BrowserTest::choosingAnotherFileKeepsTheCard() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf", "Gnom"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CB, 0);
    // The card of Orc is already up when the file changes, and it has to survive the change.
    PickItem(dr->CBS, 1);
    QCOMPARE(dr->CB->text(), QString("Elf"));
    QCOMPARE(dr->CB->items(), QStringList({"Elf", "Gnom"}));
    QCOMPARE(dr->list->lines(), ToUiLines(record("Orc")));
    // The loaded lines are those of b.bst, 2 * 16 = 32, although the card still shows a creature
    // of a.bst.
    QCOMPARE(dr->BrowserLines().size(), 2 * CreatureRecordLines);
}

void BrowserTest::typedFileNameLoadsOnExactMatchOnly() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QVERIFY(ShowActive(dr));
    dr->CBS->setText(QString());
    // Differs from b.bst only in case, so nothing is loaded and Orc stays.
    TypeInto(dr->CBS, "B.bst");
    QCOMPARE(dr->CB->text(), QString("Orc"));
    dr->CBS->setText(QString());
    // A mere beginning of the name loads nothing either.
    TypeInto(dr->CBS, "b.bs");
    QCOMPARE(dr->CB->text(), QString("Orc"));
    // The last letter completes "b.bst", and the file is loaded at that key.
    TypeInto(dr->CBS, "t");
    QCOMPARE(dr->CB->text(), QString("Elf"));
}

void BrowserTest::fileDeletedBetweenListingAndLoading() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    // Removed only after the windows have listed it, so the file choice still offers it.
    QVERIFY(QFile::remove("b.bst"));
    PickItem(dr->CBS, 1);
    QCOMPARE(sink.errors, QStringList({"Cannot open file b.bst."}));
    // A failed load empties the lines held before instead of keeping those of a.bst.
    QVERIFY(dr->BrowserLines().empty());
    // The creature combo still offers the previous file's creatures; a card
    // line that the empty copy does not hold fails.
    QCOMPARE(dr->CB->items(), QStringList({"Orc", "Troll"}));
    QCOMPARE(dr->CB->text(), QString("Orc"));
    // Without this the first error would still be in the list compared below.
    sink.clear();
    PickItem(dr->CB, 1);
    QCOMPARE(sink.errors, QStringList({"List index out of bounds (16)"}));
    QVERIFY(dr->list->lines().isEmpty());
}

void BrowserTest::emptyFileChosen() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    // No line at all, unlike a file with one blank line, so the creature text becomes empty rather
    // than a space.
    WriteBytes("b.bst", "");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CBS, 1);
    QCOMPARE(dr->CB->text(), QString());
    QCOMPARE(dr->CB->count(), 0);
    QVERIFY(dr->CB->isEnabled());
    // An empty file counts as readable; only a file that cannot be opened reports an error.
    QVERIFY(sink.errors.isEmpty());
}

void BrowserTest::unreadableFirstFileAtStartUp() {
    TempWorkDir dir;
    RecordingSink sink;
    // A file far larger than any bestiary is refused rather than read.
    {
        // The inner scope closes the file before the windows look at it. The name a.bst makes it
        // the first one, which start-up tries to load.
        QFile huge("a.bst");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // resize sets the length without writing 200 MiB of data.
        QVERIFY(huge.resize(qint64(200) * 1024 * 1024));
    }
    WriteBestiary("b.bst", records({"Elf"}));
    // The seed would be 99 if the refresh had run to its end.
    velmar::FixedClock clock(99);
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QCOMPARE(sink.errors, QStringList({"Cannot open file a.bst."}));
    // The failed load must not keep the main window from appearing.
    QVERIFY(dr->isVisible());
    QCOMPARE(dr->CBS->text(), QString("a.bst"));
    QCOMPARE(dr->CB->text(), QString());
    QCOMPARE(dr->CB->count(), 0);
    // The rest of the refresh is skipped: no reseed.
    QCOMPARE(dr->random().seed(), 0u);
    // The other file can still be chosen.
    PickItem(dr->CBS, 1);
    QCOMPARE(dr->CB->items(), QStringList({"Elf"}));
}

void BrowserTest::workingDirectoryRemoved() {
    RecordingSink sink;
    // Held by pointer so that the directory can go while the windows are still alive.
    auto* dir = new TempWorkDir;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    // Taken before the delete, because the path cannot be asked of the object afterwards.
    const QString path = dir->path();
    delete dir; // removes the directory and goes back to the old current one
    QVERIFY(!QDir(path).exists());
    // The refresh is called inside Guard, and afterwards the sink must hold exactly one error.
    Guard([&] { dr->FormCreate(); });
    QCOMPARE(sink.errors.size(), 1);
    QVERIFY(sink.errors.front().contains(QString::fromUtf8("nelze")));
    // A refresh that fails leaves the file name and the creatures as they were.
    QCOMPARE(dr->CBS->text(), QString("a.bst"));
    QCOMPARE(dr->CB->items(), QStringList({"Orc"}));
}

void BrowserTest::windowFrame() {
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QCOMPARE(dr->windowTitle(), QString("Velmar"));
    QVERIFY(!(dr->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dr->windowFlags() & Qt::WindowMinimizeButtonHint);

    // The position counts from the control's own parent, not from the window: p is at (8, 13) in
    // whatever holds it.
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"b", QRect(16, 8, 569, 585)},
        {"CB", QRect(424, 32, 153, 21)},
        {"R", QRect(592, 8, 265, 265)},
        {"druh", QRect(600, 40, 89, 225)},
        {"GroupBox2", QRect(592, 272, 265, 321)},
        {"p", QRect(8, 13, 249, 300)},
        {"CBS", QRect(192, 24, 145, 21)},
        {"list", QRect(144, 72, 417, 297)},
    };
    // A failed QVERIFY2 or QCOMPARE returns from this lambda only, so the rest of the test still
    // runs, though the failure is recorded.
    auto check = [&] {
        for (const auto& place : places) {
            auto* w = dr->findChild<QWidget*>(place.name);
            QVERIFY2(w, place.name);
            QCOMPARE(w->geometry(), place.rect);
        }
    };
    check();
    // First smaller and then larger than the controls need: their places must not follow the
    // window's size.
    dr->resize(500, 400);
    // Handles the events of the resize before the places are compared again.
    QApplication::processEvents();
    check();
    dr->resize(1200, 900);
    QApplication::processEvents();
    check();

    // Stacking: the creature combo lies over the bestiary group.
    const auto children = dr->DR->children();
    // Qt draws later children over earlier ones, so the order from bottom to top is GroupBox2, b,
    // CB.
    QVERIFY(children.indexOf(dr->CB) > children.indexOf(dr->b));
    QVERIFY(children.indexOf(dr->b) > children.indexOf(dr->GroupBox2));
    QCOMPARE(dr->emblem().size(), QSize(300, 360));
    QVERIFY(!dr->F->isVisible());
}

void BrowserTest::menuCaptions() {
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    QStringList bar;
    for (QAction* a : dr->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"Soubor", "Program"}));
    QStringList items;
    for (QAction* a : dr->Soubor1->actions())
        items << a->text();
    // The divider is an ordinary item with dashes as its caption, so it appears among the texts.
    QCOMPARE(items, QStringList({QString::fromUtf8("Nový"), "Upravit", "Smazat", "--------------",
                                 "Konec"}));
    QVERIFY(!dr->s->isEnabled());
    // Program has no menu below it; the entry in the bar is itself the command.
    QVERIFY(dr->progr->menu() == nullptr);
    for (QAction* a : dr->Soubor1->actions())
        QVERIFY(a->shortcut().isEmpty());
    // The divider does nothing even when triggered.
    dr->s->trigger();
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
}

void BrowserTest::menuWithoutFiles() {
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    // With no file to work on, both commands must give the same message, and neither may open the
    // nova window.
    dr->Upravit->trigger();
    dr->Smazat->trigger();
    const QString none = QString::fromUtf8("Není uložen žádný soubor.");
    QCOMPARE(sink.messages, QStringList({none, none}));
    QVERIFY(!Forms().nova->isVisible());
}

// Runs the event loop until the program asks to end; a safety timer fails
// the test instead of hanging if it never does.
static int RunUntilQuit(const std::function<void()>& action) {
    // The action waits in the event queue until exec() runs, because a request to quit made before
    // that would have no effect.
    QTimer::singleShot(0, action);
    QTimer safety;
    safety.setSingleShot(true);
    // Code 7 differs from the 0 that the tests expect, so a timeout fails their comparison.
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(7); });
    safety.start(10000);
    // safety is a local object, so returning from here also stops it and it cannot end a later
    // event loop.
    return QApplication::exec();
}

void BrowserTest::konecEndsTheProgram() {
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    // A second window is open, so the program has to end although the main window is not the only
    // one.
    Forms().nova->Open();
    QCOMPARE(RunUntilQuit([] { Forms().DR->Konec->trigger(); }), 0);
}

void BrowserTest::closingTheWindowEndsTheProgram() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    // Runs the Program command first, so the close is tried after it and not straight from the
    // start-up state.
    Forms().DR->progrClick();
    QCOMPARE(RunUntilQuit([] { Forms().DR->close(); }), 0);
}

// Supplies main(), which creates the QApplication and runs the test slots. The moc include after
// it is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BrowserTest)
#include "tst_browser.moc"
