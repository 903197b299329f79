// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The read-only multi-line box that shows a card: one line to a row, lines
// never wrapped, a horizontal scroll bar and no vertical one. With a row
// pitch set, every row is exactly that many pixels high, so captions beside
// the box can stand level with its rows.
//
// A row shows at most the first DisplayLineLimit characters of a longer
// line, followed by "…"; lines() gives back exactly what was appended, one
// entry per appendLine,
// even for a text that holds a line break of its own:
//   memo.clearLines();  memo.appendLine("Orc");  memo.appendLine("");
//   memo.lines() == QStringList{"Orc", ""}

#include <QStringList>
#include <QTextEdit>

namespace velmar {

class Memo : public QTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent);

    void clearLines();
    void appendLine(const QString& line);
    QStringList lines() const { return m_lines; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }

    // 0 keeps the font's own line spacing.
    void setRowPitch(int pixels);
    int rowPitch() const { return m_pitch; }

private:
    QStringList m_lines;
    int m_pitch = 0;
};

} // namespace velmar
