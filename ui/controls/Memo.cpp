// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Memo.h"

#include "core/TextLimits.h"

#include <QTextBlock>
#include <QTextCursor>

namespace velmar {

namespace {

constexpr auto MaxShownLength = static_cast<qsizetype>(DisplayLineLimit);

} // namespace

Memo::Memo(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
}

void Memo::clearLines() {
    m_lines.clear();
    clear();
}

void Memo::appendLine(const QString& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!m_lines.isEmpty())
        cursor.insertBlock();
    if (m_pitch > 0) {
        QTextBlockFormat format = cursor.blockFormat();
        format.setLineHeight(m_pitch, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(format);
    }
    // A line break inside the text must not add a row of its own. A line of
    // megabytes (a file made elsewhere) would make the text layout take
    // gigabytes, so the row shows its beginning; lines() keeps it whole.
    QString text = line.size() > MaxShownLength ? line.left(MaxShownLength) + QChar(0x2026) : line;
    text.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
    cursor.insertText(text);
    m_lines.append(line);
}

void Memo::setRowPitch(int pixels) {
    m_pitch = pixels;
    const QStringList lines = m_lines;
    clearLines();
    for (const auto& line : lines)
        appendLine(line);
}

} // namespace velmar
