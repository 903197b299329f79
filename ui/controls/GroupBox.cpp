// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/GroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>

namespace velmar {

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect GroupBox::captionRect() const {
    if (title().isEmpty())
        return {};
    const QFontMetrics fm(font());
    return {CaptionLeft, 0, fm.horizontalAdvance(title()) + 2 * CaptionPadding, fm.height()};
}

int GroupBox::frameTop() const {
    return QFontMetrics(font()).height() / 2;
}

bool GroupBox::event(QEvent* event) {
    // QGroupBox makes an accelerator of an "&" in its title; the caption is
    // a creature's name and must not grab a key.
    if (event->type() == QEvent::Shortcut) {
        releaseShortcut(static_cast<QShortcutEvent*>(event)->shortcutId());
        return true;
    }
    return QGroupBox::event(event);
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // An etched line: a dark one with a light one just inside it.
    const QRect frame = rect().adjusted(0, frameTop(), -1, -1);
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, 0, 0));

    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    p.fillRect(caption, pal.brush(backgroundRole()));
    p.setFont(font());
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption.adjusted(CaptionPadding, 0, 0, 0),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

} // namespace velmar
