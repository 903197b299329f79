// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The about box 'O programu "Velmar"' (layout AboutBox), shown by the main
// window's "Program".
//
// Design map, in a dialog frame with a close button only, client area
// 298 x 187, centred (left, top, width x height):
//   Panel1       8,8 281x137   lowered bevel, holding:
//     PI           8,8 65x73   the emblem scaled to fill the area
//     ProductName  88,16       "Product Name: Velmar"
//     Version      88,40       "Version: 1.1"
//     Copyright    8,96        the author credit with a year
//   OKButton     118,154 65x26 "OK", the default button, focused when shown
// The one instance is modeless and hidden at start. Open() shows it, or
// just raises it while it is shown; "OK" (OKButtonClick), the close button
// and Alt+F4 hide it; Escape does nothing:
//   about.Open(); about.Open();   // still the one box, shown
//   about.OKButton->click();      // hidden

#include "ui/controls/Form.h"

class QFrame;
class QPushButton;

namespace velmar {

class Image;
class Label;

class TAboutBox : public Form {
    Q_OBJECT

public:
    TAboutBox();

    // Copies the main window's emblem into PI.
    void FormCreate();
    void Open();

    void OKButtonClick();

    QFrame* Panel1 = nullptr;
    Image* PI = nullptr;
    Label* ProductName = nullptr;
    Label* Version = nullptr;
    Label* Copyright = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace velmar
