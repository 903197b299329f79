// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Form.h"

#include "ui/Messages.h"
#include "ui/controls/DefaultButton.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/Label.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace velmar {

namespace {

// CustomizeWindowHint turns off the default title bar set, so a window asks only for the parts
// listed beside it; that is how Sizeable goes without a maximize button.
Qt::WindowFlags FlagsFor(Form::Frame frame) {
    switch (frame) {
    case Form::Frame::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    case Form::Frame::Borderless:
        return Qt::Window | Qt::FramelessWindowHint;
    case Form::Frame::Sizeable:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    }
    return Qt::Window;
}

} // namespace

Form::Form(QWidget* parent, Frame frame)
    : QWidget(parent, FlagsFor(frame)), m_frame(frame), m_default(new DefaultButton(this)) {
    // Closing must only hide the form: it may be a stack object or a member, which Qt must not
    // delete.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// setFixedSize pins the minimum and the maximum alike, so the user cannot drag a border; resize
// leaves both limits open for Sizeable.
void Form::setClientSize(int width, int height) {
    if (m_frame == Frame::Sizeable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void PlaceCentred(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the first showing the frame is not known; the client size
    // stands in for it then, which is off by the border only.
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    // In an area 1920 wide starting at x = 0, a window 400 wide goes to 760. One 2000 wide would
    // give -40, which the clamp turns into 0, so the window starts at the area's edge and
    // overhangs on the far side only.
    const int x = area.x() + std::max(0, (area.width() - outer.width()) / 2);
    const int y = area.y() + std::max(0, (area.height() - outer.height()) / 2);
    window->move(x, y);
}

QPalette LightPalette() {
    const QColor face(0xD4, 0xD0, 0xC8);
    QPalette pal(Qt::black, face, Qt::white, QColor(0x80, 0x80, 0x80), QColor(0xA0, 0xA0, 0xA0),
                 Qt::black, Qt::white, Qt::white, face);
    // The constructor gives every colour group the same colours, so without these three lines
    // disabled text would be as black as the rest.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    return pal;
}

void Form::centerOnScreen() {
    PlaceCentred(this);
}

QPushButton* Form::defaultButton() const {
    return m_default->button();
}

void Form::setDefaultButton(QPushButton* button) {
    m_default->setButton(button);
}

void Form::showEvent(QShowEvent* event) {
    // Only the first show made by the program centres the form. Spontaneous events come from the
    // window system, such as a restore from minimized, and m_placed stops later shows from moving
    // the form again.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        centerOnScreen();
    }
    QWidget::showEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::bringToFront() {
    show();
    raise();
    activateWindow();
}

QPushButton* Form::addDialogButton(const char* name, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(WindowFont(11));
    return button;
}

// The accessible name is taken from the caption once, here, so a caption changed later does not
// alter it. The caption must not be null.
void Form::placeField(QWidget* field, const char* name, const QRect& place, Label* caption) {
    field->setObjectName(name);
    field->setGeometry(place);
    field->setFont(WindowFont(11));
    caption->setBuddy(field);
    field->setAccessibleName(Names::FieldName(caption->text()));
}

} // namespace velmar
