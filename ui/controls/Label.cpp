// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Label.h"

#include "ui/controls/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>

namespace velmar {

Label::Label(QWidget* parent, int left, int top, int width, int height, Anchor anchor)
    : Label(parent, QString(), left, top, width, height, anchor) {}

// The width given here lasts only as m_right: left 104 and width 13 fix the right edge at 117. The
// fitToText call at the end replaces the width and height with the text's own, so for a
// left-anchored label the design width has no lasting effect.
Label::Label(QWidget* parent, const QString& text, int left, int top, int width, int height,
             Anchor anchor)
    : QLabel(parent), m_anchor(anchor), m_left(left), m_right(left + width), m_top(top) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);

    // Some styles draw disabled text in the normal colour; make the greyed
    // look explicit.
    QPalette pal = palette();
    const QColor normal = pal.color(QPalette::Active, QPalette::WindowText);
    if (pal.color(QPalette::Disabled, QPalette::WindowText) == normal)
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    setPalette(pal);

    setGeometry(left, top, width, height);
    QLabel::setText(text);
    fitToText();
}

void Label::setText(const QString& text) {
    QLabel::setText(text);
    fitToText();
    nameForScreenReader();
}

void Label::setAccessibleWhat(const QString& what) {
    m_what = what;
    nameForScreenReader();
}

// With m_what "Lives" and text "120" the name becomes "Lives: 120"; an empty text leaves "Lives"
// alone. Until m_what is set, the accessible name is not touched.
void Label::nameForScreenReader() {
    if (!m_what.isEmpty())
        setAccessibleName(text().isEmpty() ? m_what : m_what + QStringLiteral(": ") + text());
}

void Label::setBackgroundColor(const QColor& color) {
    if (!color.isValid()) {
        setAutoFillBackground(false);
        return;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

// Only the left edge depends on the anchor: with m_right at 117, a text 21 pixels wide starts at
// 96. An empty text gives width 0 but keeps the font's height.
void Label::fitToText() {
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text());
    const int h = fm.height();
    const int left = m_anchor == Anchor::Right ? m_right - w : m_left;
    setGeometry(left, m_top, w, h);
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

Label* AddCaption(QWidget* parent, const char* name, const QString& text, int left, int top) {
    // The 0 and 17 are starting values that fitToText replaces in the constructor; setFont then
    // reaches changeEvent, which measures the text again in the Bard face.
    auto* label = new Label(parent, text, left, top, 0, 17);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(BardFont(13));
    return label;
}

} // namespace velmar
