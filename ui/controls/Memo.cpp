#include "ui/controls/Memo.h"

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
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
    if (m_lines.isEmpty())
        setPlainText(line);
    else
        appendPlainText(line);
    m_lines.append(line);
}
