// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/CheckBox.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace velmar {

// Keeps the whole caption in the base class and shortens it only at paint time. paintEvent asks
// shownText for the text, which measures the caption against captionRoom, so a change of width or
// font needs no update of the stored caption.
CheckBox::CheckBox(QWidget* parent, const QString& text) : QCheckBox(parent) {
    setText(text);
    connect(this, &QAbstractButton::toggled, this, &CheckBox::clickEvent);
}

// QAbstractButton::setText is not virtual, so a call through a base pointer skips the steps below.
void CheckBox::setText(const QString& text) {
    QCheckBox::setText(text);
    // setText has made an accelerator of an "&"; drop it.
    setShortcut(QKeySequence());
    setToolTip(text);
    setAccessibleName(text);
}

int CheckBox::captionRoom() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
}

QString CheckBox::shownText() const {
    const QString caption = text();
    const QFontMetrics fm(font());
    const int room = captionRoom();
    if (fm.horizontalAdvance(caption) <= room)
        return caption;
    // The first group is greedy, so only the last digit splits off: "A  1  2" gives "A  1" and "
    // 2".
    static const QRegularExpression slotCaption(QStringLiteral("^(.*)(  \\d)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = slotCaption.match(caption);
    if (!m.hasMatch())
        return fm.elidedText(caption, Qt::ElideRight, room);
    const QString suffix = m.captured(2);
    QString name =
        fm.elidedText(m.captured(1), Qt::ElideRight, room - fm.horizontalAdvance(suffix));
    // Elision returns nothing where even the ellipsis does not fit; the mark still stands for the
    // name.
    if (name.isEmpty())
        name = QStringLiteral("…");
    return name + suffix;
}

void CheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style reads "&" as a mnemonic mark; doubled, it shows as itself.
    option.text = shownText().replace(QLatin1Char('&'), QStringLiteral("&&"));
    p.drawControl(QStyle::CE_CheckBox, option);
}

} // namespace velmar
