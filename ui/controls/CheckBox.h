// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A check box whose clickEvent() fires whenever its checked state changes,
// by the user or by code, and never when it is set to the state it has:
//   box.setChecked(true);   // clickEvent()
//   box.setChecked(true);   // nothing
//
// Its caption is plain text: an "&" shows as itself and makes no
// accelerator. A caption "NAME  N" (a name, two spaces, a digit) too wide
// for the box shows the name shortened with "…" and always the two spaces
// and the digit; text(), the tooltip and the accessible name keep the whole
// caption:
//   box.setText("Převelice dlouhé jméno  3");   // shows "Převelice dl…  3"

#include <QCheckBox>

namespace velmar {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent, const QString& text = QString());

    void setText(const QString& text);
    // The caption as it is drawn.
    QString shownText() const;
    // The width the caption may take.
    int captionRoom() const;

signals:
    void clickEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmar
