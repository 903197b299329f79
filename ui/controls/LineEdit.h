// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A single-line text field of any length that takes only what the code page
// holds (no CR, LF or NUL). A text longer than DisplayLineLimit characters
// is shown cut as the combo boxes show it (see CutText.h): text() is always
// the whole text and an edit keeps the rest where the last "…" stands.
// Read and set the field through this class: QLineEdit's own text() and
// setText() see only what is shown.

#include "ui/controls/CutText.h"

#include <QLineEdit>

namespace velmar {

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent);

    QString text() const;
    void setText(const QString& text);
    void clear();

private:
    CutText m_cut;
};

} // namespace velmar
