// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dice roller on the main window: its controls, the die and count
// choices, hand-typed bounds with and without leaving the field, the roll
// worked out from the generator's rule, and the empty range.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "dice/DiceRoller.h"
#include "ui/DicePanel.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest/QtTest>

#include <cstdint>
#include <memory>

using namespace velmar;

namespace {

// 09:15:30.250 UTC, what every roll reseeds from.
constexpr std::uint32_t RollSeed = ((9u * 60 + 15) * 60 + 30) * 1000 + 250;

struct Roll {
    std::int64_t result;
    std::uint32_t seed; // the generator's seed afterwards
};

// A roll by the generator's own rule: reseed, then draw from 0..upper until
// the lower bound is reached.
Roll ExpectedRoll(std::uint32_t clockMs, std::int64_t lower, std::int64_t upper) {
    std::uint32_t seed = clockMs;
    std::int64_t result = 0;
    while (result < lower) {
        seed = seed * 134775813u + 1u;
        result = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(seed) * static_cast<std::uint64_t>(upper + 1)) >> 32);
    }
    return {result, seed};
}

QString Caption(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* s = qobject_cast<SpinEdit*>(w))
        return s->text();
    return QString();
}

// The main window in an empty working directory, with messages recorded.
class DiceWindow {
public:
    DiceWindow() {
        forms = std::make_unique<VelmarForms>(clock);
        window = Forms().DR;
        ShowActive(window);
    }

    DicePanel& panel() { return window->dice(); }
    SpinEdit* Od() { return panel().Od; }
    SpinEdit* po() { return panel().po; }
    QString count() { return panel().x->text(); }
    QString die() { return panel().k->text(); }
    QString result() { return panel().vysl->text(); }

    // Clicks the item's indicator, as the user does.
    void selectDie(int item) {
        QRadioButton* b = panel().druh->button(item);
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect indicator =
            b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b);
        QTest::mouseClick(b, Qt::LeftButton, {}, indicator.center());
    }
    void countUp(int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(panel().SpinButton1->upButton(), Qt::LeftButton);
    }
    void countDown() { QTest::mouseClick(panel().SpinButton1->downButton(), Qt::LeftButton); }
    // Replaces the field's text by typing; an empty text is a Backspace over
    // the whole of it. The field keeps the focus.
    void type(SpinEdit* field, const QString& text) {
        field->edit()->setFocus(Qt::OtherFocusReason);
        field->edit()->selectAll();
        if (text.isEmpty())
            PressKey(Qt::Key_Backspace);
        else
            TypeInto(field, text);
    }
    // The user clicks "Házej", which takes the focus first.
    void clickRoll() { QTest::mouseClick(panel().Button1, Qt::LeftButton); }
    void pressEnter() { PressKey(Qt::Key_Return); }
    bool bounds(const char* lower, const char* upper) {
        return Od()->text() == QLatin1String(lower) && po()->text() == QLatin1String(upper);
    }

    RecordingSink sink;
    TempWorkDir dir;
    velmar::FixedClock clock{RollSeed};
    std::unique_ptr<VelmarForms> forms;
    TDR* window = nullptr;
};

} // namespace

class DiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void controls_data();
    void controls();
    void countLabelKeepsItsRightEdge();
    void tabOrderInsideTheRoller();
    void startStateAndFirstRoll();

    void dieAndCount_data();
    void dieAndCount();
    void sameDieKeepsHandEditsAnotherRecomputes();
    void countArrowsAtOne();
    void countArrowsAtTheTop();

    void typedLowerClampedOnLeaving();
    void emptiedUpper();
    void typedUpperRaisesLowerMaximum();
    void countRaisedAfterTypedUpper();
    void enterRollsTheTypedBound_data();
    void enterRollsTheTypedBound();
    void lowerAboveUpper_data();
    void lowerAboveUpper();
    void singleValueAtTheTopRolls();
};

void DiceTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("caption");
    const QString exocet = QStringLiteral("Exocet");
    auto row = [&](const char* name, const char* parent, QRect place, const QString& family,
                   int size, const QString& caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place
                            << family << size << caption;
    };
    row("R", "client", {592, 8, 265, 265}, "Bard", 21, "Kostka");
    row("druh", "client", {600, 40, 89, 225}, exocet, 15, "Druh");
    row("kolik", "R", {104, 32, 153, 65}, exocet, 15, QString::fromUtf8("Kolikrát"));
    row("Panel1", "kolik", {8, 24, 137, 33}, exocet, 15, "");
    row("SpinButton1", "Panel1", {0, 0, 15, 33}, exocet, 15, "");
    row("GroupBox1", "R", {104, 104, 153, 89}, exocet, 15, "Rozsah");
    row("Od", "GroupBox1", {64, 24, 81, 27}, exocet, 15, "1");
    row("po", "GroupBox1", {64, 56, 81, 27}, exocet, 15, "2");
    row("vysl", "R", {128, 200, 105, 25}, exocet, 15, "0");
    row("Button1", "R", {128, 232, 105, 25}, exocet, 15, QString::fromUtf8("Házej"));
    // Labels size themselves to their text; only their corner is fixed.
    row("Label8", "GroupBox1", {8, 32, 0, 0}, exocet, 15, "OD:");
    row("Label9", "GroupBox1", {8, 64, 0, 0}, exocet, 15, "DO:");
    row("k", "Panel1", {72, 8, 0, 0}, exocet, 15, "k2");
}

void DiceTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QString, caption);
    DiceWindow w;
    auto* control = w.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (place.width() > 0)
        QCOMPARE(control->geometry(), place);
    else
        QCOMPARE(control->pos(), place.topLeft());
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QVERIFY(control->font().bold());
    QCOMPARE(Caption(control), caption);
}

void DiceTest::countLabelKeepsItsRightEdge() {
    DiceWindow w;
    Label* x = w.panel().x;
    QCOMPARE(x->parentWidget(), w.panel().Panel1);
    QCOMPARE(x->font().family(), QStringLiteral("Exocet"));
    QCOMPARE(x->y(), 8);
    QCOMPARE(x->x() + x->width(), 69);
    const int narrow = x->width();
    w.countUp(9);
    QCOMPARE(w.count(), QStringLiteral("10"));
    QVERIFY(x->width() > narrow);
    QCOMPARE(x->x() + x->width(), 69);
}

void DiceTest::tabOrderInsideTheRoller() {
    DiceWindow w;
    DicePanel& d = w.panel();
    // The radio group lies over R and takes the clicks there.
    const QPoint inDruh =
        d.druh->button(4)->mapTo(w.window->DR, d.druh->button(4)->rect().center());
    QWidget* hit = w.window->DR->childAt(inDruh);
    QVERIFY(hit && (hit == d.druh || d.druh->isAncestorOf(hit)));
    // The count arrows never take the focus; the chain runs Od, po, Button1, vysl.
    QCOMPARE(d.SpinButton1->upButton()->focusPolicy(), Qt::NoFocus);
    d.Od->edit()->setFocus(Qt::TabFocusReason);
    QWidget* const chain[] = {d.po->edit(), d.Button1, d.vysl};
    for (QWidget* next : chain) {
        PressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void DiceTest::startStateAndFirstRoll() {
    DiceWindow w;
    QCOMPARE(w.count(), QStringLiteral("1"));
    QCOMPARE(w.die(), QStringLiteral("k2"));
    QCOMPARE(w.panel().druh->itemIndex(), 0);
    QVERIFY(w.bounds("1", "2"));
    QCOMPARE(w.Od()->minValue(), 1);
    QCOMPARE(w.Od()->maxValue(), 2);
    QCOMPARE(w.po()->minValue(), 2);
    QCOMPARE(w.po()->maxValue(), 1000000);
    QCOMPARE(w.result(), QStringLiteral("0"));
    QLineEdit* vysl = w.panel().vysl;
    QVERIFY(vysl->isReadOnly());
    QCOMPARE(vysl->minimumHeight(), vysl->maximumHeight());
    // The light grey of an active window border with the normal text, not
    // the selection's colours, in an active and an inactive window alike.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(vysl->palette().color(group, QPalette::Base), QColor(0xD4, 0xD0, 0xC8));
        QCOMPARE(vysl->palette().color(group, QPalette::Text), QColor(Qt::black));
    }

    // No bestiary file, so the generator is still at 0 until the roll reseeds.
    QCOMPARE(w.window->random().seed(), 0u);
    w.clickRoll();
    const Roll expected = ExpectedRoll(RollSeed, 1, 2);
    QCOMPARE(w.result(), QString::number(expected.result));
    QCOMPARE(w.window->random().seed(), expected.seed);

    // Each roll reseeds, so a later time gives its own roll.
    w.clock.setMilliseconds(RollSeed + 1);
    w.pressEnter();
    QCOMPARE(w.result(), QString::number(ExpectedRoll(RollSeed + 1, 1, 2).result));
    QVERIFY(w.sink.messages.isEmpty());
    QVERIFY(w.sink.errors.isEmpty());
}

void DiceTest::dieAndCount_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("die");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    auto row = [](const char* name, int item, int ups, int downs, const char* count,
                  const char* die, int lower, int upper) {
        QTest::newRow(name) << item << ups << downs << QString::fromLatin1(count)
                            << QString::fromLatin1(die) << lower << upper;
    };
    row("1k20", 6, 0, 0, "1", "k20", 1, 20);
    row("1k4", 1, 0, 0, "1", "k4", 1, 4);
    row("3k6", 2, 2, 0, "3", "k6", 3, 18);
    row("2k6 after 4k6", 2, 3, 2, "2", "k6", 2, 12);
    row("1k1000", 8, 0, 0, "1", "k1000", 1, 1000);
    row("12k100", 7, 11, 0, "12", "k100", 12, 1200);
    row("5k12", 5, 4, 0, "5", "k12", 5, 60);
    row("2k8", 3, 1, 0, "2", "k8", 2, 16);
    row("3k10", 4, 2, 0, "3", "k10", 3, 30);
}

void DiceTest::dieAndCount() {
    QFETCH(int, item);
    QFETCH(int, ups);
    QFETCH(int, downs);
    QFETCH(QString, count);
    QFETCH(QString, die);
    QFETCH(int, lower);
    QFETCH(int, upper);
    DiceWindow w;
    w.selectDie(item);
    w.countUp(ups);
    for (int i = 0; i < downs; ++i)
        w.countDown();
    QCOMPARE(w.count(), count);
    QCOMPARE(w.die(), die);
    QCOMPARE(w.Od()->text(), QString::number(lower));
    QCOMPARE(w.po()->text(), QString::number(upper));
    QCOMPARE(w.Od()->maxValue(), upper);
    w.clickRoll();
    QCOMPARE(w.result(), QString::number(ExpectedRoll(RollSeed, lower, upper).result));
}

void DiceTest::sameDieKeepsHandEditsAnotherRecomputes() {
    DiceWindow w;
    w.type(w.po(), "50");
    w.type(w.Od(), "7");
    w.selectDie(0);
    QVERIFY(w.bounds("7", "50"));
    QCOMPARE(w.die(), QStringLiteral("k2"));
    // Od is clamped against the upper bound as it stood: 1 within 1..50.
    w.selectDie(6);
    QCOMPARE(w.die(), QStringLiteral("k20"));
    QVERIFY(w.bounds("1", "20"));
    QCOMPARE(w.Od()->maxValue(), 20);
}

void DiceTest::countArrowsAtOne() {
    DiceWindow w;
    w.type(w.po(), "50");
    w.type(w.Od(), "7");
    // The arrows take no focus, so Od is not left and keeps its text.
    w.countDown();
    QCOMPARE(w.count(), QStringLiteral("1"));
    QVERIFY(w.bounds("7", "50"));
    QCOMPARE(w.Od()->maxValue(), 50);
    QVERIFY(w.Od()->edit()->hasFocus());
    w.countUp();
    QCOMPARE(w.count(), QStringLiteral("2"));
    QVERIFY(w.bounds("2", "4"));
}

void DiceTest::countArrowsAtTheTop() {
    DiceWindow w;
    DicePanel& d = w.panel();
    // A million clicks are taken on the roller itself; the rest are clicks.
    velmar::DiceRoller top;
    top.selectDie(8);
    for (int i = 1; i < 1000000; ++i)
        top.addDie();
    d.setRoller(top);
    QCOMPARE(d.druh->itemIndex(), 8);
    QCOMPARE(w.count(), QStringLiteral("1000000"));
    QCOMPARE(w.die(), QStringLiteral("k1000"));
    QVERIFY(w.bounds("1000000", "1000000"));
    QCOMPARE(w.Od()->maxValue(), 1000000);
    w.selectDie(0);
    QCOMPARE(w.die(), QStringLiteral("k2"));
    QVERIFY(w.bounds("1000000", "1000000"));
    w.countUp();
    QCOMPARE(w.count(), QStringLiteral("1000001"));
    QVERIFY(w.bounds("1000000", "1000000"));

    w.type(w.po(), "30");
    w.type(w.Od(), "9");
    w.countUp();
    QCOMPARE(w.count(), QStringLiteral("1000001"));
    QVERIFY(w.bounds("9", "30"));
    w.countDown();
    QCOMPARE(w.count(), QStringLiteral("1000000"));
    // Od is clamped against the typed upper bound 30 before po moves.
    QVERIFY(w.bounds("30", "1000000"));
}

void DiceTest::typedLowerClampedOnLeaving() {
    DiceWindow w;
    w.selectDie(1);
    QVERIFY(w.bounds("1", "4"));
    w.type(w.Od(), "5");
    QCOMPARE(w.Od()->text(), QStringLiteral("5"));
    w.po()->edit()->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.Od()->text(), QStringLiteral("4"));
    w.clickRoll();
    QCOMPARE(w.result(), QStringLiteral("4"));
}

void DiceTest::emptiedUpper() {
    DiceWindow w;
    w.selectDie(6);
    w.type(w.Od(), "2");
    QCOMPARE(w.Od()->maxValue(), 20);
    w.type(w.po(), "");
    QCOMPARE(w.po()->text(), QString());
    QCOMPARE(w.Od()->maxValue(), 2);
    // Leaving po keeps a text that is not a number; the arrows of Od stop at 2.
    w.Od()->edit()->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.po()->text(), QString());
    PressKey(Qt::Key_Up);
    QCOMPARE(w.Od()->text(), QStringLiteral("2"));
    // The empty upper bound reads as 2: the single value 2..2.
    w.clickRoll();
    QCOMPARE(w.result(), QStringLiteral("2"));
    QCOMPARE(w.window->random().seed(), ExpectedRoll(RollSeed, 2, 2).seed);
    QVERIFY(w.sink.messages.isEmpty());
}

void DiceTest::typedUpperRaisesLowerMaximum() {
    DiceWindow w;
    w.type(w.po(), "50");
    // At once, before po is left.
    QCOMPARE(w.Od()->maxValue(), 50);
    QVERIFY(w.po()->edit()->hasFocus());
    w.Od()->edit()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 48; ++i)
        PressKey(Qt::Key_Up);
    QCOMPARE(w.Od()->text(), QStringLiteral("49"));
    QTest::mouseClick(w.Od()->arrows()->upButton(), Qt::LeftButton);
    QCOMPARE(w.Od()->text(), QStringLiteral("50"));
    PressKey(Qt::Key_Up);
    QTest::mouseClick(w.Od()->arrows()->upButton(), Qt::LeftButton);
    QCOMPARE(w.Od()->text(), QStringLiteral("50"));
    w.pressEnter();
    QCOMPARE(w.result(), QStringLiteral("50"));
}

void DiceTest::countRaisedAfterTypedUpper() {
    DiceWindow w;
    w.selectDie(2);
    w.countUp(2);
    QVERIFY(w.bounds("3", "18"));
    w.type(w.po(), "3");
    QCOMPARE(w.Od()->maxValue(), 3);
    w.countUp();
    QCOMPARE(w.count(), QStringLiteral("4"));
    QVERIFY(w.bounds("3", "24"));
    QCOMPARE(w.Od()->maxValue(), 24);
    w.clickRoll();
    QCOMPARE(w.result(), QString::number(ExpectedRoll(RollSeed, 3, 24).result));
}

void DiceTest::enterRollsTheTypedBound_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    auto row = [](const char* name, const char* field, const char* typed, const char* result) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(typed)
                            << QString::fromLatin1(result);
    };
    row("Od 0 draws nothing", "Od", "0", "0");
    row("Od -5 draws nothing", "Od", "-5", "0");
    row("Od +2 in range", "Od", "+2", "2");
    // Below po's minimum 2, read unclamped: the single value 1..1.
    row("po 1 below its minimum", "po", "1", "1");
}

void DiceTest::enterRollsTheTypedBound() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    DiceWindow w;
    SpinEdit* edit = field == QLatin1String("Od") ? w.Od() : w.po();
    w.type(edit, typed);
    w.pressEnter();
    QCOMPARE(w.result(), result);
    // The focus stayed, so the typed text was never clamped.
    QVERIFY(edit->edit()->hasFocus());
    QCOMPARE(edit->text(), typed);
    QVERIFY(w.sink.messages.isEmpty());
    QVERIFY(w.sink.errors.isEmpty());
}

void DiceTest::lowerAboveUpper_data() {
    QTest::addColumn<bool>("byEnterInOd");
    QTest::newRow("po typed below Od, then a click") << false;
    QTest::newRow("Od typed above po, then Enter") << true;
}

void DiceTest::lowerAboveUpper() {
    QFETCH(bool, byEnterInOd);
    DiceWindow w;
    w.selectDie(2);
    w.countUp(2);
    w.clickRoll();
    const QString before = w.result();
    QCOMPARE(before, QString::number(ExpectedRoll(RollSeed, 3, 18).result));
    if (byEnterInOd) {
        w.type(w.Od(), "19");
        w.pressEnter();
        QVERIFY(w.bounds("19", "18"));
    } else {
        w.type(w.Od(), "10");
        w.type(w.po(), "5");
        QCOMPARE(w.Od()->maxValue(), 5);
        w.clickRoll();
        QVERIFY(w.bounds("10", "5"));
    }
    // The roll ends at once and silently, and keeps the result.
    QCOMPARE(w.result(), before);
    QVERIFY(w.sink.messages.isEmpty());
    QVERIFY(w.sink.errors.isEmpty());

    // The window goes on: a die choice sets a sound range and rolls again.
    w.clock.setMilliseconds(RollSeed + 7);
    w.selectDie(5);
    QVERIFY(w.bounds("3", "36"));
    w.clickRoll();
    QCOMPARE(w.result(), QString::number(ExpectedRoll(RollSeed + 7, 3, 36).result));
    QVERIFY(w.sink.messages.isEmpty());
}

void DiceTest::singleValueAtTheTopRolls() {
    DiceWindow w;
    w.type(w.po(), "1000000");
    w.type(w.Od(), "1000000");
    w.pressEnter();
    QCOMPARE(w.result(), QStringLiteral("1000000"));
    // The same draws as the plain loop, about a million of them.
    QCOMPARE(w.window->random().seed(), ExpectedRoll(RollSeed, 1000000, 1000000).seed);
    QVERIFY(w.sink.messages.isEmpty());
}

QTEST_MAIN(DiceTest)
#include "tst_dice.moc"
