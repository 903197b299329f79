// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/DefaultButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace velmar {

// Turns an unhandled Enter in a window into a button click. The window is both the filtered object
// and the parent, so the filter lives no longer than it; the default button is held by a QPointer,
// which becomes null when the button is deleted.
DefaultButton::DefaultButton(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

QPushButton* DefaultButton::button() const {
    return m_button;
}

void DefaultButton::setButton(QPushButton* button) {
    // Drawn as the default one; outside a QDialog that changes the look only,
    // and the key handling below stays this object's.
    if (m_button && m_button != button)
        m_button->setDefault(false);
    m_button = button;
    if (button) {
        button->setAutoDefault(false);
        button->setDefault(true);
    }
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter on the keypad carries KeypadModifier, so that one is ignored; Ctrl+Enter or
    // Shift+Enter passes on.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;

    QPushButton* target = nullptr;
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && focused->window() == m_window)
        target = focused;
    else if (m_button && m_button->window() == m_window)
        target = m_button;
    // A disabled focused button ends the search here; the default button does not step in for it.
    if (!target || !target->isEnabled() || !target->isVisibleTo(m_window))
        return false;
    target->click();
    return true;
}

} // namespace velmar
