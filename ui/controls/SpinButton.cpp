// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/SpinButton.h"

#include "ui/Messages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace velmar {

namespace {

// Two stacked tool buttons with painted triangle icons make up the control, and their signals are
// forwarded as the pair's own. Mouse presses, auto-repeats and the arrow keys all go through the
// halves, so an owner gets the same signals whichever way a step was asked for. The halves cover
// the whole widget until it gains the focus; then they shrink by a pixel per side, which bares the
// edge where paintEvent draws the focus ring.
constexpr int GlyphWidth = 9;
constexpr int GlyphHeight = 6;

QPixmap Glyph(bool up, const QColor& colour) {
    QPixmap glyph(GlyphWidth, GlyphHeight);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing, false);
    // With a pen, drawRect would also stroke an outline and make each row a pixel wider and
    // taller.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A 7-pixel base narrowing to a point over 4 rows, centred in the glyph.
    for (int row = 0; row < 4; ++row) {
        // Pointing up, row 0 gives half 0, one pixel at x 4, and row 3 gives half 3, x 1 to 7.
        // Pointing down runs the same rows in reverse.
        const int half = up ? row : 3 - row;
        p.drawRect(4 - half, 1 + row, 2 * half + 1, 1);
    }
    return glyph;
}

QIcon Arrow(bool up) {
    QIcon icon(Glyph(up, Qt::black));
    // Greyed, so that an idle pair does not look clickable.
    icon.addPixmap(Glyph(up, QColor(0x80, 0x80, 0x80)), QIcon::Disabled);
    return icon;
}

QToolButton* MakeHalf(QWidget* parent, bool up) {
    auto* b = new QToolButton(parent);
    b->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIcon(Arrow(up));
    b->setIconSize(QSize(GlyphWidth, GlyphHeight));
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(SpinButton::RepeatDelay);
    b->setAutoRepeatInterval(SpinButton::RepeatInterval);
    return b;
}

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(MakeHalf(this, true)), m_down(MakeHalf(this, false)) {
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::downClicked);
    connect(m_up, &QToolButton::pressed, this, &SpinButton::pressed);
    connect(m_down, &QToolButton::pressed, this, &SpinButton::pressed);
}

void SpinButton::setAccessibleNames(const QString& what) {
    setAccessibleName(what);
    m_up->setAccessibleName(Names::OneMore(what));
    m_down->setAccessibleName(Names::OneLess(what));
}

void SpinButton::placeHalves() {
    // While focused, a one-pixel ring around the halves shows the focus.
    const QRect inner = hasFocus() ? rect().adjusted(1, 1, -1, -1) : rect();
    // The upper half gets the odd pixel: a height of 33 splits into 17 and 16, or 16 and 15 inside
    // the focus ring.
    const int upHeight = (inner.height() + 1) / 2;
    m_up->setGeometry(inner.x(), inner.y(), inner.width(), upHeight);
    m_down->setGeometry(inner.x(), inner.y() + upHeight, inner.width(), inner.height() - upHeight);
}

void SpinButton::resizeEvent(QResizeEvent* event) {
    placeHalves();
    QWidget::resizeEvent(event);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    // Arrow keys may carry the keypad modifier, which must not count as a real one. With Shift,
    // Ctrl or Alt the key goes to the base class.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && mods == Qt::NoModifier) {
        (event->key() == Qt::Key_Up ? m_up : m_down)->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    // The focus has already changed when this event arrives, so hasFocus() gives the new state.
    placeHalves();
    update();
    QWidget::focusInEvent(event);
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
    placeHalves();
    update();
    QWidget::focusOutEvent(event);
}

void SpinButton::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    // A one-pixel pen paints one pixel past the rectangle's width and height, so the reduced size
    // keeps the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace velmar
