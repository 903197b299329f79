// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader hears: the accessible name of every control whose
// caption alone does not say what it is, read through Qt's accessibility
// interfaces as an assistive tool reads them.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/CombatPanel.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QtTest>

#include <memory>

using namespace velmar;

namespace {

// The fallback text lets a widget without an accessibility interface fail the comparison with a
// readable value instead of a null pointer being dereferenced.
QString HeardName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// The control of that name in the window of that name; for a spin edit its
// line edit, a "/up" or "/down" suffix its arrow halves.
QWidget* Control(const QString& window, const QString& path) {
    QWidget* root = nullptr;
    // Hidden windows are in this list too, so a form need not be shown to be found. Were two
    // windows to share a name, the later one in the list would win.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window)
            root = w;
    if (!root)
        return nullptr;
    // The slash splits the path: "msb1/up" gives the name "msb1" and the part "up", while "CBS"
    // gives "CBS" and an empty part.
    const QString name = path.section('/', 0, 0);
    const QString part = path.section('/', 1);
    // An unknown name gives null here; both casts below then give null as well, so the null
    // reaches the caller, which checks for it.
    QWidget* w = root->findChild<QWidget*>(name);
    if (auto* spin = qobject_cast<SpinEdit*>(w)) {
        if (part.isEmpty())
            return spin->edit();
        return part == "up" ? spin->arrows()->upButton() : spin->arrows()->downButton();
    }
    // Without a suffix a spin button falls through to the last line and is returned itself: "msb1"
    // is the pair of arrows, "msb1/up" its upper half.
    if (auto* arrows = qobject_cast<SpinButton*>(w); arrows && !part.isEmpty())
        return part == "up" ? arrows->upButton() : arrows->downButton();
    return w;
}

} // namespace

class NamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void screenReaderNames_data();
    void screenReaderNames();
    void numbersSayWhatTheyAre();
};

void NamesTest::screenReaderNames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const struct {
        const char* window;
        const char* control;
        const char* name;
    } rows[] = {
        {"DR", "CBS", "Ze souboru"},
        {"DR", "CB", "Bytost"},
        {"DR", "list", "Karta bytosti"},
        {"DR", "p", "Znak Velmaru"},
        {"DR", "d1", "Zranění – místo 1"},
        {"DR", "c3", "Léčení – místo 3"},
        {"DR", "dse2", "Kolik zranit – místo 2"},
        {"DR", "cse4", "Kolik vyléčit – místo 4"},
        {"DR", "msb1", "Magy – místo 1"},
        {"DR", "msb1/up", "Magy o jednu více – místo 1"},
        {"DR", "msb4/down", "Magy o jednu méně – místo 4"},
        {"DR", "g2", "Místo 2"},
        {"DR", "druh", "Druh kostky"},
        {"DR", "SpinButton1", "Počet kostek"},
        {"DR", "SpinButton1/up", "Počet kostek o jednu více"},
        {"DR", "SpinButton1/down", "Počet kostek o jednu méně"},
        {"DR", "Od", "Rozsah od"},
        {"DR", "po", "Rozsah do"},
        {"DR", "Od/up", "Rozsah od o jednu více"},
        {"DR", "po/down", "Rozsah do o jednu méně"},
        {"DR", "vysl", "Výsledek hodu"},
        {"DR", "Button1", "Házej"},
        {"nova", "CBS", "Soubor"},
        {"nova", "bytost", "Bytost"},
        {"nova", "nazev", "Název"},
        {"nova", "zvts", "Životaschopnost – počet kostek"},
        {"nova", "bon", "Bonus"},
        {"nova", "uc", "Útočné číslo"},
        {"nova", "oc", "Obranné číslo"},
        {"nova", "od", "Odolnost"},
        {"nova", "int", "Inteligence"},
        {"nova", "sm", "Síla mysli/ZSM"},
        {"nova", "zvl", "Zvláštní útoky"},
        {"nova", "Smazat", "Smazat bytost"},
        {"Filenam", "Fn", "Název nového souboru"},
        {"Smaz", "s", "Soubor"},
        {"sf", "fp", "Znak Velmaru"},
        {"AboutBox", "PI", "Znak Velmaru"},
    };
    // Window and control names are plain ASCII, so Latin-1 decoding is enough; the expected names
    // hold Czech letters and need UTF-8. The row label joins the first two fields, as in "DR
    // msb1/up", so a failure shows which control it was.
    for (const auto& r : rows)
        QTest::addRow("%s %s", r.window, r.control)
            << QString::fromLatin1(r.window) << QString::fromLatin1(r.control)
            << QString::fromUtf8(r.name);
}

void NamesTest::screenReaderNames() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The locals are destroyed in reverse order, so the forms go before the clock, the sink and
    // the directory.
    TempWorkDir dir;
    RecordingSink sink;
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    QWidget* w = Control(window, control);
    QVERIFY2(w, qPrintable(window + ":" + control));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // On Linux Qt reports an editable combo box's text as its name and
        // the caption through the label relation; the name set is for the
        // other platforms.
        QCOMPARE(combo->accessibleName(), name);
        const auto labels = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
        // The one exempt row is DR with CB: there the set name is checked and the label relation
        // is not. For the other combo boxes a caption such as "Soubor:" loses its colon and must
        // then equal the expected "Soubor".
        if (w->window()->objectName() != "DR" || control != "CB") {
            QVERIFY(!labels.isEmpty());
            QString caption = labels.front().first->text(QAccessible::Name);
            if (caption.endsWith(':'))
                caption.chop(1);
            QCOMPARE(caption, name);
        }
        return;
    }
    QCOMPARE(HeardName(w), name);
}

// Labels that show a number are heard as a description, a colon and the current value, so this
// test changes values and compares the whole text.
void NamesTest::numbersSayWhatTheyAre() {
    TempWorkDir dir;
    RecordingSink sink;
    WriteBestiary("orci.bst",
                  {"Orc & syn", "", "1+0", "", "", "8", "", "", "", "", "", "", "", "", "", ""});
    velmar::FixedClock clock;
    VelmarForms forms(clock);
    TDR* dr = Forms().DR;
    PickItem(dr->CB, 0);
    // Index 1 is the second slot. PrepareSlots builds its caption from the name, two spaces and 1
    // + 1, which gives "Orc & syn  2".
    CombatPanel& combat = dr->combat();
    // The check boxes say their whole caption, "&" included.
    QCOMPARE(HeardName(combat.N[1]), QStringLiteral("Orc & syn  2"));
    combat.N[1]->setChecked(true);
    const CombatPanel::SlotControls& s = combat.controls(1);
    // Arming draws on a random source, so the expected number is read back from the label instead
    // of being written down here.
    const QString lives = s.lives->text();
    QCOMPARE(HeardName(s.lives), QString::fromUtf8("Životy – místo 2: ") + lives);
    // One step up from 0 magic points; the handler rewrites the label before it returns, so the
    // new value can be read at once.
    combat.msb2UpClick();
    QCOMPARE(HeardName(s.mc), QString::fromUtf8("Magy – místo 2: 1"));
    DicePanel& dice = dr->dice();
    dice.up();
    QCOMPARE(HeardName(dice.x), QString::fromUtf8("Počet kostek: 2"));
    QCOMPARE(HeardName(dice.k), QString::fromUtf8("Druh kostky: k2"));
}

QTEST_MAIN(NamesTest)
#include "tst_names.moc"
