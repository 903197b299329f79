// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Tsf.h"

#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/TDR.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/MessageSink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

namespace velmar {

namespace {

// Shows a borderless splash window until a left click, a key press or a three-second timer closes
// it. The mouse and key events and the timer all end in closeSplash, which hides the window and
// sets m_closed. Open checks that flag, so a splash once closed is not shown again.
bool IsClick(const QMouseEvent* event, const QWidget* widget) {
    // The position is relative to the widget, so a press released outside does not count. With a
    // width of 443, x runs from 0 to 442.
    return event->button() == Qt::LeftButton &&
           widget->rect().contains(event->position().toPoint());
}

} // namespace

Tsf::Tsf() : Form(nullptr, Frame::Borderless) {
    setObjectName("sf");
    setWindowTitle("Velmar");
    setFont(WindowFont(11));
    setClientSize(443, 312);
    // Lets the window itself hold the keyboard focus, so that key presses reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = LightPalette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    fp = new Image(this, Image::Mode::TopLeft);
    fp->setObjectName("fp");
    fp->setGeometry(56, -32, 297, 337);
    fp->setAccessibleName(Names::Emblem());

    // Created after fp, which it overlaps, so Qt stacks it above the picture.
    Label1 = new Label(this, "Velmar", 184, 16, 80, 41);
    Label1->setObjectName("Label1");
    Label1->setFont(BardFont(32));
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);
    Label1->setBackgroundColor(Qt::white);

    Label2 = new Label(this, Messages::SplashCredit(), 16, 272, 394, 17);
    Label2->setObjectName("Label2");
    Label2->setFont(BardFont(13));
    Label2->setBackgroundColor(Qt::white);

    // The picture and the labels let their clicks through to the window.
    for (QWidget* child :
         {static_cast<QWidget*>(fp), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(3000);
    connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The time runs from construction, not from Open.
    Timer1->start();
}

void Tsf::FormCreate() {
    if (TDR* main = Forms().DR)
        fp->setPicture(main->emblem());
}

void Tsf::Open() {
    // The timer may have fired before this call; the splash then stays hidden.
    if (!m_closed)
        show();
}

void Tsf::Timer1Timer() {
    closeSplash();
}

void Tsf::FormClick() {
    closeSplash();
}

void Tsf::FormKeyDown() {
    closeSplash();
}

void Tsf::closeSplash() {
    m_closed = true;
    // A QTimer repeats by default, so it is stopped here whichever event closes the splash.
    Timer1->stop();
    hide();
}

void Tsf::mouseReleaseEvent(QMouseEvent* event) {
    if (IsClick(event, this)) {
        Guard([this] { FormClick(); });
        return;
    }
    Form::mouseReleaseEvent(event);
}

void Tsf::keyPressEvent(QKeyEvent* event) {
    // Every key closes the splash, Escape included.
    event->accept();
    Guard([this] { FormKeyDown(); });
}

} // namespace velmar
