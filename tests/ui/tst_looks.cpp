// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the six windows look on the fonts the program ships: every caption
// and every value at the ends of its range fits its control and keeps clear
// of its neighbours. Runs at 96 dpi and a scale factor of 1.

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
#include "ui/Tsf.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/SpinButton.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtTest/QtTest>

#include <climits>
#include <memory>

using namespace velmar;

namespace {

// The program started on a file of one creature.
struct Program : test::Program {
    // The creature's file is written before start(), so it is already on disk when the program
    // comes up. The tests build a Program as a local, which ties the windows reached through
    // Forms() to that one test function.
    Program() {
        WriteBestiary("orci.bst",
                      test::RecordBuilder("Orc").vitality("3+1").resilience("8").strings());
        start();
    }
};

// The families the stand-ins must resolve to; a missing one would fall back
// silently and every measurement below would be of another font.
QString ResolvedFamily(const QFont& font) {
    // Qt names a family that two foundries provide "Family [foundry]".
    return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
}

// The width the text takes, an "&" counted as itself.
int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// The room for text inside a line edit: its frame, text margins and the two
// pixels Qt keeps free on either side.
int EditRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // Without a frame the width is 0, so the style takes nothing off for a border and the whole
    // rectangle counts as contents.
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // With contents 60 px wide and text margins of 1 px on both sides, 60 - 1 - 1 - 4 leaves 54 px
    // for text.
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// Asks the style for the rectangle it would draw the caption in, so that the space of a check or
// radio indicator, or the bevel of a push button, is not counted as room for text.
int ButtonRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    // The kind of button decides which rectangle the style is asked for. A default push button
    // also passes its default flag, because a style may keep extra space for the default frame and
    // leave less for the caption.
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<const QPushButton*>(button); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return button->style()->subElementRect(element, &option, button).width();
}

// One text-bearing control as the walk found it.
struct Item {
    QWidget* widget;
    QString text;
    // Compared with room to get the spare pixels. The branches for editable controls add one pixel
    // to the text's advance, so a value that fills its edit exactly counts as too wide.
    int need;  // pixels the text takes
    int room;  // pixels it may take
    // In the parent's coordinates, so two boxes can be compared only when their widgets share a
    // parent. For a group box this is the caption alone, not the frame.
    QRect box; // what it covers in its parent
};

// Builds a readable path for fault messages by walking up to the window and putting named parents
// in front. Unnamed parents and those called "client" are left out. A control x inside g in window
// W gives "W:g/x".
QString NameOf(const QWidget* w) {
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && p->objectName() != QLatin1String("client"))
            name = p->objectName() + "/" + name;
    return w->window()->objectName() + ":" + name;
}

// Looks at the ancestors only, so a spin edit or combo box is not inner to itself and still gets
// measured, while its parts at any depth are passed over.
bool IsInner(const QWidget* w) {
    // The line edit of a spin edit or a combo box is measured with its owner.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const SpinEdit*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// Turns a widget into an Item by the first cast that matches, or returns nullopt when there is no
// text to measure. The order counts: CheckBox is tried before the general button branch, so that
// its shortened caption and its own room are used instead of text() and the style's rectangle.
std::optional<Item> Measure(QWidget* w) {
    // A widget without an object name is skipped, so a new control takes part in these checks only
    // once it has a name.
    if (IsInner(w) || w->objectName().isEmpty())
        return std::nullopt;
    if (auto* label = qobject_cast<Label*>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // A label may use its full width, with no frame or indicator to take off.
        return Item{w, label->text(), TextWidth(label->font(), label->text()), label->width(),
                    label->geometry()};
    }
    if (auto* box = qobject_cast<CheckBox*>(w))
        return Item{w, box->shownText(), TextWidth(box->font(), box->shownText()),
                    box->captionRoom(), box->geometry()};
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        return Item{w, button->text(), TextWidth(button->font(), button->text()),
                    ButtonRoom(button), button->geometry()};
    }
    if (auto* spin = qobject_cast<SpinEdit*>(w))
        return Item{w, spin->text(), TextWidth(spin->edit()->font(), spin->text()) + 1,
                    EditRoom(spin->edit()), spin->geometry()};
    // Only an editable combo box has a line edit. For any other kind lineEdit() is null, and the
    // control is left out before EditRoom would use it.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QString text = combo->currentText();
        if (text.isEmpty() || !combo->lineEdit())
            return std::nullopt;
        return Item{w, text, TextWidth(combo->font(), text) + 1, EditRoom(combo->lineEdit()),
                    combo->geometry()};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text().isEmpty())
            return std::nullopt;
        return Item{w, edit->text(), TextWidth(edit->font(), edit->text()) + 1, EditRoom(edit),
                    edit->geometry()};
    }
    // The caption's rectangle is moved into the parent's coordinates and stands for the whole
    // group. With the full frame as its box, a group would seem to overlap whatever is laid over
    // its area by a sibling.
    if (auto* group = qobject_cast<GroupBox*>(w)) {
        if (group->title().isEmpty())
            return std::nullopt;
        const QRect caption = group->captionRect();
        return Item{w, group->title(), caption.width(), group->width() - GroupBox::CaptionLeft - 4,
                    caption.translated(group->pos())};
    }
    return std::nullopt;
}

// Two controls stand side by side when their rows overlap by more than half
// the lower one.
bool SameRow(const QRect& a, const QRect& b) {
    // bottom() is the last row inside a QRect, so the + 1 turns the difference into a count of
    // rows. Rows 10..29 and 24..43 share 29 - 24 + 1 = 6. Rectangles that lie apart give zero or
    // less.
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    // Doubling avoids a division that would round. Six shared rows between two controls 20 high
    // give 12 > 20, so they are not on one row; eleven shared rows give 22 > 20, and they are.
    return overlap * 2 > std::min(a.height(), b.height());
}

// What Walk collects. Only faults decide whether the test fails; the tightest fit is printed for
// information when there are none.
struct Report {
    QStringList faults;
    // Starts at the largest int so that the first measured margin replaces it.
    int tightest = INT_MAX;
    QString tightestName;
};

// Works in passes over one list. It first measures the controls and checks them against their own
// room and their parent, then adds the arrow pairs, then compares siblings for overlap, and at
// last finds the gaps beside labels. The later passes rely on the list being complete.
void Walk(QWidget* window, Report& report) {
    QList<Item> items;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo tells whether the control would show if the window were shown, so the
        // windows that are not open can be measured as well. Controls hidden on purpose are left
        // out.
        if (!w->isVisibleTo(window))
            continue;
        const auto item = Measure(w);
        if (!item)
            continue;
        items.append(*item);
        // Zero spare still fits. A need of 52 in a room of 50 gives -2 and is reported as 2 px
        // short.
        const int spare = item->room - item->need;
        if (spare < 0)
            report.faults.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4 (%5 px short)")
                                     .arg(NameOf(w), item->text)
                                     .arg(item->need)
                                     .arg(item->room)
                                     .arg(-spare));
        else if (spare < report.tightest && !qobject_cast<Label*>(w) &&
                 !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w)) {
            report.tightest = spare;
            report.tightestName = NameOf(w) + " \"" + item->text + "\"";
        }
        // Only the horizontal span is checked here. right() is the last column inside the
        // rectangle, so a control flush with its parent's edge passes.
        const QRect inside = w->parentWidget()->rect();
        if (item->box.left() < inside.left() || item->box.right() > inside.right())
            report.faults.append(
                QStringLiteral("%1 \"%2\" spans x %3..%4 outside its parent's %5..%6")
                    .arg(NameOf(w), item->text)
                    .arg(item->box.left())
                    .arg(item->box.right())
                    .arg(inside.left())
                    .arg(inside.right()));
    }
    // Arrow pairs carry no text but must not be covered by one.
    for (SpinButton* arrows : window->findChildren<SpinButton*>())
        if (!IsInner(arrows) && arrows->isVisibleTo(window))
            items.append(Item{arrows, QStringLiteral("(arrows)"), 0, 0, arrows->geometry()});
    // Starting j after i looks at each pair once and never compares a control with itself.
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            // Boxes are relative to their parents, so positions under different parents say
            // nothing about each other.
            if (a.widget->parentWidget() != b.widget->parentWidget())
                continue;
            // Boxes that merely touch do not intersect. A slight overlap between a control and one
            // on the next row is let through by SameRow; only neighbours on the same row count.
            if (!SameRow(a.box, b.box) || !a.box.intersects(b.box))
                continue;
            const QRect common = a.box.intersected(b.box);
            report.faults.append(QStringLiteral("%1 \"%2\" and %3 \"%4\" overlap by %5 px")
                                     .arg(NameOf(a.widget), a.text, NameOf(b.widget), b.text)
                                     .arg(common.width()));
        }
    // A label's margin is the gap to its nearest neighbour on the side it
    // grows to.
    for (const Item& a : items) {
        auto* label = qobject_cast<Label*>(a.widget);
        if (!label)
            continue;
        // A label anchored on the left grows to the right when its text gets longer, and any other
        // anchor is treated as growing to the left.
        const bool right = label->anchor() == Label::Anchor::Left;
        // Until a neighbour is found, the gap runs to the parent's edge. In a parent 200 wide, a
        // label ending at column 179 has 200 - 1 - 179 = 20 free columns.
        int gap = right ? label->parentWidget()->width() - 1 - a.box.right() : a.box.left();
        for (const Item& b : items)
            if (b.widget != a.widget && b.widget->parentWidget() == a.widget->parentWidget() &&
                SameRow(a.box, b.box)) {
                // Only neighbours wholly beyond the label count. If the next one starts at column
                // 185, then 185 - 179 - 1 = 5 free columns lie between, and 5 replaces the 20 to
                // the edge.
                if (right && b.box.left() > a.box.right())
                    gap = std::min(gap, b.box.left() - a.box.right() - 1);
                if (!right && b.box.right() < a.box.left())
                    gap = std::min(gap, a.box.left() - b.box.right() - 1);
            }
        if (gap < report.tightest) {
            report.tightest = gap;
            report.tightestName = NameOf(a.widget) + " \"" + a.text + "\"";
        }
    }
}

// Every control at the widest value it can hold.
void FillWidest() {
    // Needs a running Program, since it goes through the pointers in Forms(). The texts are set
    // straight into the controls, without playing a fight or a roll that would reach them.
    TDR* dr = Forms().DR;
    CombatPanel& combat = dr->combat();
    combat.PrepareSlots(QString::fromUtf8("Skřet"));
    for (int i = 0; i < 4; ++i) {
        const CombatPanel::SlotControls& s = combat.controls(i);
        s.lives->setText(QStringLiteral("80007"));
        // Slots 0 and 2 show one sign and slots 1 and 3 the other, so the widths of both are
        // measured in one walk.
        s.a->setText(QString::fromUtf8(i % 2 ? "†" : "§"));
        s.mc->setText(QStringLiteral("9999"));
        s.dse->setText(QStringLiteral("1000"));
        s.cse->setText(QStringLiteral("1000"));
    }
    DicePanel& dice = dr->dice();
    // The bounds first: a change of po shows the roller's count again.
    dice.Od->setText(QStringLiteral("1000000"));
    dice.po->setText(QStringLiteral("1000000"));
    dice.x->setText(QStringLiteral("1000001"));
    dice.k->setText(QStringLiteral("k1000"));
    dice.vysl->setText(QStringLiteral("1000000"));
    Tnova* nova = Forms().nova;
    nova->zvts->setText(QStringLiteral("10000"));
    nova->bon->setText(QStringLiteral("-7"));
    nova->od->setText(QStringLiteral("36"));
}

} // namespace

// QtTest runs these slots in the order they are declared, after initTestCase. A slot ending in
// _data supplies the rows for the one of the same name, which then runs once per row.
class LooksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void standInsAreTheChosenFamilies_data();
    void standInsAreTheChosenFamilies();
    void everyCaptionFits_data();
    void everyCaptionFits();
    void slotCaptionsKeepTheirDigit_data();
    void slotCaptionsKeepTheirDigit();
    void defaultButtonsLookDefault();
    void groupFrameRunsAtCaptionMiddle();
    void disabledArrowsAreGreyed();
    void lightWindowsStayLightOnADarkDesktop();
    void messageBoxCentredWithPlainOk_data();
    void messageBoxCentredWithPlainOk();
    void mainWindowInsideTheScreen();
};

// Runs once before the other slots. The substitutes must be installed before a font is measured,
// and if a check here fails QtTest runs none of the tests, so no width is judged at the wrong
// resolution.
void LooksTest::initTestCase() {
    InstallFontSubstitutes();
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QCOMPARE(screen->logicalDotsPerInch(), 96.0);
    QCOMPARE(screen->devicePixelRatio(), 1.0);
}

// QtTest calls this after initTestCase, so the fonts are built with the substitutes in place.
// AnyStretch means that no stretch was set; of these rows only Exocet expects one.
void LooksTest::standInsAreTheChosenFamilies_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stretch");
    QTest::newRow("Bard") << BardFont(13) << "Nimbus Sans Narrow" << int(QFont::AnyStretch);
    QTest::newRow("Exocet") << ExocetFont(15) << "P052" << ExocetStandInStretch;
    QTest::newRow("MS Sans Serif") << WindowFont(11) << "Liberation Sans" << int(QFont::AnyStretch);
    QTest::newRow("application") << QApplication::font() << "Liberation Sans"
                                 << int(QFont::AnyStretch);
}

void LooksTest::standInsAreTheChosenFamilies() {
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, stretch);
    // The family is what the system really resolved, while the stretch below is read from the font
    // as it was requested.
    QCOMPARE(ResolvedFamily(font), family);
    QCOMPARE(font.stretch(), stretch);
}

void LooksTest::everyCaptionFits_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"DR", "sf", "nova", "Filenam", "Smaz", "AboutBox"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void LooksTest::everyCaptionFits() {
    QFETCH(QString, window);
    Program program;
    FillWidest();
    QWidget* root = nullptr;
    // The windows are told apart by object name alone. A name that no window bears leaves root
    // null, and the check after the loop stops the test before the null is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window)
            root = w;
    QVERIFY(root);
    // Every control uses one of the three stand-ins, nothing else.
    const QStringList families = {QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("P052"),
                                  QStringLiteral("Liberation Sans")};
    // The fonts are checked before anything is measured. This covers the controls inside the
    // window, unnamed ones included, though Walk will skip those.
    for (QWidget* w : root->findChildren<QWidget*>())
        QVERIFY2(families.contains(ResolvedFamily(w->font())),
                 qPrintable(NameOf(w) + " uses " + QFontInfo(w->font()).family()));
    Report report;
    Walk(root, report);
    // The faults are logged one by one and then joined into the failure message, so a single run
    // lists them all instead of stopping at the first.
    for (const QString& fault : report.faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(report.faults.isEmpty(), qPrintable(report.faults.join("\n")));
    qInfo("tightest: %s with %d px to spare", qPrintable(report.tightestName), report.tightest);
}

void LooksTest::slotCaptionsKeepTheirDigit_data() {
    QTest::addColumn<QString>("name");
    // True when the caption must appear in full, false when it must be shortened.
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << QString::fromUtf8("Skřet") << true;
    QTest::newRow("sample length") << QString::fromUtf8("Upír – mistr noci") << true;
    QTest::newRow("long") << QString::fromUtf8("Převeliký obrněný drak z Jižních hor") << false;
    QTest::newRow("one long word") << QString(60, QLatin1Char('W')) << false;
    QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry") << true;
}

// The four slots share one name, so the number is what tells them apart. When the caption is too
// wide the name has to give way, while text(), the tooltip and the accessible name keep the full
// caption.
void LooksTest::slotCaptionsKeepTheirDigit() {
    QFETCH(QString, name);
    QFETCH(bool, whole);
    Program program;
    CombatPanel& combat = Forms().DR->combat();
    combat.PrepareSlots(name);
    for (int i = 0; i < 4; ++i) {
        CheckBox* box = combat.N[i];
        // Two spaces and the slot's number, counted from 1, follow the name: "Tom & Jerry  1" for
        // slot 0.
        const QString caption = name + "  " + QString::number(i + 1);
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->toolTip(), caption);
        QCOMPARE(box->accessibleName(), caption);
        const QString shown = box->shownText();
        QVERIFY2(shown.endsWith("  " + QString::number(i + 1)), qPrintable(shown));
        QVERIFY2(TextWidth(box->font(), shown) <= box->captionRoom(),
                 qPrintable(QStringLiteral("%1 shows \"%2\", %3 px in %4")
                                .arg(box->objectName(), shown)
                                .arg(TextWidth(box->font(), shown))
                                .arg(box->captionRoom())));
        // Checks both directions: a name that fits must not be shortened, and a long one must not
        // be shown in full.
        QCOMPARE(shown == caption, whole);
        if (!whole)
            QVERIFY(shown.contains(QString::fromUtf8("…")));
        // No accelerator: Alt with the letter after "&" does nothing.
        QVERIFY(box->shortcut().isEmpty());
    }
    QCOMPARE(combat.GB->title(), name);
}

void LooksTest::defaultButtonsLookDefault() {
    Program program;
    const FormSet& f = Forms();
    for (QPushButton* button :
         {f.DR->dice().Button1, f.nova->OK, f.Filenam->OK, f.Smaz->OK, f.AboutBox->OKButton})
        QVERIFY2(button->isDefault(), qPrintable(NameOf(button)));
    // Only one per window.
    QVERIFY(!f.nova->pouz->isDefault());
    QVERIFY(!f.Filenam->Storno->isDefault());
}

// Whether the image has a pixel of this colour on row y between x0 and x1.
bool RowHas(const QImage& image, int y, int x0, int x1, const QColor& colour) {
    // Both ends are included, and an empty range with x0 beyond x1 finds nothing. The row and
    // columns must lie inside the image.
    for (int x = x0; x <= x1; ++x)
        if (image.pixelColor(x, y).rgb() == colour.rgb())
            return true;
    return false;
}

void LooksTest::groupFrameRunsAtCaptionMiddle() {
    Program program;
    TDR* dr = Forms().DR;
    auto* b = qobject_cast<GroupBox*>(dr->b);
    QVERIFY(b);
    // Whole-number division: a font height of 17 puts the frame at row 8.
    const int middle = QFontMetrics(b->font()).height() / 2;
    QCOMPARE(b->frameTop(), middle);
    // Above the file row at top 24, and drawn there: right of the caption the
    // line is seen, under the caption it is not.
    QVERIFY(b->frameTop() < 24);
    // grab() draws the widget into a pixmap. At a scale factor of 1 its pixels match widget
    // coordinates, so the caption's rectangle can be used on the image as it is.
    const QImage image = b->grab().toImage();
    const QColor line = b->palette().color(QPalette::Dark);
    // The search starts just past the caption and stops short of the right border, whose vertical
    // line would otherwise count as a hit.
    QVERIFY(RowHas(image, middle, b->captionRect().right() + 2, b->width() - 4, line));
    QVERIFY(
        !RowHas(image, middle, b->captionRect().left() + 3, b->captionRect().right() - 3, line));
    // A frame drawn at row 24 would cut through the file row.
    QVERIFY(!RowHas(image, 24, 20, b->width() - 20, line));
}

// Dark means a grey value below 0x30. Fully transparent pixels are passed over, because their
// colour may read as black although nothing is drawn there.
bool HasDarkPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 0x30 && qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

void LooksTest::disabledArrowsAreGreyed() {
    Program program;
    const CombatPanel::SlotControls& s = Forms().DR->combat().controls(0);
    QVERIFY(!s.msb->isEnabled());
    for (QWidget* arrows : {static_cast<QWidget*>(s.msb), static_cast<QWidget*>(s.dse->arrows())})
        QVERIFY2(!HasDarkPixel(arrows->grab().toImage()), qPrintable(NameOf(arrows)));
    // The same arrows must show a dark pixel once enabled. Without this, the checks above would
    // also pass if the arrows drew nothing at all.
    s.msb->setEnabled(true);
    QVERIFY(HasDarkPixel(s.msb->grab().toImage()));
}

void LooksTest::lightWindowsStayLightOnADarkDesktop() {
    const QPalette before = QApplication::palette();
    // The constructor derives the remaining roles from a button and a window colour. The window
    // and text colours are then set outright, since those are the ones compared below.
    QPalette dark(QColor(0xE0, 0xE0, 0xE0), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(dark);
    {
        // Built after the palette change, so the windows meet the dark colours while they are
        // created. The block ends its life before the old palette is put back.
        Program program;
        const Tsf* sf = Forms().sf;
        const TAboutBox* about = Forms().AboutBox;
        QCOMPARE(sf->palette().color(QPalette::Window), QColor(Qt::white));
        const auto* credit = sf->findChild<Label*>("Label2");
        QVERIFY(credit);
        QCOMPARE(credit->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(qGray(about->palette().color(QPalette::Window).rgb()) > 0xC0);
        for (const char* name : {"ProductName", "Version", "Copyright"}) {
            const auto* label = about->findChild<Label*>(name);
            QVERIFY2(label, name);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
    }
    QApplication::setPalette(before);
}

// The long row has 300 letters without a space, which cannot be wrapped between words, so centring
// is also tried on a very wide text.
void LooksTest::messageBoxCentredWithPlainOk_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("message") << false << QStringLiteral("Soubor nelze smazat.");
    QTest::newRow("long error") << true
                                << QString("Cannot open file ") + QString(300, QLatin1Char('x')) +
                                       ".bst.";
}

void LooksTest::messageBoxCentredWithPlainOk() {
    QFETCH(bool, error);
    QFETCH(QString, text);
    // With no sink set, the text goes to a real message box, which is what the timer below looks
    // for.
    SetMessageSink(nullptr);
    bool seen = false;
    // Armed before the box opens, because ShowError and ShowMessage do not return until it is
    // closed. The timer fires inside the box's own event loop. A failed check in the lambda leaves
    // only the lambda, so seen tells the outer function that a box was found.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Velmar"));
        QCOMPARE(box->icon(), error ? QMessageBox::Critical : QMessageBox::NoIcon);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QVERIFY(ok);
        QVERIFY(ok->icon().isNull());
        const QPoint centre = box->frameGeometry().center();
        const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Centres are whole pixels, so halving odd and even sizes may differ by one in either
        // direction. One pixel off in both x and y adds up to 2 and still passes.
        QVERIFY2((centre - screen).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("centre %1,%2 on a screen centred at %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(screen.x())
                                .arg(screen.y())));
        // Closes the box and so lets the call that opened it return.
        ok->click();
    });
    if (error)
        ShowError(text);
    else
        ShowMessage(text);
    QVERIFY(seen);
}

void LooksTest::mainWindowInsideTheScreen() {
    Program program;
    TDR* dr = Forms().DR;
    // The frame's position is read only after the window system has exposed the window, since
    // before that it need not be final.
    QVERIFY(QTest::qWaitForWindowExposed(dr));
    const QRect area = dr->screen()->availableGeometry();
    // The offscreen screen is smaller than the window; its top left stays on it.
    QVERIFY(dr->frameGeometry().top() >= area.top());
    QVERIFY(dr->frameGeometry().left() >= area.left());
}

// Written out because the variables must be set before QApplication is built, which is when Qt
// reads them. initTestCase checks that they took effect. The exit code is qExec's result, which is
// zero only when nothing failed.
int main(int argc, char** argv) {
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    LooksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_looks.moc"
