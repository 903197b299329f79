// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The dice roller in the upper right corner of the main window: the group box
// R "Kostka" and the radio group druh lying over its left part.
//
// The rules live in DiceRoller; this class only shows the roller's
// state and passes the user's actions on. Every handler first copies the
// bound texts as they stand in Od and po into the roller (a changed upper
// text runs the roller's upperChanged), makes its one call, and then copies the
// roller back: the captions of x and k, the text and maximum of Od, the text
// of po and the result in vysl. A control is written only when its text
// differs, so a field being typed keeps its cursor, and the change of po
// that this copy causes is not passed on again.
//
// The count label x grows to the left from its right edge (x = 69 in Panel1).
// "Házej" is the main window's default button: Enter in a bound that is being
// typed rolls with the text as typed, before leaving the field would clamp
// it. A roll whose lower bound exceeds the upper bound draws nothing, keeps
// the result and shows the roller's message:
//   druh "6" selected, two clicks on the up arrow   // x "3", k "k6", 3..18
//   po typed "3"                                    // Od's maximum is 3
//   one more click on the up arrow                  // x "4", Od "3", po "24"
//   Od typed "0", Enter                             // vysl "0"

#include "dice/DiceRoller.h"

#include <QColor>
#include <QObject>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmar {

class Label;
class RadioGroup;
class SpinButton;
class SpinEdit;
class TDR;
class RandomSource;

class DicePanel : public QObject {
    Q_OBJECT

public:
    // The background of vysl: the colour of an active window border.
    static inline const QColor ActiveBorderColour{0xD4, 0xD0, 0xC8};

    DicePanel(TDR& window, QWidget* client, RandomSource& random);
    ~DicePanel() override;

    // The user selected another die size.
    void druhClick();
    // The count arrows of SpinButton1.
    void up();
    void down();
    // The text of po changed, by typing or by code.
    void poChange();
    // "Házej": one draw from the range into vysl.
    void Button1Click();

    const DiceRoller& roller() const { return m_roller; }
    // Replaces the roller's whole state and shows it, die selection included;
    // no handler runs. For starting far from the start state, such as at the
    // top count, which takes a million clicks to reach.
    void setRoller(const DiceRoller& roller);

    QGroupBox* R = nullptr;
    RadioGroup* druh = nullptr;
    QGroupBox* kolik = nullptr;
    QFrame* Panel1 = nullptr;
    SpinButton* SpinButton1 = nullptr;
    Label* x = nullptr;
    Label* k = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;
    SpinEdit* Od = nullptr;
    SpinEdit* po = nullptr;
    QLineEdit* vysl = nullptr;
    QPushButton* Button1 = nullptr;

private:
    // Copies the bound texts of Od and po into the roller.
    void takeBounds();
    // Copies the roller's state to the controls.
    void showRoller();

    RandomSource& m_random;
    DiceRoller m_roller;
    bool m_showing = false;
};

} // namespace velmar
