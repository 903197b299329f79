// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/CombatPanel.h"

#include "ui/Messages.h"
#include "ui/TDR.h"

#include "bestiary/CreatureRecord.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Codec.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Memo.h"
#include "ui/controls/MessageSink.h"
#include "ui/controls/ScopeExit.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QToolButton>

#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <utility>

namespace velmar {

namespace {

// The mark label stays readable on an idle slot: Qt disables every child of
// a disabled slot box, so this label paints as enabled whatever its parent's
// state is.
class MarkLabel : public Label {
public:
    MarkLabel(QWidget* parent, int left, int top, int width, int height)
        : Label(parent, left, top, width, height, Anchor::Left) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QPalette pal = palette();
        // drawItemText takes its colour from the palette's current group, so setting Active here
        // and passing true for enabled keeps the text from turning grey. Label's own painting is
        // not called.
        pal.setCurrentColorGroup(QPalette::Active);
        style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), pal, true,
                              text(), foregroundRole());
    }
};

// Slots lie 136 pixels apart: 16 + 2 * 136 = 288. The check boxes sit in b and the slot boxes in
// GB, whose left edge is 8, so the first slot box at 8 lines up with the first check box at 16.
constexpr int CheckBoxLefts[4] = {16, 152, 288, 424};
constexpr int SlotBoxLefts[4] = {8, 144, 280, 416};

using Handler = void (CombatPanel::*)();
// The handlers stand in slot order, so connectSlot can pick one by the slot's index from 0 to 3.
// The same holds for the tables below.
constexpr Handler NClicks[4] = {&CombatPanel::N1Click, &CombatPanel::N2Click, &CombatPanel::N3Click,
                                &CombatPanel::N4Click};
constexpr Handler dClicks[4] = {&CombatPanel::d1Click, &CombatPanel::d2Click, &CombatPanel::d3Click,
                                &CombatPanel::d4Click};
constexpr Handler cClicks[4] = {&CombatPanel::c1Click, &CombatPanel::c2Click, &CombatPanel::c3Click,
                                &CombatPanel::c4Click};
constexpr Handler msbUpClicks[4] = {&CombatPanel::msb1UpClick, &CombatPanel::msb2UpClick,
                                    &CombatPanel::msb3UpClick, &CombatPanel::msb4UpClick};
constexpr Handler msbDownClicks[4] = {&CombatPanel::msb1DownClick, &CombatPanel::msb2DownClick,
                                      &CombatPanel::msb3DownClick, &CombatPanel::msb4DownClick};

using SlotControls = CombatPanel::SlotControls;

enum class Face { Bard, Exocet };

// The captions and numbers of a slot box: Bard captions, Exocet numbers.
struct SlotLabel {
    // Tells buildSlot which field of SlotControls receives the label made from this row.
    Label* SlotControls::*member;
    const char* stem;
    const char* caption;
    QRect place;
    Label::Anchor anchor;
    Face face;
};
const SlotLabel SlotLabels[] = {
    {&SlotControls::z, "z", "Životy:", {8, 16, 48, 17}, Label::Anchor::Left, Face::Bard},
    {&SlotControls::lives, "lives", "0", {104, 19, 13, 17}, Label::Anchor::Right, Face::Exocet},
    {&SlotControls::m, "m", "Magy:", {16, 120, 41, 17}, Label::Anchor::Left, Face::Bard},
    {&SlotControls::mc, "mc", "0", {88, 123, 13, 17}, Label::Anchor::Right, Face::Exocet},
};

// The two buttons of a slot box, each with the amount it takes beside it.
struct SlotAction {
    QPushButton* SlotControls::*button;
    const char* buttonStem;
    const char* caption;
    int top;
    SpinEdit* SlotControls::*amount;
    const char* amountStem;
};
constexpr SlotAction SlotActions[] = {
    {&SlotControls::d, "d", "Zranění", 48, &SlotControls::dse, "dse"},
    {&SlotControls::c, "c", "Léčení", 80, &SlotControls::cse, "cse"},
};

// Slots count from 0 in the code and from 1 in the object names: Named("dse", 1) gives "dse2".
QString Named(const char* stem, int index) {
    return QString::fromLatin1(stem) + QString::number(index + 1);
}

} // namespace

// The order matters: connectSlot uses N[i] and the controls that buildSlot has just made, so both
// must exist before it runs.
CombatPanel::CombatPanel(TDR& window, QGroupBox* b, RandomSource& random)
    : m_window(window), m_random(random) {
    GB = new GroupBox(b);
    GB->setObjectName("GB");
    GB->setGeometry(8, 368, 553, 209);
    for (int i = 0; i < 4; ++i) {
        // The check boxes are siblings of GB and lie within its area, at y 400 inside 368 to 577.
        // Being made after GB puts them above it, where they can be seen and clicked.
        N[i] = new CheckBox(b);
        N[i]->setObjectName(Named("N", i));
        N[i]->setGeometry(CheckBoxLefts[i], 400, 125, 17);
        N[i]->setFont(BardFont(13));
        N[i]->setEnabled(false);
    }
    for (int i = 0; i < 4; ++i) {
        buildSlot(i);
        connectSlot(i);
    }
}

// No widget is deleted here: they were given Qt parents, which delete them.
CombatPanel::~CombatPanel() = default;

void CombatPanel::buildSlot(int index) {
    SlotControls& s = m_controls[index];

    s.g = new GroupBox(GB);
    s.g->setObjectName(Named("g", index));
    s.g->setGeometry(SlotBoxLefts[index], 48, 129, 153);

    for (const SlotLabel& label : SlotLabels) {
        const QRect& r = label.place;
        auto* made = new Label(s.g, QString::fromUtf8(label.caption), r.x(), r.y(), r.width(),
                               r.height(), label.anchor);
        made->setObjectName(Named(label.stem, index));
        made->setFont(label.face == Face::Bard ? BardFont(13) : ExocetFont(15));
        s.*label.member = made;
    }

    s.a = new MarkLabel(s.g, 64, 19, 6, 17);
    s.a->setObjectName(Named("a", index));
    s.a->setFont(ExocetFont(15));

    for (const SlotAction& action : SlotActions) {
        auto* button = new QPushButton(QString::fromUtf8(action.caption), s.g);
        button->setObjectName(Named(action.buttonStem, index));
        button->setGeometry(8, action.top, 57, 25);
        button->setFont(BardFont(13));
        s.*action.button = button;
        auto* amount = new SpinEdit(s.g, AmountMin, AmountMax, 0);
        amount->setObjectName(Named(action.amountStem, index));
        amount->setGeometry(72, action.top, 49, 23);
        amount->setFont(ExocetFont(13));
        s.*action.amount = amount;
    }

    s.msb = new SpinButton(s.g);
    s.msb->setObjectName(Named("msb", index));
    s.msb->setGeometry(104, 120, 15, 20);

    // Inside a slot: "Zranění", "Léčení", the magic arrows, the damage
    // amount, the healing amount.
    QWidget::setTabOrder(s.d, s.c);
    // Each call places its second widget right after its first, so the calls have to follow the
    // chain from start to end.
    QWidget::setTabOrder(s.c, s.msb);
    QWidget::setTabOrder(s.msb, s.dse);
    QWidget::setTabOrder(s.dse, s.cse);

    // Names for a screen reader: which slot, and what each number is.
    const int slotNumber = index + 1;
    s.g->setAccessibleName(Names::Slot(slotNumber));
    s.d->setAccessibleName(Names::InSlot(Names::Damage(), slotNumber));
    s.c->setAccessibleName(Names::InSlot(Names::Healing(), slotNumber));
    s.dse->setAccessibleName(Names::InSlot(Names::DamageAmount(), slotNumber));
    s.cse->setAccessibleName(Names::InSlot(Names::HealingAmount(), slotNumber));
    // The number labels get a description here, and their current text follows it: magic 1 in slot
    // 2 is heard as "Magy – místo 2: 1".
    s.lives->setAccessibleWhat(Names::InSlot(Names::Lives(), slotNumber));
    s.a->setAccessibleWhat(Names::InSlot(Names::Mark(), slotNumber));
    s.mc->setAccessibleWhat(Names::InSlot(Names::Magic(), slotNumber));
    s.msb->setAccessibleName(Names::InSlot(Names::Magic(), slotNumber));
    s.msb->upButton()->setAccessibleName(Names::InSlot(Names::OneMore(Names::Magic()), slotNumber));
    s.msb->downButton()->setAccessibleName(
        Names::InSlot(Names::OneLess(Names::Magic()), slotNumber));

    // The slot box itself starts enabled; everything that takes input in it
    // starts disabled.
    showSlot(index);
    // Has to follow showSlot, which sets the slot box along with its contents. Enabling the box
    // does not enable children that were disabled one by one, so the inputs stay off.
    s.g->setEnabled(true);
}

void CombatPanel::connectSlot(int index) {
    const SlotControls& s = m_controls[index];
    // The handler is captured by value because the lambda is kept by the connection and runs long
    // after wire has returned.
    auto wire = [this](auto* sender, auto signal, Handler handler) {
        connectGuarded(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    wire(N[index], &CheckBox::clickEvent, NClicks[index]);
    wire(s.d, &QPushButton::clicked, dClicks[index]);
    wire(s.c, &QPushButton::clicked, cClicks[index]);
    wire(s.msb, &SpinButton::upClicked, msbUpClicks[index]);
    wire(s.msb, &SpinButton::downClicked, msbDownClicks[index]);
}

// Enables the check boxes but arms nothing; a slot is armed when its box is checked. For "Orc" the
// captions run from "Orc  1" to "Orc  4".
void CombatPanel::PrepareSlots(const QString& name) {
    GB->setTitle(name);
    for (int i = 0; i < 4; ++i) {
        N[i]->setEnabled(true);
        N[i]->setText(name + QStringLiteral("  ") + QString::number(i + 1));
    }
}

void CombatPanel::ResetSlots() {
    for (int i = 0; i < 4; ++i) {
        // The slot is reset before showSlot reads it, so the controls show the state after the
        // reset.
        ResetSlot(m_slots[i]);
        m_controls[i].dse->setValue(0);
        m_controls[i].cse->setValue(0);
        showSlot(i);
        // Unchecking a checked box runs its click handler, which disarms the
        // slot once more; an unchecked box stays silent.
        N[i]->setChecked(false);
    }
}

void CombatPanel::NClick(int index) {
    CombatSlot& slot = m_slots[index];
    // Runs on each way out, the early return and an exception from a failed conversion or from
    // ArmSlot included, so the controls match the slot afterwards.
    ScopeExit refresh([this, index] { showSlot(index); });
    if (!N[index]->isChecked()) {
        DisarmSlot(slot);
        return;
    }
    // Lines past the end of the card read as empty, which the vitality scan
    // refuses.
    const QStringList card = m_window.list->lines();
    const Bytes vitality =
        FromUiOrThrow(card.value(static_cast<int>(Index(CreatureLine::Vitality))));
    const Bytes resilience =
        FromUiOrThrow(card.value(static_cast<int>(Index(CreatureLine::Resilience))));
    // Both texts are converted before this call, so a conversion that throws leaves the slot as it
    // was.
    ArmSlot(slot, vitality, resilience, m_random);
}

void CombatPanel::dClick(int index) {
    const SlotControls& s = m_controls[index];
    // The amount is taken first, since moving the focus can clamp the field; the slot is then
    // changed by the clamped value.
    const int amount = takeAmount(s.d, s.dse);
    ScopeExit refresh([this, index] { showSlot(index); });
    DamageSlot(m_slots[index], amount);
}

void CombatPanel::cClick(int index) {
    const SlotControls& s = m_controls[index];
    const int amount = takeAmount(s.c, s.cse);
    HealOutcome outcome;
    {
        // The inner block ends the refresh before the message is shown, so the user reads the
        // message over up-to-date numbers. Without it the refresh would wait until ShowMessage
        // returned.
        ScopeExit refresh([this, index] { showSlot(index); });
        outcome = HealSlot(m_slots[index], amount);
    }
    if (outcome == HealOutcome::Dead)
        ShowMessage(Messages::DeadStayDead());
}

void CombatPanel::msbUpClick(int index) {
    ScopeExit refresh([this, index] { showSlot(index); });
    MagicUp(m_slots[index]);
}

void CombatPanel::msbDownClick(int index) {
    ScopeExit refresh([this, index] { showSlot(index); });
    MagicDown(m_slots[index]);
}

int CombatPanel::takeAmount(QPushButton* button, SpinEdit* amount) {
    // A mouse click has given the button the focus already; a click by
    // keyboard or by code has not. Leaving the amount field clamps it.
    if (!button->hasFocus())
        button->setFocus(Qt::MouseFocusReason);
    // Without an active window no focus moves; clamp as leaving would.
    const int value = amount->value();
    // The value is handed back unchanged; setValue does the clamping, and so the last line reads
    // the field again instead of returning value.
    if (value < amount->minValue() || value > amount->maxValue())
        amount->setValue(value);
    return amount->value();
}

// Copies the slot's state to its controls and not the other way round, so a method that changes a
// slot calls this afterwards.
void CombatPanel::showSlot(int index) {
    const CombatSlot& slot = m_slots[index];
    const SlotControls& s = m_controls[index];
    s.lives->setText(ToUi(slot.lives));
    s.a->setText(ToUi(slot.mark));
    s.mc->setText(ToUi(slot.magic));
    // The mark label is not in this list because MarkLabel paints as enabled anyway. The slot box
    // is in it, and a disabled box disables its children too.
    QWidget* const together[] = {s.z, s.lives, s.g, s.d, s.c, s.dse, s.cse, s.m, s.mc, s.msb};
    for (QWidget* w : together)
        w->setEnabled(slot.enabled);
}

} // namespace velmar
