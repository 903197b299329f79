// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A check box whose clickEvent() fires whenever its checked state changes,
// by the user or by code, and never when it is set to the state it has:
//   box.setChecked(true);   // clickEvent()
//   box.setChecked(true);   // nothing

#include <QCheckBox>

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent, const QString& text = QString());

signals:
    void clickEvent();
};
