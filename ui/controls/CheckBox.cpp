// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/CheckBox.h"

CheckBox::CheckBox(QWidget* parent, const QString& text) : QCheckBox(text, parent) {
    connect(this, &QAbstractButton::toggled, this, &CheckBox::clickEvent);
}
