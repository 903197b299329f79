// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The creature editor, driven through its real widgets on real bestiary
// files in a temporary working directory.

#include "GuiTestSupport.h"

#include "bestiary/CreatureRecord.h"
#include "bestiary/Editing.h"
#include "core/Errors.h"
#include "core/RandomSource.h"
#include "core/TextLimits.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/Tnova.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineEdit.h"
#include "ui/controls/Memo.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <functional>
#include <limits>

using namespace velmar;

using Strings = std::vector<std::string>;

namespace {

// Code page 1250 bytes of a UTF-8 literal.
std::string cp(const char* utf8) {
    // The value is taken without a check, so a literal passed here must consist of characters that
    // the code page has. A "ř" becomes the one byte F8, not the two bytes of UTF-8.
    return FromUi(QString::fromUtf8(utf8)).value();
}

// A record of 16 lines whose every field tells which creature it belongs to.
Strings record(const std::string& name, const std::string& vitality = "2+1",
               const std::string& resilience = "8") {
    // The eleven texts fill the shown lines that have no setter of their own here: 3, 4, 6 to 13
    // and 15. The name is worked into the attack, the defence and the special attacks, so a field
    // left over from another creature shows up in a comparison.
    return velmar::test::RecordBuilder(name)
        .texts({"3/+2 " + name, "4 " + name, "B", cp("zvíře"), "12", "5", "7", cp("zlé"), "nic",
                "20", cp("kousnutí ") + name})
        .vitality(vitality)
        .resilience(resilience)
        .strings();
}

// The records stand in the order given, with no sorting. Tests that save afterwards mostly pass
// names already in the editor's order, such as Orc, Troll, orc, because they then compare
// positions.
Strings records(std::initializer_list<std::string> names) {
    Strings out;
    for (const auto& name : names) {
        auto r = record(name);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Joins whole records or loose lines alike; nothing checks that the result is a multiple of 16
// lines.
Strings concat(std::initializer_list<Strings> parts) {
    Strings out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The lines of a file as the editor writes them, each ended by CR LF.
Strings fileLines(const QString& name) {
    const QByteArray bytes = ReadBytes(name);
    Strings out;
    qsizetype start = 0;
    // An empty file gives no lines at all, and a file ending in CR LF gives no extra empty line
    // after it, so the size of the result is the number of line ends.
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        // qFail marks the running test as failed but does not leave this function, so the break is
        // what ends the loop. The caller gets the lines read up to that point.
        if (end < 0) {
            QTest::qFail("a line without CR LF", __FILE__, __LINE__);
            break;
        }
        out.push_back(bytes.mid(start, end - start).toStdString());
        start = end + 2;
    }
    return out;
}

QStringList nameLines(const QString& name) {
    const Strings lines = fileLines(name);
    QStringList out;
    for (std::size_t i = 0; i < lines.size(); i += velmar::CreatureRecordLines)
        out.append(ToUi(lines[i]));
    return out;
}

QString newCreature() {
    return QString::fromUtf8("Nová bytost");
}

QStringList creatureItems(const QStringList& names) {
    return QStringList{newCreature()} + names;
}

// The shown record in the order of its lines: name, dice, bonus, lines 3 to
// 13 with the resilience at 5, and line 15.
QStringList fieldTexts(const Tnova* ed) {
    return {ed->nazev->text(), ed->zvts->text(), ed->bon->text(), ed->uc->text(),
            ed->oc->text(),    ed->od->text(),   ed->v->text(),   ed->zran->text(),
            ed->poh->text(),   ed->int_->text(), ed->sm->text(),  ed->presv->text(),
            ed->pokl->text(),  ed->zkus->text(), ed->zvl->text()};
}

// Dice 1, bonus 0 and resilience 1 are the values of a new creature; the rest is empty. Saved with
// just a name, these fields give the lines "1+0" and "1".
QStringList resetTexts() {
    return {"", "1", "0", "", "", "1", "", "", "", "", "", "", "", "", ""};
}

QStringList shownTexts(const Strings& r, const QString& dice, const QString& bonus,
                       const QString& resilience) {
    // Dice, bonus and resilience come from the caller because the spin fields may show something
    // else than the file holds: a resilience line "40" is shown as "36". The other texts are taken
    // from the record as they are.
    QStringList out{ToUi(r[0]), dice, bonus, ToUi(r[3]), ToUi(r[4]), resilience};
    for (int k = 6; k <= 13; ++k)
        out.append(ToUi(r[k]));
    out.append(ToUi(r[15]));
    return out;
}

// Opens the editor as the main window's "Upravit" does and makes it active.
Tnova* openEditor() {
    // The null result reports a window that did not open or did not become active. A QVERIFY in
    // here would leave only this function, so callers check the pointer themselves before they use
    // it.
    Forms().DR->Upravit->trigger();
    // The editor is one object that lives as long as the forms. Closing hides it and a second call
    // returns the same pointer, so a test can hold on to it across a reopening.
    Tnova* ed = Forms().nova;
    if (!ed || !ed->isVisible() || !ShowActive(ed))
        return nullptr;
    return ed;
}

// Replaces the text of a field by typing, as the user does after selecting
// all of it.
void retype(QLineEdit* edit, const QString& text) {
    // Moving the focus takes it away from the field used before, as a user's click would, so
    // whatever that field does on losing focus happens before the typing starts.
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Typing replaces the selection, but an empty text has no key to type. Backspace removes the
    // selected text instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        TypeInto(edit, text);
}

void retype(SpinEdit* spin, const QString& text) {
    // The keys go to the line edit inside the spin field, which is the widget that holds the text.
    retype(spin->edit(), text);
}

void retype(ComboBox* box, const QString& text) {
    // The selection is made in the inner line edit, but the keys are sent to the box itself, so
    // that its own key handling sees them. Matching a typed name against the items depends on
    // typing of this kind.
    box->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        TypeInto(box, text);
}

void click(QPushButton* button) {
    // A real mouse click is used and not QPushButton::click(), because the press also moves the
    // focus to the button. The spin fields are thereby left before the button acts, which the
    // clamping tests rely on.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Fills the fields of a new creature from a record by typing.
void typeRecord(Tnova* ed, const Strings& r, const QString& dice, const QString& bonus) {
    retype(ed->nazev, ToUi(r[0]));
    retype(ed->zvts, dice);
    retype(ed->bon, bonus);
    retype(ed->uc, ToUi(r[3]));
    retype(ed->oc, ToUi(r[4]));
    retype(ed->od, ToUi(r[5]));
    QLineEdit* edits[] = {ed->v,  ed->zran,  ed->poh,  ed->int_,
                          ed->sm, ed->presv, ed->pokl, ed->zkus};
    for (int k = 6; k <= 13; ++k)
        retype(edits[k - 6], ToUi(r[static_cast<std::size_t>(k)]));
    retype(ed->zvl, ToUi(r[15]));
}

QPushButton* buttonNamed(Tnova* ed, const QString& name) {
    // Looks up the button by its object name, which lets a data row name the button to press. The
    // result is null when there is no such child.
    return ed->findChild<QPushButton*>(name);
}

} // namespace

// Qt Test runs each private slot as a test and a slot ending in _data as the source of its rows.
// The tests share no program state: each makes its own temporary directory, message sink, files
// and clock and builds the forms last. That order matters, because the main window reads the
// directory while it is built, so files written later are not in its list.
class EditorTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The font families compared in windowFrame depend on the
    // substitutes being in place before any form is made.
    void initTestCase() { InstallFontSubstitutes(); }
    // Runs before each test and each data row. The clipboard outlives the forms, so a text pasted
    // in one row would otherwise still be there in the next.
    void init() { QApplication::clipboard()->clear(); }

    void windowFrame();
    void controlPlaces_data();
    void controlPlaces();
    void labels_data();
    void labels();
    void tabOrder();

    void opensOnTheFirstFileWithResetFields();
    void keepsItsFileChoiceWhileOpen();
    void savesInNameOrder();
    void savesIntoAFreshFileByteForByte();
    void creatureNamedBySpaceIsNotFresh();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void unknownFileName_data();
    void unknownFileName();
    void fileIsCheckedBeforeName_data();
    void fileIsCheckedBeforeName();
    void fileChoiceResetsTheFields();

    void choosingACreatureShowsClampedValues_data();
    void choosingACreatureShowsClampedValues();
    void unreadableCreatureLines_data();
    void unreadableCreatureLines();
    void spinTextsThatAreNotNumbers();
    void zeroInDiceCountIsShownAndSavedAsOne();
    void outOfRangeNumbersAreClamped_data();
    void outOfRangeNumbersAreClamped();

    void deletesExactlyTheChosenCreature();
    void deletingTheOnlyCreatureEmptiesTheFile();
    void deletionRefusals_data();
    void deletionRefusals();
    void damagedFileIsNotWritten();

    void mainWindowRefresh_data();
    void mainWindowRefresh();
    void readOnlyFileIsLeftAlone();
    void failedReloadKeepsTheControls();
    void titleBarAndEscape();
    void refusesWhatAFileCannotHold_data();
    void refusesWhatAFileCannotHold();
    void changedFileIsMergedNotOverwritten_data();
    void changedFileIsMergedNotOverwritten();
    void swappedInLinkIsNotWritten_data();
    void swappedInLinkIsNotWritten();
    void longLinesOpenCutAndSaveWhole_data();
    void longLinesOpenCutAndSaveWhole();
    void sharesTheMainWindowsUnchangedFile_data();
    void sharesTheMainWindowsUnchangedFile();
};

// Checks the fixed properties of the window, first hidden as it is built and then opened, since
// its place on the screen is known only once it is shown.
void EditorTest::windowFrame() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = Forms().nova;
    QVERIFY(ed);
    QCOMPARE(ed->objectName(), QString("nova"));
    QCOMPARE(ed->windowTitle(), QString::fromUtf8("Úprava"));
    QVERIFY(!ed->isVisible());
    QVERIFY(ed->windowFlags() & Qt::Dialog);
    QVERIFY(!(ed->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(ed->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(ed->size(), QSize(465, 490));
    // Equal smallest and largest sizes are what keeps the user from resizing the window.
    QCOMPARE(ed->minimumSize(), ed->maximumSize());
    QCOMPARE(ed->defaultButton(), ed->OK);

    QVERIFY(openEditor());
    const QRect area = ed->screen()->availableGeometry();
    const QPoint offset = ed->frameGeometry().center() - area.center();
    // manhattanLength is the sum of the horizontal and the vertical distance, so a centre that is
    // off by 20 pixels each way just passes.
    QVERIFY2(offset.manhattanLength() <= 40, "the editor is centred on the screen");

    // Labels in Bard, everything else in the window font.
    for (Label* label : ed->findChildren<Label*>()) {
        QCOMPARE(label->font().family(), BardFont(13).family());
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->font().bold());
    }
    // These nine are the combo boxes, spin fields and buttons. The plain line edits are added
    // below, where they are found by type.
    QList<QWidget*> others = {ed->CBS, ed->bytost, ed->zvts,   ed->bon,   ed->od,
                              ed->OK,  ed->pouz,   ed->Storno, ed->Smazat};
    // Direct children only: the line edits inside the combo boxes and spin fields belong to those
    // controls and would be counted twice over.
    for (QLineEdit* edit : ed->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        others.append(edit);
        // Qt limits a line edit to 32767 characters unless told otherwise. A longer line of a file
        // would then be cut, and a save would lose its end.
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    }
    // Guards the search above: had it found fewer line edits, the font check would pass without
    // looking at the missing ones.
    QCOMPARE(others.size(), 9 + 12);
    for (QWidget* w : others) {
        QCOMPARE(w->font().family(), WindowFont(11).family());
        QCOMPARE(w->font().pixelSize(), 11);
    }

    struct Range {
        SpinEdit* spin;
        int min, max;
    };
    // The limits used throughout the clamping tests: dice 1 to 10000, bonus -7 to 7, resilience 0
    // to 36.
    for (const Range& r :
         {Range{ed->zvts, 1, 10000}, Range{ed->bon, -7, 7}, Range{ed->od, 0, 36}}) {
        QCOMPARE(r.spin->minValue(), r.min);
        QCOMPARE(r.spin->maxValue(), r.max);
    }
}

void EditorTest::controlPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // The names are object names, not member names: the member int_ has the object name "int",
    // since int is a keyword in C++. The right edges line up at 449, as in 296 + 153, 144 + 305
    // and 368 + 81, which leaves 16 of the 465 pixels of width, the same margin as on the left.
    const struct {
        const char* name;
        QRect place;
    } rows[] = {
        {"CBS", {72, 16, 153, 21}},     {"bytost", {296, 16, 153, 21}},
        {"nazev", {144, 56, 217, 21}},  {"Smazat", {368, 54, 81, 25}},
        {"zvts", {144, 104, 57, 22}},   {"bon", {256, 104, 33, 22}},
        {"uc", {144, 128, 305, 21}},    {"oc", {144, 152, 305, 21}},
        {"od", {144, 176, 41, 22}},     {"v", {144, 200, 25, 21}},
        {"zran", {144, 224, 305, 21}},  {"poh", {144, 248, 305, 21}},
        {"int", {144, 272, 25, 21}},    {"sm", {144, 296, 49, 21}},
        {"presv", {144, 320, 81, 21}},  {"pokl", {144, 344, 305, 21}},
        {"zkus", {144, 368, 49, 21}},   {"zvl", {144, 416, 305, 21}},
        {"OK", {192, 448, 81, 25}},     {"pouz", {280, 448, 81, 25}},
        {"Storno", {368, 448, 81, 25}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString(row.name) << row.place;
}

void EditorTest::controlPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    // A geometry is relative to the parent, so the expected rectangles hold only for direct
    // children of the window.
    auto* w = Forms().nova->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
}

void EditorTest::labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("place");
    // The first column is an object name that may belong to a label or to a button; the test finds
    // out which. "Bonus" is the label beside the spin field "bon".
    const struct {
        const char* name;
        const char* caption;
        QPoint place;
    } rows[] = {
        {"Label15", "Soubor", {16, 16}},
        {"Label16", "Bytost", {240, 16}},
        {"Label1", "Název:", {16, 56}},
        {"Label2", "Životaschopnost:", {16, 104}},
        {"Bonus", "Bonus", {208, 104}},
        {"Label3", "Útočné číslo:", {16, 128}},
        {"Label4", "Obranné číslo", {16, 152}},
        {"Label5", "Odolnost:", {16, 176}},
        {"Label6", "Velikost:", {16, 200}},
        {"Label7", "Zranitelnost:", {16, 224}},
        {"Label8", "Pohyblivost:", {16, 248}},
        {"Label9", "Inteligence:", {16, 272}},
        {"Label10", "Síla mysli/ZSM:", {16, 296}},
        {"Label11", "Přesvědčení:", {16, 320}},
        {"Label12", "Poklady:", {16, 344}},
        {"Label13", "Zkušenost:", {16, 368}},
        {"Label14", "Zvláštní útoky:", {16, 416}},
        // The buttons' captions belong here too.
        {"Smazat", "Smazat bytost", {368, 54}},
        {"OK", "OK", {192, 448}},
        {"pouz", "Použij", {280, 448}},
        {"Storno", "Storno", {368, 448}},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString(row.name) << QString::fromUtf8(row.caption) << row.place;
}

void EditorTest::labels() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QPoint, place);
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = Forms().nova;
    // The label is tried first and a button second. A name that fits neither ends at the QVERIFY
    // and is not passed over in silence.
    if (auto* label = ed->findChild<Label*>(name)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), place);
    } else {
        auto* button = ed->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->pos(), place);
    }
}

void EditorTest::tabOrder() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    // The whole cycle, starting at the control that has the focus when the editor opens. It is not
    // the order on the screen: the two combo boxes and the three spin fields come after the
    // buttons.
    const QStringList order = {"nazev",  "uc",     "oc",   "v",      "zran", "poh", "int",
                               "sm",     "presv",  "pokl", "zkus",   "zvl",  "OK",  "pouz",
                               "Storno", "bytost", "CBS",  "Smazat", "zvts", "bon", "od"};
    // The focus may rest on the line edit inside a combo box or spin field, whose name is not in
    // the list. The walk goes up through the parents to the first listed control and stops at the
    // editor, giving an empty name when there is none.
    auto focusedControl = [&]() -> QString {
        for (QWidget* w = QApplication::focusWidget(); w && w != ed; w = w->parentWidget())
            if (order.contains(w->objectName()))
                return w->objectName();
        return QString();
    };
    QCOMPARE(focusedControl(), QString("nazev"));
    QStringList seen;
    // There are as many Tab presses as controls, so the last one must come back to the name field.
    // That proves the cycle is closed and that no further widget takes part in it.
    for (int i = 0; i < order.size(); ++i) {
        PressKey(Qt::Key_Tab);
        seen.append(focusedControl());
    }
    QCOMPARE(seen, order.mid(1) + QStringList{"nazev"});
}

void EditorTest::opensOnTheFirstFileWithResetFields() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    // Run after the first opening and again after the reopening. A failed QCOMPARE leaves just the
    // lambda: the failure is recorded, but the test goes on with the steps below.
    auto checkOpened = [&] {
        QCOMPARE(ed->CBS->text(), QString("a.bst"));
        QCOMPARE(ed->CBS->items(), QStringList({"a.bst", "b.bst"}));
        QCOMPARE(ed->bytost->text(), newCreature());
        QCOMPARE(ed->bytost->items(), creatureItems({"Orc", "Troll"}));
        QCOMPARE(fieldTexts(ed), resetTexts());
        QCOMPARE(ed->EditorLines, records({"Orc", "Troll"}));
        QCOMPARE(ed->defaultButton(), ed->OK);
    };
    checkOpened();

    // Another file and a creature, then closed and opened again.
    PickItem(ed->CBS, 1);
    QCOMPARE(ed->bytost->items(), creatureItems({"Elf"}));
    PickItem(ed->bytost, 1);
    QCOMPARE(fieldTexts(ed), shownTexts(record("Elf"), "2", "1", "8"));
    // Closing does not reset anything by itself that this test could see; it is the next opening
    // that must bring back the first file and the empty fields, although b.bst and Elf were chosen
    // before.
    ed->close();
    QVERIFY(!ed->isVisible());
    QVERIFY(openEditor());
    checkOpened();

    // Choosing "Nová bytost" resets the fields.
    PickItem(ed->bytost, 2);
    // Shows that the fields were really filled, so that the reset checked below has something to
    // clear.
    QCOMPARE(ed->nazev->text(), QString("Troll"));
    PickItem(ed->bytost, 0);
    QCOMPARE(fieldTexts(ed), resetTexts());
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
}

// Follows KeepFileChoice through its values: false after opening, true once a save has reloaded
// the lists, and false again at the next opening. With the flag false the editor goes to the first
// file; after the save it stays on the chosen one.
void EditorTest::keepsItsFileChoiceWhileOpen() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    QVERIFY(!ed->KeepFileChoice);
    // A file made while the editor is open is not offered.
    WriteBestiary("c.bst", records({"Gnom"}));
    retype(ed->CBS, "b.bst");
    // Typing a full name that is in the list loads the file just as picking it does.
    QCOMPARE(ed->bytost->items(), creatureItems({"Elf"}));
    retype(ed->nazev, "Vlk");
    click(ed->pouz);
    QCOMPARE(nameLines("b.bst"), QStringList({"Elf", "Vlk"}));
    QVERIFY(ed->KeepFileChoice);
    QCOMPARE(ed->CBS->text(), QString("b.bst"));
    // The save rebuilds the creatures but not the list of files from the directory, so c.bst is
    // still absent although it has existed since before the save.
    QCOMPARE(ed->CBS->items(), QStringList({"a.bst", "b.bst"}));
    QCOMPARE(ed->bytost->items(), creatureItems({"Elf", "Vlk"}));

    // Once the main window is refreshed, "Upravit" offers it.
    click(ed->Storno);
    QVERIFY(openEditor());
    // "Storno" had the main window read the directory again, which is why the third file is listed
    // now. The choice of b.bst is gone.
    QVERIFY(!ed->KeepFileChoice);
    QCOMPARE(ed->CBS->text(), QString("a.bst"));
    QCOMPARE(ed->CBS->items(), QStringList({"a.bst", "b.bst", "c.bst"}));
}

void EditorTest::savesInNameOrder() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    // Each step saves one creature into the file left by the step before. The expected order
    // agrees with that of the bytes in the code page: capitals stand before small letters, and
    // "Č", the byte C8, after both. "Orc" meets its own name and replaces that record, while "orc"
    // is a different creature.
    const struct {
        const char* name;
        QStringList names;
    } steps[] = {
        {"Goblin", {"Goblin", "Orc", "Troll"}},
        {"Zombie", {"Goblin", "Orc", "Troll", "Zombie"}},
        {"Orc", {"Goblin", "Orc", "Troll", "Zombie"}},
        {"orc", {"Goblin", "Orc", "Troll", "Zombie", "orc"}},
        {"Čert", {"Goblin", "Orc", "Troll", "Zombie", "orc", QString::fromUtf8("Čert")}},
    };
    for (const auto& step : steps) {
        const std::string name = cp(step.name);
        // Vitality and resilience differ from those of the starting records, so in the step for
        // Orc the comparison shows that the old record was really overwritten.
        const Strings r = record(name, "4-2", "12");
        typeRecord(ed, r, "4", "-2");
        click(ed->pouz);
        QCOMPARE(nameLines("a.bst"), step.names);
        QCOMPARE(ed->bytost->items(), creatureItems(step.names));
        QCOMPARE(ed->bytost->text(), newCreature());
        QCOMPARE(fieldTexts(ed), resetTexts());
        QVERIFY(ed->isVisible());
        // The saved record stands whole at its place.
        const Strings lines = fileLines("a.bst");
        const auto at = static_cast<std::size_t>(step.names.indexOf(QString::fromUtf8(step.name)));
        QCOMPARE(ToUiLines(Strings(lines.begin() + velmar::RecordStart(at),
                                   lines.begin() + velmar::RecordStart(at + 1))),
                 ToUiLines(r));
    }
    // Orc was overwritten where it stood, not added twice.
    QCOMPARE(fileLines("a.bst").size(), 6 * CreatureRecordLines);
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    // "Použij" leaves the main window alone.
    QCOMPARE(Forms().DR->CB->items(), QStringList({"Orc", "Troll"}));
}

void EditorTest::savesIntoAFreshFileByteForByte() {
    TempWorkDir dir;
    RecordingSink sink;
    // One line holding a single blank marks a fresh file. It has no creatures and may be saved
    // into, unlike a file of no bytes, which refuses additions.
    WriteBytes("nove.bst", " \r\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    QCOMPARE(ed->bytost->items(), creatureItems({}));
    const Strings r = {cp("Skřet"), "",  "2+1", "6/+1",    "4",     "3",  "A", cp("člověk"),
                       "9",         "5", "6",   cp("zlé"), "20 zl", "15", "",  cp("jed, 1 kolo")};
    typeRecord(ed, r, "2", "1");
    click(ed->pouz);
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    const QByteArray bytes = ReadBytes("nove.bst");
    QCOMPARE(bytes, BestiaryBytes(r));
    // Sixteen line ends mean that the last line is ended too and that the blank line of the fresh
    // file was replaced and not kept beside the record.
    QCOMPARE(static_cast<std::size_t>(bytes.count("\r\n")), CreatureRecordLines);
    // The literal is split after \xf8 because the "e" that follows is a hexadecimal digit and
    // would be taken into the escape. F8 is "ř" in code page 1250.
    QVERIFY(bytes.startsWith("Sk\xf8"
                             "et\r\n\r\n2+1\r\n"));
    QCOMPARE(ed->bytost->items(), creatureItems({QString::fromUtf8("Skřet")}));
    QCOMPARE(ed->bytost->text(), newCreature());
    QCOMPARE(fieldTexts(ed), resetTexts());

    // Chosen again, the creature shows what was typed.
    PickItem(ed->bytost, 1);
    QCOMPARE(fieldTexts(ed), shownTexts(r, "2", "1", "3"));
}

void EditorTest::creatureNamedBySpaceIsNotFresh() {
    TempWorkDir dir;
    RecordingSink sink;
    // The first line is the same single blank that marks a fresh file, but a whole record follows
    // it. The save must add to this file and not replace its contents.
    WriteBestiary("a.bst", records({" "}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    retype(ed->nazev, "Orc");
    click(ed->pouz);
    // What the untouched fields of a new creature are saved as: a name, the vitality from dice 1
    // and bonus 0, the resilience 1, and thirteen empty lines.
    Strings orc(velmar::CreatureRecordLines);
    orc[0] = "Orc";
    orc[2] = "1+0";
    orc[5] = "1";
    QCOMPARE(fileLines("a.bst"), concat({record(" "), orc}));
    // A name of blanks is a name.
    retype(ed->nazev, "  ");
    click(ed->pouz);
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    // One blank sorts before two and both before a letter, so the new record goes between the
    // others.
    QCOMPARE(nameLines("a.bst"), QStringList({" ", "  ", "Orc"}));
}

void EditorTest::emptyNameIsRefused_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << "OK";
    QTest::newRow("pouz") << "pouz";
}

void EditorTest::emptyNameIsRefused() {
    QFETCH(QString, button);
    velmar::test::Program p;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    p.start();
    // The main window is moved away from the first file because a refresh would take it back to
    // a.bst. Its staying on b.bst is the sign that no refresh took place.
    PickItem(Forms().DR->CBS, 1);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    const QByteArray before = ReadBytes("a.bst");
    retype(ed->uc, "10/+3");
    // Set by hand so that even the row for "Použij", which does not set it, shows that a refused
    // name clears the flag. If it stayed set, "OK" would close the window on text that was not
    // saved.
    ed->CloseAfterSave = true;
    click(buttonNamed(ed, button));
    QCOMPARE(p.sink.messages, QStringList({QString::fromUtf8("Bytost musí mít nějaké jméno.")}));
    QVERIFY(p.sink.errors.isEmpty());
    QVERIFY(!ed->CloseAfterSave);
    QCOMPARE(ReadBytes("a.bst"), before);
    // The refusal comes before the editor's own copy of the lines is touched, and the typed attack
    // stays in its field for another try.
    QCOMPARE(ed->EditorLines, records({"Orc"}));
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->uc->text(), QString("10/+3"));
    // The main window was not refreshed.
    QCOMPARE(Forms().DR->CBS->text(), QString("b.bst"));
}

void EditorTest::fileIsCheckedBeforeName_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("pouz") << "pouz";
    QTest::newRow("OK") << "OK";
}

// With an unknown file and an empty name both wrong, the file is reported
// and the close flag is left as it was.
void EditorTest::fileIsCheckedBeforeName() {
    QFETCH(QString, button);
    velmar::test::Program p;
    WriteBestiary("a.bst", records({"Orc"}));
    p.start();
    Tnova* ed = openEditor();
    QVERIFY(ed);
    retype(ed->CBS, "z.bst");
    retype(ed->nazev, "");
    QVERIFY(ed->nazev->text().isEmpty());
    // Starting from false makes the flag tell the two buttons apart: whatever is true afterwards
    // was set by the click.
    ed->CloseAfterSave = false;
    click(buttonNamed(ed, button));
    QCOMPARE(p.sink.messages, QStringList({QString::fromUtf8("Požadovaný soubor nebyl nalezen.")}));
    QVERIFY(p.sink.errors.isEmpty());
    // "OK" set the flag before its save, which then left it alone.
    QCOMPARE(ed->CloseAfterSave, button == "OK");
    QCOMPARE(ReadBytes("a.bst"), BestiaryBytes(records({"Orc"})));
}

// Loading another file drops the shown creature, since its fields belong to the file that was
// left.
void EditorTest::fileChoiceResetsTheFields() {
    velmar::test::Program p;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    p.start();
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 1);
    QCOMPARE(fieldTexts(ed), shownTexts(record("Orc"), "2", "1", "8"));
    PickItem(ed->CBS, 1);
    QCOMPARE(ed->CBS->text(), QString("b.bst"));
    QCOMPARE(ed->bytost->items(), creatureItems({"Elf"}));
    QCOMPARE(fieldTexts(ed), resetTexts());
    QVERIFY(p.sink.messages.isEmpty() && p.sink.errors.isEmpty());

    // Typed changes go the same way once a typed file name matches.
    PickItem(ed->bytost, 1);
    QCOMPARE(fieldTexts(ed), shownTexts(record("Elf"), "2", "1", "8"));
    // "a.bs" is no listed file, so the shown creature stays. The next key completes "a.bst", and
    // the match alone loads that file and resets the fields, with no Enter needed.
    retype(ed->CBS, "a.bs");
    QCOMPARE(fieldTexts(ed), shownTexts(record("Elf"), "2", "1", "8"));
    TypeInto(ed->CBS, "t");
    QCOMPARE(fieldTexts(ed), resetTexts());
}

void EditorTest::unknownFileName_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closes");
    // With an unknown file the close flag is not cleared, so "OK" closes the editor although
    // nothing was saved, while "Použij" leaves it open.
    QTest::newRow("pouz") << "pouz" << false;
    QTest::newRow("OK") << "OK" << true;
}

void EditorTest::unknownFileName() {
    QFETCH(QString, button);
    QFETCH(bool, closes);
    velmar::test::Program p;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    p.start();
    PickItem(Forms().DR->CBS, 1);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    // The file exists but is not among the listed names.
    WriteBestiary("z.bst", records({"Zlo"}));
    const QByteArray before = ReadBytes("z.bst");
    retype(ed->CBS, "z.bst");
    // A name that matches nothing loads nothing: the lines of the file chosen before stay in the
    // editor while the box shows another name.
    QCOMPARE(ed->EditorLines, records({"Orc"}));
    retype(ed->nazev, "Goblin");
    ed->CloseAfterSave = false;
    click(buttonNamed(ed, button));
    QCOMPARE(p.sink.messages, QStringList({QString::fromUtf8("Požadovaný soubor nebyl nalezen.")}));
    QVERIFY(p.sink.errors.isEmpty());
    QCOMPARE(ReadBytes("z.bst"), before);
    QCOMPARE(ed->EditorLines, records({"Orc"}));
    QCOMPARE(ed->isVisible(), !closes);
    // Closing through "OK" refreshes the main window, which returns to the first file and its
    // first creature. Without the closing it keeps b.bst and Elf.
    QCOMPARE(Forms().DR->CBS->text(), QString(closes ? "a.bst" : "b.bst"));
    QCOMPARE(Forms().DR->CB->text(), QString(closes ? "Orc" : "Elf"));
}

// Each row gives two lines as the file holds them and the three numbers the spin fields must show.
// Choosing a creature reports no error for a value out of range; it is moved to the nearest limit.
void EditorTest::choosingACreatureShowsClampedValues_data() {
    QTest::addColumn<QString>("vitality");
    QTest::addColumn<QString>("resilience");
    QTest::addColumn<QString>("dice");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("shownResilience");
    QTest::newRow("10-3") << "10-3"
                          << "8"
                          << "10"
                          << "-3"
                          << "8";
    QTest::newRow("3+9") << "3+9"
                         << "8"
                         << "3"
                         << "7"
                         << "8";
    QTest::newRow("3-9") << "3-9"
                         << "8"
                         << "3"
                         << "-7"
                         << "8";
    QTest::newRow("20000+1") << "20000+1"
                             << "8"
                             << "10000"
                             << "1"
                             << "8";
    // A dice count of 0 is raised to 1, but the resilience 0 is within its range and stays.
    QTest::newRow("0+0") << "0+0"
                         << "0"
                         << "1"
                         << "0"
                         << "0";
    // No digits before the sign count as one die.
    QTest::newRow("+2") << "+2"
                        << "36"
                        << "1"
                        << "2"
                        << "36";
    // The bonus takes a single digit: of "12" the 1 is used and the 2 is dropped. Read as twelve,
    // it would have been clamped to 7.
    QTest::newRow("3+12") << "3+12"
                          << "7"
                          << "3"
                          << "1"
                          << "7";
    QTest::newRow("resilience 40") << "2+1"
                                   << "40"
                                   << "2"
                                   << "1"
                                   << "36";
    QTest::newRow("resilience -5") << "2+1"
                                   << "-5"
                                   << "2"
                                   << "1"
                                   << "0";
    // The dollar sign marks a hexadecimal number, so 10 stands for 16, which is within the range
    // of 0 to 36.
    QTest::newRow("resilience $10") << "2+1"
                                    << "$10"
                                    << "2"
                                    << "1"
                                    << "16";
}

void EditorTest::choosingACreatureShowsClampedValues() {
    QFETCH(QString, vitality);
    QFETCH(QString, resilience);
    QFETCH(QString, dice);
    QFETCH(QString, bonus);
    QFETCH(QString, shownResilience);
    TempWorkDir dir;
    RecordingSink sink;
    const Strings r = record("Orc", vitality.toStdString(), resilience.toStdString());
    // Orc comes second, so its lines start at 16 and a mistake in the record's starting line would
    // show Elf's texts.
    WriteBestiary("a.bst", concat({records({"Elf"}), r}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 2);
    QVERIFY(sink.errors.isEmpty());
    QCOMPARE(fieldTexts(ed), shownTexts(r, dice, bonus, shownResilience));
}

// A creature is shown field by field in the order of its lines, and a line that cannot be read
// stops the filling there. The rows say how far it gets.
void EditorTest::unreadableCreatureLines_data() {
    QTest::addColumn<QString>("vitality");
    QTest::addColumn<QString>("resilience");
    QTest::addColumn<QString>("error");
    // What the vitality scan assigned before the failure.
    QTest::addColumn<QString>("dice");
    QTest::addColumn<QString>("bonus");
    // How many of the shown texts, in record order, are the new creature's.
    QTest::addColumn<int>("filled");
    const QString notX = "'x' is not a valid integer value.";
    QTest::newRow("vitality 3x1") << "3x1"
                                  << "8" << notX << "3"
                                  << "1" << 3;
    // The minus had been taken in before the "x" failed, so the bonus shows -1. In the other
    // vitality rows it shows 1, the sign alone with no digit applied.
    QTest::newRow("vitality 3-x") << "3-x"
                                  << "8" << notX << "3"
                                  << "-1" << 3;
    QTest::newRow("vitality 3") << "3"
                                << "8"
                                << "'3' is not a valid integer value."
                                << "3"
                                << "1" << 3;
    QTest::newRow("vitality empty") << ""
                                    << "8"
                                    << "'' is not a valid integer value."
                                    << "1"
                                    << "1" << 3;
    // The blank at the end makes the number unreadable. The vitality, the attack and the defence
    // are shown by then, which with the name gives five texts; the resilience is the first to keep
    // its old value.
    QTest::newRow("resilience 8 ") << "4+2"
                                   << "8 "
                                   << "'8 ' is not a valid integer value."
                                   << "4"
                                   << "2" << 5;
}

void EditorTest::unreadableCreatureLines() {
    QFETCH(QString, vitality);
    QFETCH(QString, resilience);
    QFETCH(QString, error);
    QFETCH(QString, dice);
    QFETCH(QString, bonus);
    QFETCH(int, filled);
    TempWorkDir dir;
    RecordingSink sink;
    const Strings bad = record("Orc", vitality.toStdString(), resilience.toStdString());
    // Elf has its own vitality and resilience, so that each text left over from Elf can be told
    // from one of Orc's.
    WriteBestiary("a.bst", concat({record("Elf", "5-3", "9"), bad}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 1);
    // Elf's texts, still in the fields when Orc is chosen and fails part way.
    const QStringList before = fieldTexts(ed);
    PickItem(ed->bytost, 2);
    QCOMPARE(sink.errors, QStringList({error}));
    const QStringList shown = fieldTexts(ed);
    const QStringList wanted = shownTexts(bad, dice, bonus, resilience);
    QCOMPARE(shown.mid(0, filled), wanted.mid(0, filled));
    // Together the two comparisons cover all fifteen texts. With 3 filled, Orc's name, dice and
    // bonus stand beside Elf's attack, defence and the rest; nothing is cleared after the failure.
    QCOMPARE(shown.mid(filled), before.mid(filled));
}

void EditorTest::spinTextsThatAreNotNumbers() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBytes("a.bst", " \r\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    retype(ed->nazev, "Orc");
    retype(ed->zvts, "-");
    retype(ed->bon, "-");
    retype(ed->od, "-");
    // Takes the focus out of the last spin field, so that all three have been left before their
    // texts are checked.
    ed->nazev->setFocus(Qt::MouseFocusReason);
    // Leaving the field keeps a text that is not a number.
    QCOMPARE(ed->zvts->text(), QString("-"));
    QCOMPARE(ed->od->text(), QString("-"));
    click(ed->pouz);
    QVERIFY(sink.errors.isEmpty());
    const Strings lines = fileLines("a.bst");
    QCOMPARE(lines.size(), velmar::CreatureRecordLines);
    // A text that is not a number is saved as the smallest value of its field: dice 1 with bonus
    // -7 gives "1-7", and the resilience becomes 0.
    QCOMPARE(QString::fromStdString(lines[2]), QString("1-7"));
    QCOMPARE(QString::fromStdString(lines[5]), QString("0"));
}

void EditorTest::zeroInDiceCountIsShownAndSavedAsOne() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBytes("a.bst", " \r\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    retype(ed->zvts, "0");
    // While the field is being edited the 0 is left standing; the clamping waits until the field
    // is left or the record is saved.
    QCOMPARE(ed->zvts->text(), QString("0"));
    // The refused save leaves the fields as the click left them.
    click(ed->pouz);
    // The one message is for the missing name. The count of 1 below thus comes from the click on
    // the button and not from a successful save, which would have reset the fields.
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(ed->zvts->text(), QString("1"));
    retype(ed->nazev, "Orc");
    retype(ed->zvts, "0");
    click(ed->pouz);
    QCOMPARE(QString::fromStdString(fileLines("a.bst").at(2)), QString("1+0"));
}

// The vitality line joins two fields, so a row that changes one of them expects the default of the
// other: dice 1 or bonus 0. The line is 2 for the vitality and 5 for the resilience.
void EditorTest::outOfRangeNumbersAreClamped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("saved");
    QTest::newRow("zvts 0 click") << "zvts"
                                  << "0" << false << 2 << "1+0";
    QTest::newRow("zvts 0 Enter") << "zvts"
                                  << "0" << true << 2 << "1+0";
    QTest::newRow("zvts 99999 Enter") << "zvts"
                                      << "99999" << true << 2 << "10000+0";
    QTest::newRow("zvts 10000 Enter") << "zvts"
                                      << "10000" << true << 2 << "10000+0";
    QTest::newRow("bon 9 Enter") << "bon"
                                 << "9" << true << 2 << "1+7";
    QTest::newRow("bon -9 click") << "bon"
                                  << "-9" << false << 2 << "1-7";
    QTest::newRow("od 40 Enter") << "od"
                                 << "40" << true << 5 << "36";
    QTest::newRow("od -5 click") << "od"
                                 << "-5" << false << 5 << "0";
    // The text is read as a number and written anew, so the plus and the leading zero do not reach
    // the file.
    QTest::newRow("od +07 Enter") << "od"
                                  << "+07" << true << 5 << "7";
}

void EditorTest::outOfRangeNumbersAreClamped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(int, line);
    QFETCH(QString, saved);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBytes("a.bst", " \r\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    retype(ed->nazev, "Orc");
    // The row names the spin field by its object name; the null check below catches a name that is
    // not one.
    auto* spin = ed->findChild<SpinEdit*>(field);
    QVERIFY(spin);
    retype(spin, typed);
    if (enter) {
        // Enter clicks "OK" with the focus still in the field.
        PressKey(Qt::Key_Return);
        // "OK" is the default button, and the editor closes after a save that worked. Here the
        // value has to be clamped without the field having lost the focus first.
        QVERIFY(!ed->isVisible());
    } else {
        click(ed->pouz);
        QVERIFY(ed->isVisible());
    }
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    QCOMPARE(QString::fromStdString(fileLines("a.bst").at(static_cast<std::size_t>(line))), saved);
}

void EditorTest::deletesExactlyTheChosenCreature() {
    TempWorkDir dir;
    RecordingSink sink;
    // Goblin's attack line and a creature differing only in case must not be
    // taken for Orc.
    Strings goblin = record("Goblin");
    goblin[3] = "Orc";
    WriteBestiary("a.bst", concat({goblin, records({"Orc", "Troll", "orc"})}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 2);
    QCOMPARE(ed->nazev->text(), QString("Orc"));
    click(ed->Smazat);
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    // Exactly the sixteen lines of Orc are gone, and the others are unchanged and in the same
    // order.
    QCOMPARE(fileLines("a.bst"), concat({goblin, records({"Troll", "orc"})}));
    QCOMPARE(ed->bytost->items(), creatureItems({"Goblin", "Troll", "orc"}));
    QCOMPARE(ed->bytost->text(), newCreature());
    QCOMPARE(fieldTexts(ed), resetTexts());
    QVERIFY(ed->isVisible());
    // As after "Použij", the lists were rebuilt with the chosen file kept.
    QVERIFY(ed->KeepFileChoice);

    // A creature named by typing its name.
    retype(ed->bytost, "Troll");
    click(ed->Smazat);
    QCOMPARE(fileLines("a.bst"), concat({goblin, records({"orc"})}));
    // After a deletion the editor's copy and the file agree, so the next action starts from what
    // is on the disk.
    QCOMPARE(ed->EditorLines, fileLines("a.bst"));
    // The main window still shows the file as it was.
    QCOMPARE(Forms().DR->CB->items(), QStringList({"Goblin", "Orc", "Troll", "orc"}));
}

void EditorTest::deletingTheOnlyCreatureEmptiesTheFile() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 1);
    click(ed->Smazat);
    QVERIFY(sink.errors.isEmpty());
    // The file is left with no bytes, not with the single blank line of a fresh file, and this
    // difference decides what the next save does.
    QCOMPARE(ReadBytes("a.bst"), QByteArray());
    QCOMPARE(ed->bytost->items(), creatureItems({}));
    QVERIFY(ed->EditorLines.empty());

    // Nothing can be added to an empty file.
    retype(ed->nazev, "Goblin");
    click(ed->OK);
    QCOMPARE(sink.errors, QStringList({"List index out of bounds (0)"}));
    QCOMPARE(ReadBytes("a.bst"), QByteArray());
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->nazev->text(), QString("Goblin"));
}

// There are two kinds of refusal: a message for a choice the program foresees, and an error for a
// creature that is not found, where the position -1 is used as an index. An empty column means
// that nothing of that kind is reported.
void EditorTest::deletionRefusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("creature");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    const QString unknown = QString::fromUtf8("Požadovaný soubor nebyl nalezen.");
    QTest::newRow("new creature")
        << "a.bst" << newCreature()
        << QString::fromUtf8("Jestli chceš smazat nějakou bytost, musíš ji nejdříve vybrat.") << "";
    QTest::newRow("no such creature") << "a.bst"
                                      << "Ogre"
                                      << ""
                                      << "List index out of bounds (-1)";
    QTest::newRow("case differs") << "a.bst"
                                  << "troll"
                                  << ""
                                  << "List index out of bounds (-1)";
    // The text is Orc's attack line. Only names are searched, so it is found no more than a name
    // that is nowhere in the file.
    QTest::newRow("a line of another field") << "a.bst"
                                             << "3/+2 Orc"
                                             << ""
                                             << "List index out of bounds (-1)";
    // File names are compared with regard to case, so "A.bst" is not the listed "a.bst".
    QTest::newRow("unknown file") << "A.bst"
                                  << "Orc" << unknown << "";
    QTest::newRow("file name cut short") << "a.bs"
                                         << "Orc" << unknown << "";
}

void EditorTest::deletionRefusals() {
    QFETCH(QString, file);
    QFETCH(QString, creature);
    QFETCH(QString, message);
    QFETCH(QString, error);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    const QByteArray before = ReadBytes("a.bst");
    retype(ed->CBS, file);
    // A creature is shown first, so that the fields hold something a refusal might wrongly clear.
    PickItem(ed->bytost, 1);
    retype(ed->bytost, creature);
    // Taken after the typing, since typing into the box can itself change what is shown; the
    // comparison is to cover the click alone.
    const QStringList shown = fieldTexts(ed);
    click(ed->Smazat);
    QCOMPARE(sink.messages, message.isEmpty() ? QStringList() : QStringList({message}));
    QCOMPARE(sink.errors, error.isEmpty() ? QStringList() : QStringList({error}));
    QCOMPARE(ReadBytes("a.bst"), before);
    QCOMPARE(ed->EditorLines, records({"Orc", "Troll"}));
    QCOMPARE(ed->bytost->text(), creature);
    QCOMPARE(fieldTexts(ed), shown);
}

void EditorTest::damagedFileIsNotWritten() {
    TempWorkDir dir;
    RecordingSink sink;
    // Two records make 32 lines, and the one added below makes 33, the number in the message.
    Strings lines = records({"Orc", "Troll"});
    lines.push_back("zbytek");
    WriteBestiary("a.bst", lines);
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    const QByteArray before = ReadBytes("a.bst");
    const QString damaged = QString::fromUtf8(
        "Soubor a.bst je poškozený: má 33 řádků, a to není násobek 16. Velmar do něj nic "
        "nezapíše, aby nepřišel o žádnou bytost. Opravte ho v textovém editoru.");

    retype(ed->nazev, "Zombie");
    click(ed->OK);
    // Ours, so in the message dialog.
    QVERIFY(sink.errors.isEmpty());
    QCOMPARE(sink.messages, QStringList({damaged}));
    QVERIFY(ed->isVisible());
    // The damage bars writing, not reading: a creature can still be chosen and shown. The deletion
    // is then refused with the same message as the save.
    PickItem(ed->bytost, 1);
    click(ed->Smazat);
    QCOMPARE(sink.messages, QStringList({damaged, damaged}));
    QCOMPARE(ReadBytes("a.bst"), before);
    // The added record was not left in the editor's copy either, so a later save could not bring
    // it in.
    QCOMPARE(ed->EditorLines, lines);
}

void EditorTest::mainWindowRefresh_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Storno") << "Storno" << true;
    QTest::newRow("pouz") << "pouz" << false;
    QTest::newRow("Smazat") << "Smazat" << false;
}

// Presses one button with a creature chosen and a field changed, and looks at what the main window
// does. It starts on b.bst and Elf, so a refresh is seen by its return to a.bst and Orc.
void EditorTest::mainWindowRefresh() {
    QFETCH(QString, button);
    QFETCH(bool, refreshed);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    WriteBestiary("b.bst", records({"Elf"}));
    // The main window seeds its random source from the clock when it is built and when it is
    // refreshed. Built at 100 and refreshed at 200, the seed tells whether a refresh came.
    velmar::FixedClock clock(100);
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CBS, 1);
    PickItem(dr->CB, 0);
    // Choosing the creature above filled the card; its lines are kept to be compared after the
    // refresh.
    const QStringList card = dr->list->lines();
    Tnova* ed = openEditor();
    QVERIFY(ed);
    clock.setMilliseconds(200);
    PickItem(ed->bytost, 1);
    retype(ed->uc, "nové");
    click(buttonNamed(ed, button));
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());

    const bool closes = button == "OK" || button == "Storno";
    QCOMPARE(ed->isVisible(), !closes);
    // "Storno" drops the editor's copy of the file along with the changes in the fields.
    if (button == "Storno")
        QVERIFY(ed->EditorLines.empty());
    QCOMPARE(dr->CBS->text(), QString(refreshed ? "a.bst" : "b.bst"));
    QCOMPARE(dr->CB->text(), QString(refreshed ? "Orc" : "Elf"));
    QCOMPARE(dr->random().seed(), refreshed ? 200u : 100u);
    if (refreshed)
        QCOMPARE(dr->BrowserLines(), fileLines("a.bst"));
    // The card stays whatever happens.
    QCOMPARE(dr->list->lines(), card);
}

// A failed write must not lose what the user typed: the file, the open window and the fields stay,
// and so does the record in memory.
void EditorTest::readOnlyFileIsLeftAlone() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    // Takes away the write permission while leaving the file readable, so it can still be opened
    // in the editor. The permission bits do not stop root, so the test needs an ordinary user.
    QCOMPARE(::chmod("a.bst", 0444), 0);
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    const QByteArray before = ReadBytes("a.bst");
    retype(ed->nazev, "Goblin");
    click(ed->OK);
    QCOMPARE(sink.errors, QStringList({"Cannot create file a.bst."}));
    QCOMPARE(ReadBytes("a.bst"), before);
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->nazev->text(), QString("Goblin"));
    // The record is in the editor's copy, and the next save writes it too.
    QCOMPARE(ed->EditorLines.size(), 2 * CreatureRecordLines);
    // The new record was put in its place before Orc before the writing failed. It is not taken
    // out again.
    QCOMPARE(ed->EditorLines.front(), std::string("Goblin"));
    QCOMPARE(::chmod("a.bst", 0644), 0);
    retype(ed->nazev, "Troll");
    click(ed->pouz);
    QCOMPARE(sink.errors.size(), 1);
    // Goblin was typed for the failed save and Troll for this one; a single write brings both into
    // the file.
    QCOMPARE(nameLines("a.bst"), QStringList({"Goblin", "Orc", "Troll"}));
}

void EditorTest::failedReloadKeepsTheControls() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 1);
    const QStringList shown = fieldTexts(ed);
    // The file goes away after it was listed, so it can still be chosen but not read.
    QVERIFY(QFile::remove("b.bst"));
    PickItem(ed->CBS, 1);
    QCOMPARE(sink.errors, QStringList({"Cannot open file b.bst."}));
    // The old lines are dropped before the new file is read, while the creature list and the
    // fields change only after a successful read. That leaves a.bst's creature on the screen with
    // no lines behind it.
    QVERIFY(ed->EditorLines.empty());
    QCOMPARE(ed->bytost->items(), creatureItems({"Orc"}));
    QCOMPARE(fieldTexts(ed), shown);

    // The empty copy holds no line to show or to save into.
    sink.clear();
    PickItem(ed->bytost, 1);
    QCOMPARE(sink.errors, QStringList({"List index out of bounds (0)"}));
    click(ed->pouz);
    QCOMPARE(sink.errors,
             QStringList({"List index out of bounds (0)", "List index out of bounds (0)"}));
    // The failed save must not have created the missing file on its way.
    QVERIFY(!QFile::exists("b.bst"));
}

void EditorTest::titleBarAndEscape() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    WriteBestiary("b.bst", records({"Elf"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    PickItem(Forms().DR->CBS, 1);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    const QByteArray before = ReadBytes("a.bst");
    retype(ed->nazev, "Goblin");
    // A QDialog closes on Escape by default; this editor stays open, both from a text field and,
    // below, from a button.
    PressKey(Qt::Key_Escape);
    QVERIFY(ed->isVisible());
    ed->OK->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Escape);
    QVERIFY(ed->isVisible());

    // Closing from the title bar is neither "OK" nor "Storno": it saves nothing, keeps the
    // editor's lines and texts, and does not refresh the main window, which stays on b.bst.
    QVERIFY(ed->close());
    QVERIFY(!ed->isVisible());
    QVERIFY(sink.messages.isEmpty() && sink.errors.isEmpty());
    QCOMPARE(ReadBytes("a.bst"), before);
    QCOMPARE(ed->nazev->text(), QString("Goblin"));
    QCOMPARE(ed->EditorLines, records({"Orc"}));
    QCOMPARE(Forms().DR->CBS->text(), QString("b.bst"));
}

// One row for each kind of control that takes text: line edits, both combo boxes and a spin field.
void EditorTest::refusesWhatAFileCannotHold_data() {
    QTest::addColumn<QString>("field");
    for (const char* name : {"nazev", "uc", "zvl", "CBS", "bytost", "zvts"})
        QTest::newRow(name) << name;
}

void EditorTest::refusesWhatAFileCannotHold() {
    QFETCH(QString, field);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    QWidget* control = ed->findChild<QWidget*>(field, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    // The cast gives null for a combo box or a spin field. The two casts after it then fetch the
    // line edit inside, so the rest of the test can treat all controls alike.
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* box = qobject_cast<ComboBox*>(control))
        edit = box->lineEdit();
    if (auto* spin = qobject_cast<SpinEdit*>(control))
        edit = spin->edit();
    QVERIFY(edit);
    // Digits are accepted by every control tested here, the spin field among them, so all rows
    // start from the same text.
    retype(edit, "12");
    // A character outside the code page, typed or pasted, and a pasted
    // text of two lines are refused whole.
    TypeInto(edit, QString::fromUtf8("✓"));
    QCOMPARE(edit->text(), QString("12"));
    // Each pasted text begins with a character that would be accepted alone. The text staying "12"
    // and not becoming "123" shows that nothing of it was taken. Both CR and LF count as a line
    // break.
    for (const QString& pasted : {QString::fromUtf8("3✓"), QString("3\n4"), QString("3\r4")}) {
        QApplication::clipboard()->setText(pasted);
        edit->paste();
        QCOMPARE(edit->text(), QString("12"));
    }
    // A Czech letter is taken.
    if (field != "zvts") {
        // The spin field is left out because it holds a number. Elsewhere the cursor stands after
        // "12", so the letter is added at the end.
        TypeInto(edit, QString::fromUtf8("ř"));
        QCOMPARE(edit->text(), QString::fromUtf8("12ř"));
    }
}

namespace {

// Which of the editor's three writes a test drives.
enum class Write { Pouzij, OK, SmazatBytost };
// How the other program puts its version in place.
enum class Other { ByRename, InPlace };

// Runs body in a forked process, as another program would; true when it
// ended well.
bool InOtherProcess(const std::function<bool()>& body) {
    // Output still waiting in the buffers would be copied into the child, which could then print
    // it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // _exit ends the child without exit handlers and static destructors. Those belong to the
    // parent, whose connection to the display the child shares.
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    // False also when fork failed, when the wait failed, or when a signal ended the child; the
    // exit code is read only after the child is known to have exited normally.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Another program writes the file: by renaming a new file over it, or by
// truncating and writing it where it is.
bool RewriteElsewhere(const QString& name, const Strings& lines, Other how) {
    // The bytes and the path are made ready before the fork, so the child has just system calls to
    // make.
    const QByteArray bytes = BestiaryBytes(lines);
    const std::string path = FileNameFromUi(name);
    return InOtherProcess([&] {
        // With ByRename the new version is a different file that takes over the name; with InPlace
        // it is the same file with new contents. A program that watches only one of these signs
        // would miss the other way.
        const std::string target = how == Other::ByRename ? path + ".other" : path;
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A write that stops short counts as a failure too, so a test does not go on with half a
        // file.
        if (fd < 0 ||
            ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size())
            return false;
        ::close(fd);
        // Writing in place is complete at this point. Otherwise the rename replaces the old file
        // in one step and leaves no ".other" file behind.
        return how == Other::InPlace || ::rename(target.c_str(), path.c_str()) == 0;
    });
}

} // namespace

// The test data tables keep their values in QVariant, which needs the enums declared as metatypes.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Other)

void EditorTest::changedFileIsMergedNotOverwritten_data() {
    QTest::addColumn<Write>("write");
    QTest::addColumn<Other>("other");
    QTest::addColumn<QStringList>("names");
    // Zombie comes from the other program and Goblin from the editor; a plain overwrite with the
    // editor's copy would lose Zombie. In the other list Orc is deleted and Zombie must still be
    // there.
    const QStringList saved{"Goblin", "Orc", "Troll", "Zombie"};
    const QStringList deleted{"Troll", "Zombie"};
    QTest::newRow("Použij, renamed") << Write::Pouzij << Other::ByRename << saved;
    QTest::newRow("Použij, in place") << Write::Pouzij << Other::InPlace << saved;
    QTest::newRow("OK, renamed") << Write::OK << Other::ByRename << saved;
    QTest::newRow("OK, in place") << Write::OK << Other::InPlace << saved;
    QTest::newRow("Smazat bytost, renamed") << Write::SmazatBytost << Other::ByRename << deleted;
    QTest::newRow("Smazat bytost, in place") << Write::SmazatBytost << Other::InPlace << deleted;
}

void EditorTest::changedFileIsMergedNotOverwritten() {
    QFETCH(Write, write);
    QFETCH(Other, other);
    QFETCH(QStringList, names);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);

    // Zombie is saved by somebody else while the editor holds its copy.
    QVERIFY(RewriteElsewhere("a.bst", records({"Orc", "Troll", "Zombie"}), other));
    // The item is chosen by the editor's older copy, which does not know Zombie. The deletion has
    // to find Orc in the file as it is now.
    if (write == Write::SmazatBytost) {
        PickItem(ed->bytost, 1);
        QCOMPARE(ed->nazev->text(), QString("Orc"));
        click(ed->Smazat);
    } else {
        typeRecord(ed, record("Goblin"), "2", "1");
        click(write == Write::OK ? ed->OK : ed->pouz);
    }
    // The texts are joined into the failure report, so a message that was not expected can be read
    // there.
    QVERIFY2(sink.messages.isEmpty() && sink.errors.isEmpty(),
             qPrintable(sink.messages.join('|') + sink.errors.join('|')));
    QCOMPARE(nameLines("a.bst"), names);
    // After "OK" the editor is closed, so the merged names are looked for in the main window,
    // which was refreshed from the file.
    if (write == Write::OK) {
        QVERIFY(ed->isHidden());
        QCOMPARE(Forms().DR->CB->items(), names);
    } else {
        // The editor's lists are rebuilt from the merged file.
        QCOMPARE(ed->bytost->items(), creatureItems(names));
    }
}

void EditorTest::swappedInLinkIsNotWritten_data() {
    QTest::addColumn<Write>("write");
    QTest::newRow("Použij") << Write::Pouzij;
    QTest::newRow("OK") << Write::OK;
    QTest::newRow("Smazat bytost") << Write::SmazatBytost;
}

void EditorTest::swappedInLinkIsNotWritten() {
    QFETCH(Write, write);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    // A file that is no bestiary and must come out unchanged. Writing to a.bst through the link
    // would destroy it.
    WriteBytes("notes.txt", "somebody's notes\n");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    // The name a.bst, which the editor has read as an ordinary file, now leads to notes.txt.
    QVERIFY(InOtherProcess(
        [] { return ::unlink("a.bst") == 0 && ::symlink("notes.txt", "a.bst") == 0; }));

    if (write == Write::SmazatBytost) {
        PickItem(ed->bytost, 1);
        click(ed->Smazat);
    } else {
        typeRecord(ed, record("Goblin"), "2", "1");
        click(write == Write::OK ? ed->OK : ed->pouz);
    }
    // One refusal, shown as a message that names the file, for each of the three ways of writing.
    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages.front().contains("a.bst"), qPrintable(sink.messages.front()));
    QVERIFY(sink.errors.isEmpty());
    QCOMPARE(ReadBytes("notes.txt"), QByteArray("somebody's notes\n"));
    // The link itself is still in place: it was neither followed nor replaced by a new file.
    QCOMPARE(QFileInfo("a.bst").symLinkTarget(), QFileInfo("notes.txt").absoluteFilePath());
    // Nothing was written, so "OK" keeps the editor open.
    QVERIFY(ed->isVisible());
}

// The three lines differ in how they are shown and found: the name also identifies the creature,
// the other two do not. 10 * 1000 * 1000 is a length in characters, each of them one byte in the
// file.
void EditorTest::longLinesOpenCutAndSaveWhole_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("length");
    QTest::newRow("a name of 65,537 characters")
        << static_cast<int>(Index(CreatureLine::Name)) << 65537;
    QTest::newRow("an attack of 65,537 characters")
        << static_cast<int>(Index(CreatureLine::Attack)) << 65537;
    QTest::newRow("special attacks of 10 MB")
        << static_cast<int>(Index(CreatureLine::Special)) << 10 * 1000 * 1000;
}

// A creature with a line longer than any field shows is opened, its field
// shows the line cut, a save writes it back byte for byte, and typing after
// the "…" adds to the whole line.
void EditorTest::longLinesOpenCutAndSaveWhole() {
    QFETCH(int, line);
    QFETCH(int, length);
    const auto at = static_cast<std::size_t>(line);
    TempWorkDir dir;
    RecordingSink sink;
    Strings big = record("Obr");
    // Only the one line is made long, so the fields beside it can be checked for their ordinary
    // texts.
    big[at] = std::string(static_cast<std::size_t>(length), 'n');
    const Strings lines = concat({big, record("Orc")});
    WriteBestiary("a.bst", lines);
    const QByteArray before = ReadBytes("a.bst");
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    Tnova* ed = openEditor();
    QVERIFY(ed);
    PickItem(ed->bytost, 1);
    QVERIFY2(sink.messages.isEmpty() && sink.errors.isEmpty(),
             qPrintable(sink.messages.join('|') + sink.errors.join('|')));
    LineEdit* field = line == 0 ? ed->nazev : line == 3 ? ed->uc : ed->zvl;
    const QString whole = ToUi(big[at]);
    // LineEdit::text() gives the whole line even though the widget shows less of it; saving and
    // comparing rest on this. QVERIFY with == is used for these texts because a failed QCOMPARE
    // would print them.
    QVERIFY(field->text() == whole);
    const auto limit = static_cast<qsizetype>(velmar::DisplayLineLimit);
    // The call through the base class gives the text as displayed: the first DisplayLineLimit
    // characters followed by the one character "…".
    QVERIFY(field->QLineEdit::text() == whole.left(limit) + QChar(0x2026));
    QCOMPARE(ed->oc->text(), ToUi(big[4]));

    click(ed->pouz);
    QVERIFY2(sink.messages.isEmpty() && sink.errors.isEmpty(),
             qPrintable(sink.messages.join('|') + sink.errors.join('|')));
    // The name is unchanged, so the record is overwritten where it stood. A shown "…" that got
    // into the file or a cut line would change the bytes.
    QVERIFY(ReadBytes("a.bst") == before);

    // Typed after the "…", the text goes after the whole line.
    PickItem(ed->bytost, 1);
    field->setFocus(Qt::MouseFocusReason);
    // The cursor goes behind the "…", where a user would continue the line.
    QTest::keyClick(field, Qt::Key_End);
    TypeInto(field, "x");
    QVERIFY(field->text() == whole + "x");
    click(ed->pouz);
    QVERIFY2(sink.messages.isEmpty() && sink.errors.isEmpty(),
             qPrintable(sink.messages.join('|') + sink.errors.join('|')));
    Strings edited = big;
    // The "x" is expected right after the last "n", with neither the cut nor the "…" leaving a
    // trace.
    edited[at] += "x";
    // A changed name is a new creature; this one sorts after both.
    const Strings expected =
        line == 0 ? concat({big, record("Orc"), edited}) : concat({edited, record("Orc")});
    QVERIFY(fileLines("a.bst") == expected);
}

// What happens to the files between the main window's reading and the moment the editor's lines
// are compared with it.
enum class Meanwhile { Nothing, InPlaceTimesKept, ByRename, OtherFileChosen };
Q_DECLARE_METATYPE(Meanwhile)

void EditorTest::sharesTheMainWindowsUnchangedFile_data() {
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("unchanged") << Meanwhile::Nothing << true << QStringList{"Orc", "Troll"};
    QTest::newRow("rewritten in place, size and time kept")
        << Meanwhile::InPlaceTimesKept << false << QStringList{"Elf", "Gnome"};
    QTest::newRow("replaced by rename")
        << Meanwhile::ByRename << false << QStringList{"Elf", "Gnome"};
    // The main window holds a.bst, so the lines of b.bst have nothing to be shared with.
    QTest::newRow("another file chosen")
        << Meanwhile::OtherFileChosen << false << QStringList{"Yeti"};
}

// The editor opening the file the main window holds, unchanged since the
// main window read it, shares the main window's lines; a file changed in any
// way since is read again, and a save still keeps every creature of it.
void EditorTest::sharesTheMainWindowsUnchangedFile() {
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, shared);
    QFETCH(QStringList, names);
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("a.bst", records({"Orc", "Troll"}));
    WriteBestiary("b.bst", records({"Yeti"}));
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    QCOMPARE(Forms().DR->CB->items(), (QStringList{"Orc", "Troll"}));

    // The times are read before the file is changed, so that they can be put back afterwards.
    struct stat old {};
    QCOMPARE(::stat("a.bst", &old), 0);
    if (meanwhile == Meanwhile::InPlaceTimesKept) {
        // The size stays the same because Elf and Gnome have as many letters as Orc and Troll, 3
        // and 5, and the records are otherwise built alike.
        QVERIFY(RewriteElsewhere("a.bst", records({"Elf", "Gnome"}), Other::InPlace));
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        // Access and modification times are set back to the old values. The time of the last
        // status change cannot be set this way, and the system moves it on.
        QCOMPARE(::utimensat(AT_FDCWD, "a.bst", times, 0), 0);
    } else if (meanwhile == Meanwhile::ByRename) {
        QVERIFY(RewriteElsewhere("a.bst", records({"Elf", "Gnome"}), Other::ByRename));
    }
    Tnova* ed = openEditor();
    QVERIFY(ed);
    if (meanwhile == Meanwhile::OtherFileChosen)
        PickItem(ed->CBS, 1);
    QCOMPARE(ed->bytost->items(), creatureItems(names));
    const velmar::Lines& main = Forms().DR->BrowserLines();
    QCOMPARE(ed->EditorLines.sharesLine(main, 0), shared);

    // The save then works on lines that may be shared. It has to change the editor's copy without
    // changing the main window's, which the last check looks at.
    typeRecord(ed, record("Goblin"), "2", "1");
    click(ed->pouz);
    QVERIFY2(sink.messages.isEmpty() && sink.errors.isEmpty(),
             qPrintable(sink.messages.join('|') + sink.errors.join('|')));
    QStringList saved = names + QStringList{"Goblin"};
    // The names are plain ASCII, for which this sorting agrees with the editor's: Elf, Gnome,
    // Goblin.
    saved.sort();
    QCOMPARE(nameLines(meanwhile == Meanwhile::OtherFileChosen ? "b.bst" : "a.bst"), saved);
    // The main window's copy is its own until it is refreshed.
    QCOMPARE(Forms().DR->CB->items(), (QStringList{"Orc", "Troll"}));
}

// Makes the QApplication that the widgets need and runs the tests. The included .moc file is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
