// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The splash window (layout sf), shown once at start-up in front of the main
// window.
//
// Design map, in a frameless white client area of 443 x 312, centred:
//   fp      56,-32 297x337   the emblem from its top left at its own size,
//                            so the window cuts off its top 32 rows and the
//                            area its right 3 columns and bottom 23 rows
//   Label1  184,16           "Velmar", Bard bold 32, black on opaque white
//   Label2  16,272           the author credit with the version, Bard bold 13
//   Timer1                   3000 ms, running from the creation
// The first of the timer's tick (Timer1Timer), a left click anywhere on it
// (FormClick) or a key while it has the focus (FormKeyDown) hides it for
// good: later ticks and clicks do nothing, nothing shows it again, and it
// never ends the program. It does not stay on top of the main window:
//   splash.Timer1->setInterval(10);   // the next tick hides it
//   splash.isHidden() == true after that tick

#include "ui/controls/Form.h"

class QTimer;

namespace velmar {

class Image;
class Label;

class Tsf : public Form {
    Q_OBJECT

public:
    Tsf();

    // Copies the main window's emblem into fp.
    void FormCreate();
    // Shows the splash, unless it has been closed already.
    void Open();

    void Timer1Timer();
    void FormClick();
    void FormKeyDown();

    Image* fp = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeSplash();

    bool m_closed = false;
};

} // namespace velmar
