// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/DicePanel.h"

#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/ScopeExit.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <utility>

namespace velmar {

namespace {

// Builds the dice controls from a default roller's state and then runs the user's actions as round
// trips: takeBounds brings the typed bounds in, one roller call changes the state, showRoller
// writes it back out. The click and arrow handlers arm showRoller as a scope guard after
// takeBounds, so the controls follow the roller even when its call throws. Writing po can lead
// back into poChange; m_showing cuts that loop.
void SetIfDifferent(Label* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

void SetIfDifferent(SpinEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

// QLineEdit::setText drops the selection and the undo history, so writing an equal result would
// undo a selection made for copying.
void SetIfDifferent(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// Keeps random by reference, so it must outlive the panel; window is needed only here, for the
// default button.
DicePanel::DicePanel(TDR& window, QWidget* client, RandomSource& random) : m_random(random) {
    R = new GroupBox(QStringLiteral("Kostka"), client);
    R->setObjectName("R");
    R->setGeometry(592, 8, 265, 265);
    R->setFont(BardFont(21));

    // Created after R, so it lies on top of R's left part.
    druh = new RadioGroup(client, QStringLiteral("Druh"),
                          {"2", "4", "6", "8", "10", "12", "20", "100", "1000"});
    druh->setObjectName("druh");
    druh->setGeometry(600, 40, 89, 225);
    druh->setFont(ExocetFont(15));
    druh->setItemIndex(m_roller.dieIndex());

    // Starts at 592 + 104 = 696 in client, just right of druh, which ends at 600 + 89 = 689; what
    // lies further left in R would be covered by druh.
    kolik = new GroupBox(QString::fromUtf8("Kolikrát"), R);
    kolik->setObjectName("kolik");
    kolik->setGeometry(104, 32, 153, 65);
    kolik->setFont(ExocetFont(15));

    Panel1 = new QFrame(kolik);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 24, 137, 33);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    SpinButton1 = new SpinButton(Panel1);
    SpinButton1->setObjectName("SpinButton1");
    SpinButton1->setGeometry(0, 0, 15, 33);

    // k begins at 72, three pixels past x's fixed right edge of 62 + 7 = 69, so a count with more
    // digits does not run into it.
    x = new Label(Panel1, ToUi(m_roller.count()), 62, 8, 7, 17, Label::Anchor::Right);
    x->setObjectName("x");
    k = new Label(Panel1, ToUi(m_roller.dieLabel()), 72, 8, 20, 17);
    k->setObjectName("k");

    GroupBox1 = new GroupBox(QStringLiteral("Rozsah"), R);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(104, 104, 153, 89);
    GroupBox1->setFont(ExocetFont(15));

    Label8 = new Label(GroupBox1, QStringLiteral("OD:"), 8, 32, 29, 17);
    Label8->setObjectName("Label8");
    Label9 = new Label(GroupBox1, QStringLiteral("DO:"), 8, 64, 29, 17);
    Label9->setObjectName("Label9");

    const SpinValue& lower = m_roller.lower();
    const SpinValue& upper = m_roller.upper();
    Od = new SpinEdit(GroupBox1, lower.minValue(), lower.maxValue(), lower.value());
    Od->setObjectName("Od");
    Od->setGeometry(64, 24, 81, 27);
    po = new SpinEdit(GroupBox1, upper.minValue(), upper.maxValue(), upper.value());
    po->setObjectName("po");
    po->setGeometry(64, 56, 81, 27);

    vysl = new QLineEdit(ToUi(m_roller.result()), R);
    vysl->setObjectName("vysl");
    vysl->setGeometry(128, 200, 105, 25);
    vysl->setFixedHeight(25);
    vysl->setReadOnly(true);
    vysl->setFont(ExocetFont(15));
    // The light grey of an active window border on the desktop the layout
    // was drawn for, with the normal (black) text, whatever the palette.
    QPalette pal = vysl->palette();
    // Qt picks the colours by the widget's state, so a group left out would keep the palette's own
    // colours in that state.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, ActiveBorderColour);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    vysl->setPalette(pal);

    Button1 = new QPushButton(QString::fromUtf8("Házej"), R);
    Button1->setObjectName("Button1");
    Button1->setGeometry(128, 232, 105, 25);
    Button1->setFont(ExocetFont(15));
    window.setDefaultButton(Button1);

    // Inside R: kolik (its arrows), GroupBox1 (Od, po), Button1, vysl.
    QWidget::setTabOrder(SpinButton1, Od);
    QWidget::setTabOrder(Od, po);
    QWidget::setTabOrder(po, Button1);
    QWidget::setTabOrder(Button1, vysl);

    druh->setAccessibleName(Names::DieKind());
    SpinButton1->setAccessibleNames(Names::DiceCount());
    x->setAccessibleWhat(Names::DiceCount());
    k->setAccessibleWhat(Names::DieKind());
    Od->setAccessibleName(Names::RangeFrom());
    po->setAccessibleName(Names::RangeTo());
    vysl->setAccessibleName(Names::RollResult());

    // Connected last: a change of po would otherwise reach showRoller while vysl is still null.
    // Od's own changes are not connected; its text waits for the next takeBounds.
    connectGuarded(druh, &RadioGroup::clickEvent, this, [this] { druhClick(); });
    connectGuarded(SpinButton1, &SpinButton::upClicked, this, [this] { up(); });
    connectGuarded(SpinButton1, &SpinButton::downClicked, this, [this] { down(); });
    connectGuarded(po, &SpinEdit::changed, this, [this] { poChange(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Deletes no control: they are children of client, directly or through R, and go with it.
DicePanel::~DicePanel() = default;

// The lower bound goes first, so upperChanged finds it as typed; upperChanged runs only when
// setText on the upper bound returns true.
void DicePanel::takeBounds() {
    // The fields accept only code page 1250; their texts are read as numbers.
    m_roller.lower().setText(FromUiLossy(Od->text()));
    if (m_roller.upper().setText(FromUiLossy(po->text())))
        m_roller.upperChanged();
}

void DicePanel::showRoller() {
    m_showing = true;
    // Clears the flag also when a write throws; left set, it would make poChange ignore the user's
    // typing from then on.
    ScopeExit done([this] { m_showing = false; });
    SetIfDifferent(x, ToUi(m_roller.count()));
    SetIfDifferent(k, ToUi(m_roller.dieLabel()));
    // The maximum first, so that Od never holds a stale one.
    Od->setMaxValue(m_roller.lower().maxValue());
    SetIfDifferent(Od, ToUi(m_roller.lower().text()));
    SetIfDifferent(po, ToUi(m_roller.upper().text()));
    SetIfDifferent(vysl, ToUi(m_roller.result()));
}

// Skips takeBounds, since the fields still hold the old roller's bounds and would overwrite the
// new ones.
void DicePanel::setRoller(const DiceRoller& roller) {
    m_roller = roller;
    druh->setItemIndex(m_roller.dieIndex());
    showRoller();
}

void DicePanel::druhClick() {
    // Must come before the roller's call: without it showRoller would put the roller's older bound
    // texts over what was typed in Od.
    takeBounds();
    ScopeExit show([this] { showRoller(); });
    m_roller.selectDie(druh->itemIndex());
}

void DicePanel::up() {
    takeBounds();
    ScopeExit show([this] { showRoller(); });
    m_roller.addDie();
}

void DicePanel::down() {
    takeBounds();
    ScopeExit show([this] { showRoller(); });
    m_roller.removeDie();
}

// Lets Od's maximum follow po while it is being typed, not only at the next click.
void DicePanel::poChange() {
    // While the roller's own upper text is being shown, the roller has
    // already followed it.
    if (m_showing)
        return;
    takeBounds();
    showRoller();
}

void DicePanel::Button1Click() {
    takeBounds();
    ScopeExit show([this] { showRoller(); });
    // A lower bound above the upper one ends the roll at once and silently:
    // the roller shows no message of its own.
    m_roller.roll(m_random);
}

} // namespace velmar
