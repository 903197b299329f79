#pragma once
// The read-only multi-line box that shows a card: one line to a row, lines
// never wrapped, a horizontal scroll bar and no vertical one.
//
// lines() gives back exactly what was appended, one entry per appendLine,
// even for a text that holds a line break of its own:
//   memo.clearLines();  memo.appendLine("Orc");  memo.appendLine("");
//   memo.lines() == QStringList{"Orc", ""}

#include <QPlainTextEdit>
#include <QStringList>

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent);

    void clearLines();
    void appendLine(const QString& line);
    QStringList lines() const { return m_lines; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    QStringList m_lines;
};
