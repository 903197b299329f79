// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/LineEdit.h"

#include "ui/controls/Codec.h"

#include <limits>

namespace velmar {

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit stops at 32767 characters by default and would cut longer texts.
    setMaxLength(std::numeric_limits<int>::max());
    InstallCp1250Filter(this);
    // textEdited is sent for the user's edits but not for setText, so m_cut.set is not followed by
    // a second update through edited.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& shown) { m_cut.edited(shown); });
}

QString LineEdit::text() const {
    return m_cut.whole(QLineEdit::text());
}

void LineEdit::setText(const QString& text) {
    QLineEdit::setText(m_cut.set(text));
}

void LineEdit::clear() {
    setText(QString());
}

} // namespace velmar
