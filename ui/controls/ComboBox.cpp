// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/ComboBox.h"

#include "core/Lines.h"
#include "ui/controls/Codec.h"
#include "ui/controls/NameListModel.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace velmar {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), m_model(new NameListModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setDuplicatesEnabled(true);
    setModel(m_model);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    InstallCp1250Filter(lineEdit());
    // A creature name or a file name may be longer than Qt's default limit.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());

    // Some Qt versions look the text up among the items on Enter and on focus
    // loss (ignoring case), select the match, rewrite the text and report an
    // activation. None of that may happen here.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    disconnect(lineEdit(), SIGNAL(returnPressed()), this, nullptr);

    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::onEdited);
    connect(this, &QComboBox::activated, this, &ComboBox::onActivated);
}

QString ComboBox::text() const {
    return m_cut.whole(lineEdit()->text());
}

void ComboBox::setText(const QString& text) {
    const QString shown = m_cut.set(text);
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

void ComboBox::onEdited(const QString& shown) {
    m_cut.edited(shown);
    emit changed();
}

void ComboBox::setItems(const QStringList& items) {
    replaceItems(items, Lines());
}

void ComboBox::setNames(const Lines& lines, const QStringList& leading) {
    replaceItems(leading, lines);
}

void ComboBox::replaceItems(const QStringList& leading, const Lines& lines) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    {
        // A model reset makes QComboBox select the first item and copy it
        // into the edit; its own index signals are of no use to anybody.
        const QSignalBlocker blocker(this);
        m_model->setItems(leading, lines);
        QComboBox::setCurrentIndex(-1);
    }
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
    m_selected = -1;
}

QStringList ComboBox::items() const {
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(m_model->fullText(i));
    return items;
}

void ComboBox::clearAll() {
    setItems({});
    setText(QString());
}

QString ComboBox::item(int index) const {
    if (index < 0 || index >= count())
        return QString();
    return m_model->fullText(index);
}

int ComboBox::count() const {
    return m_model->rowCount();
}

void ComboBox::setSelectedIndex(int index) {
    m_selected = (index >= 0 && index < count()) ? index : -1;
}

void ComboBox::showPopup() {
    QComboBox::showPopup();
    // The list opens on our selection, not on QComboBox's idea of it.
    if (m_selected >= 0)
        view()->setCurrentIndex(m_model->index(m_selected));
    else
        view()->setCurrentIndex(QModelIndex());
}

void ComboBox::onActivated(int index) {
    pick(index);
}

void ComboBox::pick(int index) {
    if (index < 0 || index >= count())
        return;
    m_selected = index;
    setText(item(index));
    emit changed();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt)
            break; // Alt+Up/Down open and close the list.
        if (count() > 0) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            const int next = m_selected < 0 ? 0 : std::clamp(m_selected + step, 0, count() - 1);
            if (next != m_selected)
                pick(next);
        }
        event->accept();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace velmar
