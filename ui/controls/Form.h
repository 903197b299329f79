// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The base of the program's secondary windows: a top-level window of a fixed
// client size, centred on the screen when it is first shown.
//
// Closing it from the title bar only hides it; it lives until its owner
// deletes it. Escape does nothing. Enter clicks the default button (see
// DefaultButton). Positions of its controls are absolute:
//   class TFilenam : public Form { ... };
//   TFilenam f;  f.setClientSize(162, 106);  f.setDefaultButton(ok);
//   f.show();   // centred; the title bar's close button hides it again

#include <QWidget>

class QPushButton;

namespace velmar {

class DefaultButton;
class Label;

// Moves the window to the centre of its screen's available area, its frame
// included, and never past the area's top left corner, so that a title or
// menu bar stays on a small or scaled screen.
void PlaceCentred(QWidget* window);

// Black on light grey, whatever the desktop's palette: for the windows whose
// look is fixed (the splash on white and the about box), so that a dark
// desktop theme cannot leave black text on near-black.
QPalette LightPalette();

class Form : public QWidget {
    Q_OBJECT
public:
    enum class Frame {
        Dialog,     // title bar with a close button only, not resizable
        Borderless, // no frame and no title bar, not movable by the user
        Sizeable,   // resizable border, minimize button, no maximize button
    };

    explicit Form(QWidget* parent = nullptr, Frame frame = Frame::Dialog);

    Frame frame() const { return m_frame; }
    // Fixed for Dialog and Borderless; the initial size for Sizeable.
    void setClientSize(int width, int height);
    void centerOnScreen();
    // Shows the form above the program's other windows, active.
    void bringToFront();

    QPushButton* defaultButton() const;
    void setDefaultButton(QPushButton* button);

    // A push button of this form in the window font, named and placed.
    QPushButton* addDialogButton(const char* name, const QString& caption, const QRect& place);
    // Names a field of this form and places it in the window font; the
    // caption's mnemonic goes to it and it is read out by the caption's text.
    void placeField(QWidget* field, const char* name, const QRect& place, Label* caption);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Frame m_frame;
    DefaultButton* m_default;
    bool m_placed = false;
};

} // namespace velmar
