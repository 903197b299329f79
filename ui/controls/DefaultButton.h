// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window's default button: Enter clicks it unless the focused control
// takes Enter itself, and the focus stays where it is.
//
// The default button is drawn as one (QPushButton::isDefault()).
//
// The object filters the key presses that reach its top-level window, that
// is, those the focused control and its parents did not accept. A line edit,
// a spin edit, an editable combo box, a check box, a radio button and a
// read-only multi-line box let Enter through; an editable multi-line box
// keeps it. A focused push button clicks itself instead of the default one.
// The default button acts only while it is enabled and not hidden. Works on
// any top-level widget, a QMainWindow included:
//   auto* d = new DefaultButton(mainWindow);  d->setButton(rollButton);
//   // Enter typed in a spin edit now clicks rollButton

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace velmar {

class DefaultButton : public QObject {
    Q_OBJECT
public:
    // Installs itself on the window and is owned by it.
    explicit DefaultButton(QWidget* window);

    QPushButton* button() const;
    void setButton(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPointer<QPushButton> m_button;
};

} // namespace velmar
