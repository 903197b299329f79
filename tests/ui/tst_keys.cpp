// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys and focus through the real windows: the Tab order of every window,
// the magic arrows from the keyboard, the menu bar by F10 and Alt, the
// about box that is shown already, the focus after "Použij", and a main
// window that can be made smaller than its start size.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/CombatPanel.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
#include "ui/TAboutBox.h"
#include "ui/TDR.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/Tnova.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QtTest>

#include <memory>

using namespace velmar;

namespace {

// A minimal creature: beyond its name only vitality and resilience are given, since the key and
// focus tests need something to choose rather than particular values.
std::vector<std::string> Record(const char* name) {
    return test::RecordBuilder(name).vitality("3+1").resilience("8").strings();
}

// The program started on a file of two creatures.
struct Program : test::Program {
    // The file has to exist before start(), because the tests pick creature 0 straight away
    // without choosing a bestiary first. Orc is therefore item 0 and Troll item 1.
    Program() {
        WriteBestiary("orci.bst", test::Joined({Record("Orc"), Record("Troll")}));
        start();
    }
};

// The named control that owns the focus widget: a spin edit or a combo box
// for its line edit, the radio group for its items.
QString Owner(QWidget* w) {
    // Climbs from the widget itself towards the window and stops at the first compound control, so
    // the inner line edit of a spin edit is reported under the spin edit's name.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<SpinEdit*>(p) || qobject_cast<QComboBox*>(p) ||
            qobject_cast<RadioGroup*>(p))
            return p->objectName();
    }
    // Reached when no compound control encloses the widget, which then answers for itself; a null
    // widget skips the loop and gives "(none)".
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Presses Tab from the focused control until the focus comes back to it,
// and lists the controls it went through, the first one included.
QStringList TabWalk(int limit = 100) {
    // The end is recognised by the widget pointer and not by the name, so the starting control is
    // listed once and two controls of one name would not end the walk early.
    QStringList seen;
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return {QStringLiteral("(no focus)")};
    seen.append(Owner(start));
    for (int i = 0; i < limit; ++i) {
        PressKey(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == start)
            return seen;
        seen.append(Owner(now));
    }
    // Tab may circle without meeting the start again. The limit ends such a walk, and the marker
    // makes the comparison with the expected order fail instead of hanging the test.
    seen.append(QStringLiteral("(no way back)"));
    return seen;
}

// The 33 names in Tab order: 11 fixed ones, five for each of the four slots, then the two combo
// boxes.
QStringList MainWindowOrder() {
    QStringList order = {"druh", "SpinButton1", "Od", "po", "Button1", "vysl",
                         "list", "N1",          "N2", "N3", "N4"};
    // Goes slot by slot, not kind by kind: d1, c1, msb1, dse1, cse1, then d2 and so on.
    for (int i = 1; i <= 4; ++i)
        for (const char* stem : {"d", "c", "msb", "dse", "cse"})
            order.append(QString::fromLatin1(stem) + QString::number(i));
    order.append({"CBS", "CB"});
    return order;
}

} // namespace

// Each test function builds its own Program, once per data row where it has rows, so focus,
// counters and open windows do not carry over from one case to the next.
class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void tabOrder_data();
    void tabOrder();
    void magicArrowsByKeyboard_data();
    void magicArrowsByKeyboard();
    void arrowsTakeNoFocusByClick();
    void menuBarByKeyboard_data();
    void menuBarByKeyboard();
    void programLeavesAShownAboutBoxAlone();
    void focusBackToNameAfterApply();
    void mainWindowCanShrink();
    void ampersandMakesNoAccelerator();
};

void KeysTest::tabOrder_data() {
    QTest::addColumn<QString>("window");
    // Tab order is a cycle, so a list could begin at any of its controls; its first name is the
    // one tabOrder() focuses before walking.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("main window") << "DR" << MainWindowOrder();
    QTest::newRow("editor") << "nova"
                            << QStringList{"nazev", "uc",   "oc",     "v",      "zran", "poh",
                                           "int",   "sm",   "presv",  "pokl",   "zkus", "zvl",
                                           "OK",    "pouz", "Storno", "bytost", "CBS",  "Smazat",
                                           "zvts",  "bon",  "od"};
    QTest::newRow("new file") << "Filenam" << QStringList{"Fn", "OK", "Storno"};
    QTest::newRow("delete file") << "Smaz" << QStringList{"OK", "Storno", "s"};
}

void KeysTest::tabOrder() {
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    Program program;
    TDR* dr = program.dr();
    QWidget* root = nullptr;
    if (window == "DR") {
        // Everything enabled: a creature chosen and all four slots armed.
        QVERIFY(ShowActive(dr));
        // Tab passes over disabled controls, so anything left disabled here would be missing from
        // the walk.
        PickItem(dr->CB, 0);
        for (CheckBox* box : dr->combat().N)
            box->setChecked(true);
        root = dr;
    } else if (window == "nova") {
        dr->UpravitClick();
        root = Forms().nova;
    } else if (window == "Filenam") {
        dr->novyClick();
        root = Forms().Filenam;
    } else {
        dr->SmazatClick();
        root = Forms().Smaz;
    }
    QVERIFY(program.sink.errors.isEmpty());
    QVERIFY(ShowActive(root));
    // The lookup goes by object name through all descendants, so the names in the data rows must
    // be the object names.
    QWidget* first = root->findChild<QWidget*>(order.first());
    QVERIFY(first);
    // A radio group is entered through one of its items. Tab stops only at the checked button of
    // an exclusive group, so starting from another one would never lead back to the start.
    if (auto* group = qobject_cast<RadioGroup*>(first))
        first = group->button(group->itemIndex());
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(TabWalk(), order);
}

void KeysTest::magicArrowsByKeyboard_data() {
    QTest::addColumn<int>("slot");
    // The row title counts from 1 but the value from 0: "slot 1" tests N[0].
    for (int i = 0; i < 4; ++i)
        QTest::addRow("slot %d", i + 1) << i;
}

void KeysTest::magicArrowsByKeyboard() {
    QFETCH(int, slot);
    Program program;
    TDR* dr = program.dr();
    QVERIFY(ShowActive(dr));
    PickItem(dr->CB, 0);
    CombatPanel& combat = dr->combat();
    combat.N[slot]->setChecked(true);
    const CombatPanel::SlotControls& s = combat.controls(slot);
    // Tab from "Léčení" reaches the arrows.
    s.c->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), s.msb);
    // Three steps up from zero give 3, and the one step down afterwards gives 2; the focus must
    // stay on the arrows throughout.
    for (int i = 0; i < 3; ++i)
        PressKey(Qt::Key_Up);
    QCOMPARE(s.mc->text(), QStringLiteral("3"));
    PressKey(Qt::Key_Down);
    QCOMPARE(s.mc->text(), QStringLiteral("2"));
    QCOMPARE(QApplication::focusWidget(), s.msb);
    // The dice count's arrows answer the keys alike.
    DicePanel& dice = dr->dice();
    dice.SpinButton1->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Up);
    QCOMPARE(dice.x->text(), QStringLiteral("2"));
    QCOMPARE(dice.k->text(), QStringLiteral("k2"));
    // One step down from 2 reaches 1, and the second must change nothing: the dice count does not
    // go below 1.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    QCOMPARE(dice.x->text(), QStringLiteral("1"));
}

void KeysTest::arrowsTakeNoFocusByClick() {
    Program program;
    TDR* dr = program.dr();
    QVERIFY(ShowActive(dr));
    PickItem(dr->CB, 0);
    dr->combat().N[0]->setChecked(true);
    const CombatPanel::SlotControls& s = dr->combat().controls(0);
    // The focus is placed in a neighbouring field first, so that a click on the arrows that stole
    // it would show.
    s.dse->edit()->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(s.msb->upButton(), Qt::LeftButton);
    QCOMPARE(s.mc->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), s.dse->edit());
    // Tab focus alone keeps the arrows reachable from the keyboard while a mouse click leaves the
    // focus where it was.
    QCOMPARE(s.msb->focusPolicy(), Qt::TabFocus);
    // The arrows inside a spin edit are part of it and take no focus.
    QCOMPARE(s.dse->arrows()->focusPolicy(), Qt::NoFocus);
}

void KeysTest::menuBarByKeyboard_data() {
    QTest::addColumn<bool>("byAlt");
    QTest::newRow("F10") << false;
    QTest::newRow("Alt alone") << true;
}

void KeysTest::menuBarByKeyboard() {
    QFETCH(bool, byAlt);
    Program program;
    TDR* dr = program.dr();
    QVERIFY(ShowActive(dr));
    dr->list->setFocus(Qt::TabFocusReason);
    if (byAlt) {
        // Alt counts as pressed alone only if no other key comes between its press and its
        // release.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    } else {
        PressKey(Qt::Key_F10);
    }
    QCOMPARE(dr->menuBar()->activeAction(), dr->Soubor1->menuAction());
    // Menu and active item are both reset, so that the next check cannot pass on what the first
    // key press left behind.
    dr->Soubor1->close();
    dr->menuBar()->setActiveAction(nullptr);
    // From a field of the editor's kind too: a spin edit of the main window.
    dr->dice().Od->edit()->setFocus(Qt::TabFocusReason);
    if (byAlt) {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    } else {
        PressKey(Qt::Key_F10);
    }
    QCOMPARE(dr->menuBar()->activeAction(), dr->Soubor1->menuAction());
    // No item has a shortcut or an access letter.
    for (QAction* action : dr->Soubor1->actions()) {
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(!action->text().contains('&'));
    }
    dr->Soubor1->close();
    dr->menuBar()->setActiveAction(nullptr);
    // Alt used with another key opens nothing.
    dr->dice().Od->edit()->setFocus(Qt::TabFocusReason);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
    // The X between press and release turns Alt into a modifier, so the release must not activate
    // the menu bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    QVERIFY(!dr->menuBar()->activeAction());
}

void KeysTest::programLeavesAShownAboutBoxAlone() {
    Program program;
    TDR* dr = program.dr();
    TAboutBox* about = Forms().AboutBox;
    dr->progrClick();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The main window comes back to the front while the about box stays open, which is the state
    // the second call is tested in.
    QVERIFY(ShowActive(dr));
    dr->list->setFocus(Qt::TabFocusReason);
    dr->progrClick();
    // Lets a pending activation arrive first; otherwise the checks could pass before the about box
    // had taken the focus.
    QApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), dr);
    QCOMPARE(QApplication::focusWidget(), dr->list);
    QVERIFY(about->isVisible());
}

void KeysTest::focusBackToNameAfterApply() {
    Program program;
    program.dr()->UpravitClick();
    Tnova* ed = Forms().nova;
    QVERIFY(ShowActive(ed));
    TypeInto(ed->nazev, QStringLiteral("Goblin"));
    // Moves the focus off the name, so that finding it there at the end proves it was put back.
    ed->zvl->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(ed->pouz, Qt::LeftButton);
    // A refusal would leave a message or an error, so the two empty lists show that the focus is
    // checked after a successful save.
    QVERIFY(program.sink.messages.isEmpty());
    QVERIFY(program.sink.errors.isEmpty());
    QCOMPARE(ed->nazev->text(), QString());
    QCOMPARE(QApplication::focusWidget(), ed->nazev);
}

void KeysTest::mainWindowCanShrink() {
    Program program;
    TDR* dr = program.dr();
    const QSize start = dr->size();
    QVERIFY(dr->minimumSize().width() < start.width());
    QVERIFY(dr->minimumSize().height() < start.height());
    dr->resize(400, 300);
    QApplication::processEvents();
    QCOMPARE(dr->size(), QSize(400, 300));
    // The controls keep their places instead of being squeezed: CB starts at x 424, already beyond
    // the 400 pixels of width, and b still reaches down to 8 + 585 = 593.
    QCOMPARE(dr->CB->geometry(), QRect(424, 32, 153, 21));
    QCOMPARE(dr->b->geometry(), QRect(16, 8, 569, 585));
}

void KeysTest::ampersandMakesNoAccelerator() {
    Program program;
    TDR* dr = program.dr();
    QVERIFY(ShowActive(dr));
    CombatPanel& combat = dr->combat();
    // In Qt button and group box texts an ampersand normally marks the next letter as an Alt
    // shortcut, so "R&D" would lose its ampersand on screen and react to Alt+D.
    combat.PrepareSlots(QStringLiteral("R&D"));
    QCOMPARE(combat.GB->title(), QStringLiteral("R&D"));
    QCOMPARE(combat.N[0]->text(), QStringLiteral("R&D  1"));
    QCOMPARE(combat.N[0]->shownText(), QStringLiteral("R&D  1"));
    dr->list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 2; ++i) {
        // Such a shortcut would move the focus or toggle a box, so both are checked after each
        // press.
        PressKey(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dr->list);
        for (CheckBox* box : combat.N)
            QVERIFY(!box->isChecked());
    }
}

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
