// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/SpinEdit.h"

#include "ui/controls/Codec.h"
#include "ui/controls/SpinButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace velmar {

// A line edit and an arrow pair are laid over one SpinValue, which holds the number rules. Text
// changes, typed or set from code, reach it through onTextChanged, which then emits changed().
// Numeric changes go the other way: setValue, stepBy and the clamp on leaving alter m_value first,
// and showValueText copies its text into the edit, which comes back through onTextChanged. The
// event filter on the edit sees its keys and focus changes before the edit does.
SpinEdit::SpinEdit(QWidget* parent, int minValue, int maxValue, int value)
    : QWidget(parent), m_value(minValue, maxValue, value), m_edit(new QLineEdit(this)),
      m_arrows(new SpinButton(this)) {
    m_edit->setObjectName(QStringLiteral("edit"));
    // Set before textChanged is connected, so construction emits no changed().
    m_edit->setText(ToUi(m_value.text()));
    // Keeps the text from running under the arrows, which overlap the edit.
    m_edit->setTextMargins(0, 0, ArrowWidth, 0);
    InstallCp1250Filter(m_edit);
    m_edit->installEventFilter(this);
    setFocusPolicy(m_edit->focusPolicy());
    // Focus given to the control as a whole lands in the line edit, where filterKey sees the keys.
    setFocusProxy(m_edit);
    m_arrows->setFocusPolicy(Qt::NoFocus);
    m_arrows->raise();

    connect(m_edit, &QLineEdit::textChanged, this, &SpinEdit::onTextChanged);
    connect(m_arrows, &SpinButton::upClicked, this, [this] { stepBy(1); });
    connect(m_arrows, &SpinButton::downClicked, this, [this] { stepBy(-1); });
    // Clicking an arrow brings the focus into the field first, so the field
    // that had it is left (and clamped) before the step.
    connect(m_arrows, &SpinButton::pressed, this, [this] {
        if (!m_edit->hasFocus())
            m_edit->setFocus(Qt::MouseFocusReason);
    });
}

void SpinEdit::setAccessibleName(const QString& name) {
    QWidget::setAccessibleName(name);
    m_edit->setAccessibleName(name);
    m_arrows->setAccessibleNames(name);
}

void SpinEdit::setValue(int value) {
    if (m_value.setValue(value))
        showValueText();
}

void SpinEdit::stepBy(int delta) {
    if (m_value.step(delta))
        showValueText();
}

QString SpinEdit::text() const {
    return m_edit->text();
}

void SpinEdit::setText(const QString& text) {
    m_edit->setText(text);
}

void SpinEdit::showValueText() {
    // QLineEdit emits textChanged only when the text differs, so writing the same text again fires
    // no changed().
    m_edit->setText(ToUi(m_value.text()));
}

void SpinEdit::onTextChanged(const QString& text) {
    // The value is updated before the signal, so a slot on changed() already reads the new
    // value().
    m_value.setText(FromUiLossy(text));
    emit changed();
}

// Returning true swallows the key; false lets the line edit handle it.
bool SpinEdit::filterKey(QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && mods == Qt::NoModifier) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    // Shortcuts such as Ctrl+V are control keys, whatever text they carry.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    const QString typed = event->text();
    if (typed.isEmpty())
        return false;
    const QString separator = QLocale().decimalPoint();
    for (QChar ch : typed) {
        const char16_t c = ch.unicode();
        const bool control = c < 0x20 || c == 0x7F;
        const bool allowed =
            (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || separator.contains(ch);
        // One refused character drops the whole key event. Backspace carries 0x08 and passes as a
        // control character, while "a" beeps.
        if (!control && !allowed) {
            QApplication::beep();
            return true;
        }
    }
    return false;
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress)
            return filterKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) {
            // Only a move to another control leaves the field; switching
            // windows or opening a menu does not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The reasons are tested first, so clampText, which can change the stored text, does
            // not run on a window switch or a popup.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                m_value.clampText())
                showValueText();
        }
    }
    // The focus event is not consumed, so the line edit still does its own handling of the loss.
    return QWidget::eventFilter(watched, event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    m_edit->setGeometry(rect());
    // The arrows sit inside the edit's frame, at its right.
    const int frame = 2;
    // At 60 by 24 the arrows start at x 43 and are 15 wide and 20 high, leaving two pixels of
    // frame on the right. Below a height of 4 the max keeps their height from going negative.
    m_arrows->setGeometry(width() - frame - ArrowWidth, frame, ArrowWidth,
                          std::max(0, height() - 2 * frame));
    QWidget::resizeEvent(event);
}

} // namespace velmar
