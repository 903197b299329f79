// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/SpinButton.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int GlyphWidth = 9;
constexpr int GlyphHeight = 6;

QIcon Arrow(bool up) {
    QPixmap glyph(GlyphWidth, GlyphHeight);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // A 7-pixel base narrowing to a point over 4 rows, centred in the glyph.
    for (int row = 0; row < 4; ++row) {
        const int half = up ? row : 3 - row;
        p.drawRect(4 - half, 1 + row, 2 * half + 1, 1);
    }
    p.end();
    QIcon icon(glyph);
    icon.addPixmap(glyph, QIcon::Disabled);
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
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::downClicked);
    connect(m_up, &QToolButton::pressed, this, &SpinButton::pressed);
    connect(m_down, &QToolButton::pressed, this, &SpinButton::pressed);
}

void SpinButton::resizeEvent(QResizeEvent* event) {
    const int upHeight = (height() + 1) / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
    QWidget::resizeEvent(event);
}
