// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An integer field with a minimum, a maximum and up/down arrows at its right.
//
// The number rules are those of SpinValue: reading never clamps and
// a text that is not a number reads as the minimum; setting a value clamps
// unless the minimum equals the maximum; changing a bound never touches the
// text; losing the focus to another control rewrites an out-of-range number
// clamped and keeps a non-number as typed. Typing accepts digits, "+", "-",
// the locale's decimal separator and control keys; any other key beeps and
// is dropped. Enter is left to the window's default button. A paste is not
// filtered beyond what a bestiary line can hold (no CR, LF, NUL or character
// outside code page 1250). Up, Down and the arrows step by 1 through the
// clamping set. changed() fires whenever the text really changes, by the
// user or by code:
//   SpinEdit e(parent, 1, 4, 1);  e.setText("5");  e.value() == 5;
//   // focus moves on: e.text() == "4"
//   e.setValue(9);  e.text() == "4";  e.setMaxValue(2);  e.text() == "4"

#include "core/SpinValue.h"

#include <QWidget>

class QLineEdit;

namespace velmar {

class SpinButton;

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int ArrowWidth = 15;

    SpinEdit(QWidget* parent, int minValue, int maxValue, int value);

    int value() const { return m_value.value(); }
    void setValue(int value);
    // value() + delta through the clamping set.
    void stepBy(int delta);

    int minValue() const { return m_value.minValue(); }
    int maxValue() const { return m_value.maxValue(); }
    void setMinValue(int value) { m_value.setMinValue(value); }
    void setMaxValue(int value) { m_value.setMaxValue(value); }

    QString text() const;
    void setText(const QString& text);

    // Names the field (its line edit, which takes the focus) and its arrows
    // ("… o jednu více", "… o jednu méně") for a screen reader.
    void setAccessibleName(const QString& name);

    QLineEdit* edit() const { return m_edit; }
    SpinButton* arrows() const { return m_arrows; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool filterKey(QKeyEvent* event);
    void showValueText();
    void onTextChanged(const QString& text);

    SpinValue m_value;
    QLineEdit* m_edit;
    SpinButton* m_arrows;
};

} // namespace velmar
