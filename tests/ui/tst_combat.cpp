// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The combat panel on the main window: its controls, arming from the card,
// damage, healing, magic points, the reset on a creature choice and the
// clamping of typed amounts.

#include "GuiTestSupport.h"

#include "core/RandomSource.h"
#include "ui/CombatPanel.h"
#include "ui/Forms.h"
#include "ui/TDR.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace velmar;

namespace {

// 12:34:56.789 UTC, the seed after the refresh at start-up.
constexpr std::uint32_t StartSeed = ((12u * 60 + 34) * 60 + 56) * 1000 + 789;

// Expected word for word in the message dialog when a dead creature is healed. The bytes are UTF-8
// and go through QString::fromUtf8 before comparing, so the file must stay saved in that encoding.
const char* const HealDeadText = "Mrtvého už nevskřísíš, nechť je mu země lehká.";

// A record of 16 lines with the given name, vitality and resilience.
std::vector<std::string> Creature(const std::string& name, const std::string& vitality,
                                  const std::string& resilience) {
    // Only the vitality and resilience matter to these tests; the other texts are filler that
    // keeps the record at its full length, on which the places of the following records in the
    // file depend.
    return velmar::test::RecordBuilder(name)
        .texts({"10", "8", "B", "zvire", "12", "5", "3", "1", "nic", "7", "kousnuti"})
        .vitality(vitality)
        .resilience(resilience)
        .strings();
}

using velmar::test::Joined;

// The lives an arming rolls, worked out from the generator's own rule: one
// eight-sided die per dice count plus the bonus, again while below 1.
std::int64_t Roll(std::uint32_t& seed, int dice, int bonus) {
    // A failed round does not rewind the seed: the next try goes on from the last draw, as two
    // slots in a row do. With no dice the seed stays untouched, so a bonus below 1 would then
    // never end the loop; callers must pass a pair that can reach 1.
    for (;;) {
        std::int64_t total = bonus;
        for (int i = 0; i < dice; ++i) {
            seed = seed * 134775813u + 1u;
            // The upper 32 bits of seed times 8 give 0 to 7, and adding 1 makes it 1 to 8. The
            // product needs 64 bits, while the seed's own step on the line above relies on
            // wrapping at 32.
            total += static_cast<std::int64_t>((static_cast<std::uint64_t>(seed) * 8) >> 32) + 1;
        }
        if (total >= 1)
            return total;
    }
}

// The main window on a working directory holding one bestiary file, with the
// messages recorded.
class Arena {
public:
    // The bestiary has to be on disk before the forms are made, because they read the directory as
    // they start. The window is fetched from Forms() only after that.
    explicit Arena(const std::vector<std::string>& bestiary,
                   const QString& fileName = QStringLiteral("bestie.bst")) {
        WriteBestiary(fileName, bestiary);
        forms = std::make_unique<VelmarForms>(clock);
        window = Forms().DR;
        ShowActive(window);
    }

    CombatPanel& panel() { return window->combat(); }
    const velmar::CombatSlot& slot(int i) { return panel().slot(i); }

    // Slots count from 0 in the tests and from 1 in the object names, so control("dse", 0) looks
    // up "dse1". Without a template argument the result is a plain QWidget, enough for geometry
    // and enabled state.
    template <class T = QWidget> T* control(const char* stem, int i) {
        const QByteArray name = QByteArray(stem) + QByteArray::number(i + 1);
        return Find<T>(window, name.constData());
    }
    CheckBox* box(int i) { return control<CheckBox>("N", i); }
    QString lives(int i) { return control<Label>("lives", i)->text(); }
    QString mark(int i) { return control<Label>("a", i)->text(); }
    QString magic(int i) { return control<Label>("mc", i)->text(); }

    void pick(int creature) { PickItem(Find<ComboBox>(window, "CB"), creature); }
    // Clicks the check box on its indicator, as the user does.
    void clickBox(int i) {
        CheckBox* b = box(i);
        QStyleOptionButton opt;
        // The style works out the indicator's place from this option; left at its defaults it
        // would describe an empty rectangle instead of this box.
        opt.initFrom(b);
        const QRect indicator = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b);
        QTest::mouseClick(b, Qt::LeftButton, {}, indicator.center());
    }
    // Replaces the field's text by typing.
    void typeAmount(const char* stem, int i, const QString& text) {
        auto* field = control<SpinEdit>(stem, i);
        // The focus goes to the inner line edit, not to the field around it. With everything
        // selected the first key replaces the old amount; otherwise typing 5 into a field showing
        // 0 would only add a digit to it.
        field->edit()->setFocus(Qt::OtherFocusReason);
        field->edit()->selectAll();
        TypeInto(field, text);
    }
    void click(const char* stem, int i) {
        QTest::mouseClick(control<QPushButton>(stem, i), Qt::LeftButton);
    }
    // Goes the whole way a user does: type the amount, then click the button with the mouse, which
    // also takes the focus out of the field. The amount should stay within 0 to 1000, the limits
    // of the field.
    void damage(int i, int amount) {
        typeAmount("dse", i, QString::number(amount));
        click("d", i);
    }
    void heal(int i, int amount) {
        typeAmount("cse", i, QString::number(amount));
        click("c", i);
    }

    // The order of these members matters. The sink, the directory and the clock are built before
    // the constructor's body writes the file and makes the forms, and they are destroyed after the
    // forms.
    RecordingSink sink;
    TempWorkDir dir;
    velmar::FixedClock clock{StartSeed};
    std::unique_ptr<VelmarForms> forms;
    TDR* window = nullptr;
};

// The ten controls that arm and disarm together.
const char* const TogetherStems[] = {"z", "lives", "g", "d", "c", "dse", "cse", "m", "mc", "msb"};

// True only if all ten agree with the wanted state. A mixed slot gives false for both values of
// enabled, so a false result for true does not mean that the slot is disarmed. Label "a" is left
// out of the ten because its own state does not follow them.
bool AllTogether(Arena& arena, int i, bool enabled) {
    for (const char* stem : TogetherStems)
        if (arena.control(stem, i)->isEnabled() != enabled)
            return false;
    return true;
}

// The smallest grey value in the drawn widget, from 0 for black to 255 for white. On a label this
// is the ink of its text, so a greyed label gives a higher number than a normal one.
int Darkest(QWidget* w) {
    const QImage img = w->grab().toImage();
    int best = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            best = std::min(best, qGray(img.pixel(x, y)));
    return best;
}

} // namespace

// Qt Test runs the private slots one by one and repeats a test for each row of its _data partner.
// Each test run builds its own Arena, so no lives, seed or files carry over from one to the next.
class TestCombat : public QObject {
    Q_OBJECT

private slots:
    // The program's fonts, so that fonts installed on the machine cannot
    // move a layout.
    void initTestCase() { InstallFontSubstitutes(); }
    void controlsStartInPlace_data();
    void controlsStartInPlace();
    void panelStartsIdle();
    void tabOrderInsideSlot();

    void armingRollsFromTheCard_data();
    void armingRollsFromTheCard();
    void eachSlotDrivesItsOwnState_data();
    void eachSlotDrivesItsOwnState();
    void damageAndHealingFollowTheRules();
    void magicArrowsCountAndRepeat();
    void markStaysNormalOnAnIdleSlot();

    void creatureChoiceResetsEverySlot_data();
    void creatureChoiceResetsEverySlot();
    void refreshLeavesThePanel();

    void failedArmingStaysArmed_data();
    void failedArmingStaysArmed();
    void emptyCardFailsArming();
    void failedCreatureChoiceKeepsEverySlot();

    void typedAmountIsClampedBeforeUse_data();
    void typedAmountIsClampedBeforeUse();
};

// Places relative to the slot box; labels sized to their text are checked
// at their anchored edge and top only.
void TestCombat::controlsStartInPlace_data() {
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QRect>("place");
    // A label that sizes itself to its text has no dependable width, so only the anchored side is
    // compared. For "lives" that is the right edge, 104 + 13 = 117.
    QTest::addColumn<int>("anchor"); // 0 whole rect, 1 left edge, 2 right edge
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("z") << "z" << QRect(8, 16, 48, 17) << 1 << QString::fromUtf8("Životy:") << "Bard"
                       << 13 << false;
    QTest::newRow("lives") << "lives" << QRect(104, 19, 13, 17) << 2 << "0"
                           << "Exocet" << 15 << false;
    QTest::newRow("a") << "a" << QRect(64, 19, 6, 17) << 1 << ""
                       << "Exocet" << 15 << true;
    QTest::newRow("d") << "d" << QRect(8, 48, 57, 25) << 0 << QString::fromUtf8("Zranění") << "Bard"
                       << 13 << false;
    QTest::newRow("dse") << "dse" << QRect(72, 48, 49, 23) << 0 << "0"
                         << "Exocet" << 13 << false;
    QTest::newRow("c") << "c" << QRect(8, 80, 57, 25) << 0 << QString::fromUtf8("Léčení") << "Bard"
                       << 13 << false;
    QTest::newRow("cse") << "cse" << QRect(72, 80, 49, 23) << 0 << "0"
                         << "Exocet" << 13 << false;
    QTest::newRow("m") << "m" << QRect(16, 120, 41, 17) << 1 << "Magy:"
                       << "Bard" << 13 << false;
    QTest::newRow("mc") << "mc" << QRect(88, 123, 13, 17) << 2 << "0"
                        << "Exocet" << 15 << false;
    // The arrows have no text, so the empty family makes the test skip the font checks for this
    // row.
    QTest::newRow("msb") << "msb" << QRect(104, 120, 15, 20) << 0 << ""
                         << "" << 0 << false;
}

void TestCombat::controlsStartInPlace() {
    QFETCH(QString, stem);
    QFETCH(QRect, place);
    QFETCH(int, anchor);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, enabled);

    // A bestiary of one blank line is enough here, since no creature gets chosen and only the
    // starting layout is looked at.
    Arena arena({" "});
    const QByteArray stemBytes = stem.toLatin1();
    for (int i = 0; i < 4; ++i) {
        QWidget* w = arena.control(stemBytes.constData(), i);
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), arena.control("g", i));
        const QRect r = w->geometry();
        // The right edge is taken as x plus width, because QRect::right() gives one less for
        // historical reasons. Both sides of the comparison must use the same form.
        switch (anchor) {
        case 0:
            QCOMPARE(r, place);
            break;
        case 1:
            QCOMPARE(r.topLeft(), place.topLeft());
            break;
        default:
            QCOMPARE(r.x() + r.width(), place.x() + place.width());
            QCOMPARE(r.y(), place.y());
        }
        // The widget's real type decides what is checked. For a spin field the caption column
        // holds its starting text, and its limits of 0 and 1000 are the ones the clamping test
        // counts on. Anything else must be the pair of arrows.
        if (auto* label = qobject_cast<Label*>(w))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), caption);
        else if (auto* field = qobject_cast<SpinEdit*>(w)) {
            QCOMPARE(field->text(), caption);
            QCOMPARE(field->minValue(), 0);
            QCOMPARE(field->maxValue(), 1000);
        } else
            QVERIFY(qobject_cast<SpinButton*>(w));
        if (!family.isEmpty()) {
            QCOMPARE(w->font().family(), family);
            QCOMPARE(w->font().pixelSize(), pixels);
            QVERIFY(w->font().bold());
        }
        QCOMPARE(w->isEnabled(), enabled);
    }
}

void TestCombat::panelStartsIdle() {
    Arena arena(Creature("Orc", "3+1", "8"));
    auto* gb = Find<QGroupBox>(arena.window, "GB");
    auto* b = Find<QGroupBox>(arena.window, "b");
    QVERIFY(gb && b);
    QCOMPARE(gb->parentWidget(), b);
    QCOMPARE(gb->geometry(), QRect(8, 368, 553, 209));
    QCOMPARE(gb->title(), QString());
    QCOMPARE(gb->font().family(), QStringLiteral("Bard"));
    QCOMPARE(gb->font().pixelSize(), 21);
    for (int i = 0; i < 4; ++i) {
        CheckBox* box = arena.box(i);
        QVERIFY(box);
        // The check boxes are children of "b", beside "GB" and not inside it, so their places are
        // in the coordinates of "b".
        QCOMPARE(box->parentWidget(), b);
        QCOMPARE(box->geometry(), QRect(16 + 136 * i, 400, 125, 17));
        QCOMPARE(box->font().family(), QStringLiteral("Bard"));
        QCOMPARE(box->font().pixelSize(), 13);
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QString());

        auto* g = arena.control<QGroupBox>("g", i);
        QCOMPARE(g->parentWidget(), gb);
        QCOMPARE(g->geometry(), QRect(8 + 136 * i, 48, 129, 153));
        QCOMPARE(g->font().pixelSize(), 21);
        // The slot boxes themselves start enabled although the controls inside start disabled.
        // AllTogether is therefore false for either value until a creature choice or an arming
        // brings the ten into step.
        QVERIFY(g->isEnabled());
        // Each box stands 16 pixels above its slot box, at its left edge.
        const QPoint slotTopLeft = g->mapTo(b, QPoint(0, 0));
        // For the first slot, 8 + 8 = 16 across and 368 + 48 = 416 down in the coordinates of "b",
        // which puts the check box at 16, 400.
        QCOMPARE(box->x(), slotTopLeft.x());
        QCOMPARE(box->y(), slotTopLeft.y() - 16);
    }
}

void TestCombat::tabOrderInsideSlot() {
    Arena arena(Creature("Orc", "3+1", "8"));
    arena.pick(0);
    // The slot has to be armed first, since a disabled widget cannot take the focus and Tab would
    // pass over it.
    arena.clickBox(0);
    QVERIFY(arena.box(0)->isChecked());

    auto* d = arena.control<QPushButton>("d", 0);
    d->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), d);
    // "Zranění", "Léčení", the magic arrows, the damage and healing amounts.
    const QWidget* expected[] = {arena.control("c", 0), arena.control("msb", 0),
                                 arena.control<SpinEdit>("dse", 0)->edit(),
                                 arena.control<SpinEdit>("cse", 0)->edit()};
    // Each Tab starts from where the last one landed, so the order of the array is the order under
    // test. For the two amounts the focus must arrive in the inner line edit.
    for (const QWidget* next : expected) {
        PressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestCombat::armingRollsFromTheCard_data() {
    QTest::addColumn<QString>("vitality");
    QTest::addColumn<QString>("resilience");
    QTest::addColumn<int>("dice");
    QTest::addColumn<int>("bonus");
    // The divisor goes with the resilience of the row: 8 gives 6, 2 and 3 give 4, and 14 gives 8.
    // A resilience of 0 or 20 uses no division at all.
    QTest::addColumn<int>("divisor"); // 0: the threshold is 1

    QTest::newRow("3+1, 8") << "3+1"
                            << "8" << 3 << 1 << 6;
    QTest::newRow("2-1, 2") << "2-1"
                            << "2" << 2 << -1 << 4;
    // One die minus 7 is at least 1 only when the die shows 8, so the lives are 1 in the end and
    // the threshold is 1 div 4 = 0. The rejected throws still move the seed on.
    QTest::newRow("1-7 repeats until 1") << "1-7"
                                         << "3" << 1 << -7 << 4;
    // Nothing is drawn here, so both slots get 3 lives and the seed stays at its starting value.
    QTest::newRow("+3 is the bonus alone") << "+3"
                                           << "0" << 0 << 3 << 0;
    QTest::newRow("12-7, 14") << "12-7"
                              << "14" << 12 << -7 << 8;
    // A blank before the number is accepted, while a blank after it fails; see the rows of
    // failedArmingStaysArmed.
    QTest::newRow("leading blank") << "5+0"
                                   << " 20" << 5 << 0 << 0;
}

void TestCombat::armingRollsFromTheCard() {
    QFETCH(QString, vitality);
    QFETCH(QString, resilience);
    QFETCH(int, dice);
    QFETCH(int, bonus);
    QFETCH(int, divisor);

    // The creature under test comes second, so a card or a roll taken from the first record of the
    // file would show up as a mismatch.
    Arena arena(Joined({Creature("Elf", "1+0", "1"),
                        Creature("Orc", vitality.toStdString(), resilience.toStdString())}));
    arena.pick(1);
    QCOMPARE(arena.window->list->lines().value(2), vitality);

    // Two slots of one creature draw one after the other, with no reseed.
    std::uint32_t seed = StartSeed;
    // The seed lives outside the loop, so the second slot is expected to continue where the first
    // stopped. A panel that seeded again on each arming would repeat the first result.
    for (int i = 0; i < 2; ++i) {
        const std::int64_t expected = Roll(seed, dice, bonus);
        arena.clickBox(i);
        QVERIFY(arena.box(i)->isChecked());
        QCOMPARE(arena.lives(i), QString::number(expected));
        QCOMPARE(std::int64_t{arena.slot(i).MaxLives}, expected);
        // The division drops the remainder: 20 lives with a divisor of 6 give a threshold of 3. It
        // may come to 0 for few lives, and only the rows without a divisor give a fixed 1.
        QCOMPARE(arena.slot(i).WoundThreshold,
                 divisor == 0 ? 1 : static_cast<int>(expected / divisor));
        QVERIFY(!arena.slot(i).IsDead);
        QVERIFY(AllTogether(arena, i, true));
        QCOMPARE(arena.mark(i), QString());
    }
    // A slot that was never armed is wholly disabled by now, its box included, because the
    // creature choice has reset it.
    QVERIFY(AllTogether(arena, 2, false));
    // Equal seeds show that the program drew exactly as many numbers as Roll did, with no stray
    // draw from the choice or from the arming.
    QCOMPARE(arena.window->random().seed(), seed);
    QVERIFY(arena.sink.errors.isEmpty());

    // Disarming the first slot clears its lives and MaxLives but must not touch the second, which
    // is still armed.
    arena.clickBox(0);
    QVERIFY(!arena.box(0)->isChecked());
    QCOMPARE(arena.lives(0), QStringLiteral("0"));
    QCOMPARE(arena.slot(0).MaxLives, 0);
    QVERIFY(AllTogether(arena, 0, false));
    QVERIFY(AllTogether(arena, 1, true));
}

void TestCombat::eachSlotDrivesItsOwnState_data() {
    QTest::addColumn<int>("slot");
    for (int i = 0; i < 4; ++i)
        QTest::newRow(qPrintable(QStringLiteral("slot %1").arg(i + 1))) << i;
}

void TestCombat::eachSlotDrivesItsOwnState() {
    QFETCH(int, slot);
    Arena arena(Creature("Orc", "+9", "2"));
    arena.pick(0);
    // All four are armed with the same 9 lives, so an action that reached the wrong slot would
    // change a number that is checked below.
    for (int i = 0; i < 4; ++i)
        arena.clickBox(i);
    arena.damage(slot, 4);
    arena.heal(slot, 1);
    QTest::mouseClick(arena.control<SpinButton>("msb", slot)->upButton(), Qt::LeftButton);
    QTest::mouseClick(arena.control<SpinButton>("msb", slot)->upButton(), Qt::LeftButton);
    QTest::mouseClick(arena.control<SpinButton>("msb", slot)->downButton(), Qt::LeftButton);
    for (int i = 0; i < 4; ++i) {
        // In the driven slot 9 - 4 + 1 = 6 lives, and two clicks up with one down leave 1 magic
        // point. The other three keep 9 and 0.
        QCOMPARE(arena.lives(i), i == slot ? QStringLiteral("6") : QStringLiteral("9"));
        QCOMPARE(arena.magic(i), i == slot ? QStringLiteral("1") : QStringLiteral("0"));
    }
    arena.clickBox(slot);
    // Disarming is as local as the rest: only the clicked slot loses its controls.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(AllTogether(arena, i, true), i != slot);
}

void TestCombat::damageAndHealingFollowTheRules() {
    // Always 9 lives; resilience 2 gives the threshold 9 div 4 = 2.
    Arena arena(Creature("Orc", "+9", "2"));
    arena.pick(0);
    arena.clickBox(0);
    QCOMPARE(arena.slot(0).WoundThreshold, 2);

    struct Step {
        char action; // d damage, c healing
        int amount;
        const char* lives;
        const char* mark;
    };
    // Each step starts from the lives the last one left, so the order counts: 9, 4, 7, 9 (capped,
    // not 107), 2, 2, 3, 1, then dead. The mark comes on at or below the threshold of 2, survives
    // a healing of 0 that leaves 2, and goes off at 3. Death shows in the lives and clears the
    // mark.
    const Step steps[] = {
        {'d', 5, "4", ""},  {'c', 3, "7", ""},  {'c', 100, "9", ""}, // up to MaxLives
        {'d', 7, "2", "§"}, {'c', 0, "2", "§"}, {'c', 1, "3", ""},   // off above threshold
        {'d', 2, "1", "§"},                                          // exactly 1 life
        {'d', 1, "†", ""},  {'d', 5, "†", ""},
    };
    for (const Step& s : steps) {
        if (s.action == 'd')
            arena.damage(0, s.amount);
        else
            arena.heal(0, s.amount);
        // Names the step in the failure report, as all steps share the same two checks.
        const QString where = QStringLiteral("%1 %2").arg(s.action).arg(s.amount);
        QVERIFY2(arena.lives(0) == QString::fromUtf8(s.lives), qPrintable(where));
        QVERIFY2(arena.mark(0) == QString::fromUtf8(s.mark), qPrintable(where));
    }
    QVERIFY(arena.slot(0).IsDead);
    // Damage to a dead creature passes without a message. This must be checked before the healing
    // below, which does raise one.
    QVERIFY(arena.sink.messages.isEmpty());

    arena.heal(0, 5);
    QCOMPARE(arena.sink.messages, QStringList{QString::fromUtf8(HealDeadText)});
    QCOMPARE(arena.lives(0), QString::fromUtf8("†"));
    QCOMPARE(arena.mark(0), QString());
    QVERIFY(arena.sink.errors.isEmpty());

    // A dead slot still counts magic; disarming and arming gives a new instance.
    QTest::mouseClick(arena.control<SpinButton>("msb", 0)->upButton(), Qt::LeftButton);
    // Magic points belong to the slot and not to the creature instance: the 1 counted here is
    // still there after the slot is disarmed and armed again.
    QCOMPARE(arena.magic(0), QStringLiteral("1"));
    arena.clickBox(0);
    QCOMPARE(arena.lives(0), QStringLiteral("0"));
    arena.clickBox(0);
    QCOMPARE(arena.lives(0), QStringLiteral("9"));
    QVERIFY(!arena.slot(0).IsDead);
    QCOMPARE(arena.magic(0), QStringLiteral("1"));
}

void TestCombat::magicArrowsCountAndRepeat() {
    Arena arena(Creature("Orc", "+9", "2"));
    arena.pick(0);
    arena.clickBox(0);
    auto* msb = arena.control<SpinButton>("msb", 0);
    auto click = [](QToolButton* half, int times) {
        for (int k = 0; k < times; ++k)
            QTest::mouseClick(half, Qt::LeftButton);
    };
    click(msb->upButton(), 3);
    QCOMPARE(arena.magic(0), QStringLiteral("3"));
    click(msb->downButton(), 1);
    QCOMPARE(arena.magic(0), QStringLiteral("2"));
    // Three clicks down from 2 end at 0 and not at -1, so the count has a floor.
    click(msb->downButton(), 3);
    QCOMPARE(arena.magic(0), QStringLiteral("0"));

    // Held down, the upper arrow counts on by itself.
    QTest::mousePress(msb->upButton(), Qt::LeftButton);
    QTest::qWait(1000);
    QTest::mouseRelease(msb->upButton(), Qt::LeftButton);
    const int held = arena.magic(0).toInt();
    QVERIFY2(held >= 3, qPrintable(QString::number(held)));

    // The number grows to the left of its fixed right edge.
    auto* mc = arena.control<Label>("mc", 0);
    click(msb->upButton(), 10);
    QCOMPARE(arena.magic(0), QString::number(held + 10));
    // The edge is 88 + 13 = 101, the same as at the start, although the text now has at least two
    // digits.
    QCOMPARE(mc->x() + mc->width(), 101);
    QCOMPARE(arena.magic(1), QStringLiteral("0"));
}

void TestCombat::markStaysNormalOnAnIdleSlot() {
    Arena arena(Creature("Orc", "+9", "2"));
    arena.pick(0);
    arena.clickBox(0);
    // Leaves 2 of 9 lives, exactly at the threshold, so the mark comes on.
    arena.damage(0, 7);
    QCOMPARE(arena.mark(0), QString::fromUtf8("§"));
    arena.clickBox(0);
    // Disarming leaves the mark on the screen, in the normal colour, while
    // the labels of the idle slot draw greyed.
    QCOMPARE(arena.mark(0), QString::fromUtf8("§"));
    QCOMPARE(arena.lives(0), QStringLiteral("0"));
    auto* a = arena.control<Label>("a", 0);
    auto* z = arena.control<Label>("z", 0);
    QVERIFY(!z->isEnabled());
    // The slot box is disabled with the rest, so isEnabled() would be false for every widget
    // inside it. Asking relative to the box shows the label's own state.
    QVERIFY(a->isEnabledTo(arena.control("g", 0)));
    const int markInk = Darkest(a);
    const int greyInk = Darkest(z);
    // A lighter ink has the higher number. The margin of 40 leaves no doubt that the two labels
    // are drawn in different colours rather than merely smoothed differently.
    QVERIFY2(greyInk > markInk + 40,
             qPrintable(QStringLiteral("%1 vs %2").arg(greyInk).arg(markInk)));

    // Arming again keeps the mark until a healing lifts the lives above the
    // threshold.
    arena.clickBox(0);
    QCOMPARE(arena.mark(0), QString::fromUtf8("§"));
    // A healing of 0 changes no lives but still works out the mark anew: 9 is above 2, so it goes
    // off.
    arena.heal(0, 0);
    QCOMPARE(arena.mark(0), QString());
}

void TestCombat::creatureChoiceResetsEverySlot_data() {
    QTest::addColumn<bool>("retype");
    QTest::newRow("another creature") << false;
    QTest::newRow("the same name typed again") << true;
}

void TestCombat::creatureChoiceResetsEverySlot() {
    QFETCH(bool, retype);
    // Different lives for the two creatures let the last arming show which card it read.
    Arena arena(Joined({Creature("Elf", "+5", "0"), Creature("Orc", "+9", "2")}));
    arena.pick(1);
    QCOMPARE(arena.box(0)->text(), QStringLiteral("Orc  1"));

    // Each slot is brought into another state before the choice: wounded at 2 lives, dead at
    // exactly 0, alive with unfinished amounts, and the fourth never armed.
    arena.clickBox(0); // wounded
    arena.damage(0, 7);
    arena.clickBox(1); // dead, with magic
    arena.damage(1, 9);
    QTest::mouseClick(arena.control<SpinButton>("msb", 1)->upButton(), Qt::LeftButton);
    arena.clickBox(2); // alive, amounts typed
    arena.typeAmount("dse", 2, "12");
    arena.typeAmount("cse", 2, "-");
    QCOMPARE(arena.mark(0), QString::fromUtf8("§"));
    QCOMPARE(arena.lives(1), QString::fromUtf8("†"));

    // The spies start only after the arming clicks, so they count just what the reset causes. They
    // are held by pointer because a QSignalSpy cannot be copied into a vector.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (int i = 0; i < 4; ++i)
        clicks.push_back(std::make_unique<QSignalSpy>(arena.box(i), &CheckBox::clickEvent));

    auto* cb = Find<ComboBox>(arena.window, "CB");
    QString name = QStringLiteral("Elf");
    if (retype) {
        name = QStringLiteral("Orc");
        // Erasing one letter leaves "Or", which matches no creature and must reset nothing. Typing
        // the "c" completes "Orc" again, and this counts as a fresh choice even though the name
        // has not changed.
        TypeInto(cb, QString());
        PressKey(Qt::Key_End);
        PressKey(Qt::Key_Backspace);
        QCOMPARE(cb->text(), QStringLiteral("Or"));
        QCOMPARE(arena.lives(1), QString::fromUtf8("†")); // no match, nothing yet
        TypeInto(cb, QStringLiteral("c"));
    } else {
        arena.pick(0);
    }

    QCOMPARE(Find<QGroupBox>(arena.window, "GB")->title(), name);
    for (int i = 0; i < 4; ++i) {
        const QString where = QStringLiteral("slot %1").arg(i + 1);
        // Unchecking an armed box raises its click event once. The fourth box was unchecked
        // already, so it raises none.
        QVERIFY2(clicks[i]->count() == (i < 3 ? 1 : 0), qPrintable(where));
        QVERIFY2(!arena.box(i)->isChecked(), qPrintable(where));
        QVERIFY2(arena.box(i)->isEnabled(), qPrintable(where));
        QVERIFY2(arena.box(i)->text() == name + QStringLiteral("  %1").arg(i + 1),
                 qPrintable(where));
        QVERIFY2(arena.lives(i) == "0" && arena.mark(i).isEmpty() && arena.magic(i) == "0",
                 qPrintable(where));
        // Typed amounts fall back to "0" too, including the lone minus sign, which is no number at
        // all.
        QVERIFY2(arena.control<SpinEdit>("dse", i)->text() == "0", qPrintable(where));
        QVERIFY2(arena.control<SpinEdit>("cse", i)->text() == "0", qPrintable(where));
        QVERIFY2(AllTogether(arena, i, false), qPrintable(where));
        QVERIFY2(arena.slot(i).MaxLives == 0, qPrintable(where));
    }
    // The death stays recorded until the next arming rolls a new instance.
    QVERIFY(arena.slot(1).IsDead);
    arena.clickBox(1);
    QVERIFY(!arena.slot(1).IsDead);
    // The new instance comes from the card now chosen: 5 for Elf, 9 for the retyped Orc.
    QCOMPARE(arena.lives(1), retype ? QStringLiteral("9") : QStringLiteral("5"));
    QVERIFY(arena.sink.errors.isEmpty());
}

void TestCombat::refreshLeavesThePanel() {
    Arena arena(Creature("Orc", "+9", "2"));
    arena.pick(0);
    arena.clickBox(0);
    arena.damage(0, 3);
    // The file is replaced under the running window by one without Orc. FormCreate is then called
    // again as the refresh, which must leave the caption, the armed slot and its 9 - 3 = 6 lives
    // alone.
    WriteBestiary("bestie.bst", Creature("Skurut", "+4", "2"));
    arena.window->FormCreate();
    QCOMPARE(Find<QGroupBox>(arena.window, "GB")->title(), QStringLiteral("Orc"));
    QCOMPARE(arena.box(0)->text(), QStringLiteral("Orc  1"));
    QVERIFY(arena.box(0)->isChecked());
    QCOMPARE(arena.lives(0), QStringLiteral("6"));
    QVERIFY(AllTogether(arena, 0, true));
    // Arming reads the card still shown, not the file.
    arena.clickBox(1);
    // The replaced file would give 4 here.
    QCOMPARE(arena.lives(1), QStringLiteral("9"));
}

void TestCombat::failedArmingStaysArmed_data() {
    QTest::addColumn<QString>("vitality");
    QTest::addColumn<QString>("resilience");
    QTest::addColumn<QString>("error");
    // What the slot shows after the failure. It tells how far the arming got before it stopped.
    QTest::addColumn<QString>("lives");

    QTest::newRow("letter first") << "x+1"
                                  << "3"
                                  << "'x' is not a valid integer value."
                                  << "0";
    QTest::newRow("bad bonus digit") << "3+y"
                                     << "3"
                                     << "'y' is not a valid integer value."
                                     << "0";
    // The vitality is rolled and shown before the resilience is read, so the 9 lives remain
    // although the threshold could not be worked out.
    QTest::newRow("trailing blank in resilience") << "+9"
                                                  << "3 "
                                                  << "'3 ' is not a valid integer value."
                                                  << "9";
    // Ours, in the message dialog rather than the error box.
    QTest::newRow("never one life") << "0+0"
                                    << "3"
                                    << QString::fromUtf8("Životaschopnost „0+0“ nikdy nedá bytosti "
                                                         "ani jeden život.")
                                    << "0";
}

void TestCombat::failedArmingStaysArmed() {
    QFETCH(QString, vitality);
    QFETCH(QString, resilience);
    QFETCH(QString, error);
    QFETCH(QString, lives);

    Arena arena(Creature("Orc", vitality.toStdString(), resilience.toStdString()));
    arena.pick(0);
    arena.clickBox(0);
    // Conversion errors end in "value." and arrive in the error box; the program's own text
    // arrives as a message. The ending of the expected text picks the list to compare, so a new
    // row has to keep to this.
    if (error.endsWith("value."))
        QCOMPARE(arena.sink.errors, QStringList{error});
    else
        QCOMPARE(arena.sink.messages, QStringList{error});
    // The box stays checked and the controls stay enabled after a failed arming. The next click
    // therefore disarms the slot in the usual way instead of trying to arm it once more.
    QVERIFY(arena.box(0)->isChecked());
    QVERIFY(AllTogether(arena, 0, true));
    QCOMPARE(arena.lives(0), lives);
    QCOMPARE(arena.slot(0).MaxLives, lives.toInt());

    arena.clickBox(0);
    QVERIFY(AllTogether(arena, 0, false));
    QCOMPARE(arena.lives(0), QStringLiteral("0"));
}

void TestCombat::emptyCardFailsArming() {
    // A file that vanished after the refresh fails to load; the creature
    // list of the previous file stays, and choosing from it leaves the card
    // empty with the panel captioned.
    Arena arena(Creature("Orc", "+9", "2"), QStringLiteral("a.bst"));
    WriteBestiary("b.bst", Creature("Elf", "+5", "0"));
    // The refresh takes b.bst into the file list, and only then is the file removed. Removed
    // earlier, it would not be on offer as the second item.
    arena.window->FormCreate();
    QVERIFY(QFile::remove("b.bst"));
    PickItem(Find<ComboBox>(arena.window, "CBS"), 1);
    // Choosing the missing file may report errors of its own. Clearing here leaves just the one
    // from the creature choice.
    arena.sink.clear();
    arena.pick(0);
    QCOMPARE(arena.sink.errors.size(), 1);
    QCOMPARE(arena.window->list->lineCount(), 0);
    QVERIFY(arena.box(0)->isEnabled());

    arena.sink.clear();
    arena.clickBox(0);
    // An empty card has no vitality line, so the conversion sees an empty text and names it as ''.
    QCOMPARE(arena.sink.errors, QStringList{QStringLiteral("'' is not a valid integer value.")});
    QVERIFY(arena.box(0)->isChecked());
    QVERIFY(AllTogether(arena, 0, true));
    QCOMPARE(arena.lives(0), QStringLiteral("0"));
}

// Everything a slot shows or holds, for comparing before and after.
QStringList SlotState(Arena& arena, int i) {
    // The numbers and flags are all turned into text, so one comparison of lists covers both the
    // screen and the slot's stored values. The flag from AllTogether says only whether all ten are
    // enabled.
    const velmar::CombatSlot& s = arena.slot(i);
    return {arena.lives(i),
            arena.mark(i),
            arena.magic(i),
            QString::number(arena.box(i)->isChecked()),
            QString::number(AllTogether(arena, i, true)),
            QString::number(arena.control<SpinEdit>("dse", i)->value()),
            QString::number(arena.control<SpinEdit>("cse", i)->value()),
            QString::number(s.MaxLives),
            QString::number(s.WoundThreshold),
            QString::number(s.IsDead)};
}

// A creature choice that fails between captioning the panel and resetting
// it leaves every slot as it was, armed, wounded and dead ones included.
void TestCombat::failedCreatureChoiceKeepsEverySlot() {
    Arena arena(Joined({Creature("Orc", "3+0", "8"), Creature("Troll", "1+0", "3")}),
                QStringLiteral("a.bst"));
    WriteBestiary("b.bst", Creature("Elf", "+5", "0"));
    arena.window->FormCreate();
    arena.pick(0);
    arena.clickBox(0);
    // Three dice give 3 to 24 lives, so a damage of 2 leaves at least 1 and this slot is sure to
    // be alive. The 1000 for the next slot is more than any roll and sure to kill.
    arena.damage(0, 2);
    arena.clickBox(1);
    arena.damage(1, 1000);
    arena.clickBox(2);
    QTest::mouseClick(arena.control<SpinButton>("msb", 2)->upButton(), Qt::LeftButton);
    // The snapshot is worth comparing only if everything up to here worked, so an error in the
    // preparation stops the test before the failing choice.
    QVERIFY2(arena.sink.errors.isEmpty(), qPrintable(arena.sink.errors.join('|')));
    QCOMPARE(arena.lives(1), QString::fromUtf8("†"));
    QStringList before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = SlotState(arena, i);

    QVERIFY(QFile::remove("b.bst"));
    PickItem(Find<ComboBox>(arena.window, "CBS"), 1);
    arena.sink.clear();
    arena.pick(1);
    // Records have 16 lines each, so the second creature starts at index 16, which is out of range
    // once the file's lines are gone.
    QCOMPARE(arena.sink.errors, QStringList({"List index out of bounds (16)"}));
    QCOMPARE(arena.window->list->lineCount(), 0);
    QCOMPARE(arena.panel().GB->title(), QString("Troll"));
    for (int i = 0; i < 4; ++i) {
        // The captions already carry the new name while the state behind them is still the old
        // one, which shows that the failure fell between the two steps.
        QCOMPARE(arena.box(i)->text(), QStringLiteral("Troll  %1").arg(i + 1));
        QCOMPARE(SlotState(arena, i), before[i]);
    }
}

void TestCombat::typedAmountIsClampedBeforeUse_data() {
    QTest::addColumn<QString>("field"); // dse or cse
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field's text after the click
    QTest::addColumn<int>("loss");      // MaxLives minus the lives after the click
    QTest::addColumn<bool>("byMouse");

    QTest::newRow("damage 5000") << "dse"
                                 << "5000"
                                 << "1000" << 1000 << true;
    QTest::newRow("damage 5000, clicked by code") << "dse"
                                                  << "5000"
                                                  << "1000" << 1000 << false;
    QTest::newRow("damage -7") << "dse"
                               << "-7"
                               << "0" << 0 << true;
    // A lone minus sign is not rewritten to a number: it stays in the field and counts as 0.
    QTest::newRow("damage lone sign") << "dse"
                                      << "-"
                                      << "-" << 0 << true;
    QTest::newRow("damage 250") << "dse"
                                << "250"
                                << "250" << 250 << true;
    // The healing rows start from a damage of 1000.
    QTest::newRow("healing 5000") << "cse"
                                  << "5000"
                                  << "1000" << 0 << true;
    QTest::newRow("healing 5000, clicked by code") << "cse"
                                                   << "5000"
                                                   << "1000" << 0 << false;
    // The earlier damage of 1000 less a healing of 300 leaves 700 missing.
    QTest::newRow("healing 300") << "cse"
                                 << "300"
                                 << "300" << 700 << true;
    QTest::newRow("healing -3") << "cse"
                                << "-3"
                                << "0" << 1000 << true;
}

void TestCombat::typedAmountIsClampedBeforeUse() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, loss);
    QFETCH(bool, byMouse);

    // Millions of lives, so that the amount used shows in the lives.
    Arena arena(Creature("Obr", "1234567+0", "17"));
    arena.pick(0);
    std::uint32_t seed = StartSeed;
    const std::int64_t maxLives = Roll(seed, 1234567, 0);
    arena.clickBox(0);
    QCOMPARE(arena.lives(0), QString::number(maxLives));
    auto* lives = arena.control<Label>("lives", 0);
    // The right edge holds at 104 + 13 = 117 with seven digits as well; it is checked again after
    // the amount is used.
    QCOMPARE(lives->x() + lives->width(), 117);

    const bool healing = field == QLatin1String("cse");
    // Full lives cannot rise, so healing needs a loss to work on.
    if (healing)
        arena.damage(0, 1000);
    const char* button = healing ? "c" : "d";
    const QByteArray stem = field.toLatin1();
    arena.typeAmount(stem.constData(), 0, typed);
    // Typing alone changes nothing: the field keeps even 5000 or -7 as entered until the button is
    // clicked.
    QCOMPARE(arena.control<SpinEdit>(stem.constData(), 0)->text(), typed);
    if (byMouse)
        arena.click(button, 0);
    else
        arena.control<QPushButton>(button, 0)->click();

    QCOMPARE(arena.control<SpinEdit>(stem.constData(), 0)->text(), shown);
    QCOMPARE(QApplication::focusWidget(), arena.control(button, 0));
    QCOMPARE(arena.lives(0), QString::number(maxLives - loss));
    QCOMPARE(lives->x() + lives->width(), 117);
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCombat)
#include "tst_combat.moc"
