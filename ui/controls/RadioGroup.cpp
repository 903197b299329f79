// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

namespace velmar {

namespace {

// An item takes a click anywhere in its row, not only on its circle and
// caption, so that a narrow caption does not leave dead space.
class RadioItem : public QRadioButton {
public:
    RadioItem(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items)
    : GroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new RadioItem(items[i], this);
        m_group->addButton(b, i);
        m_buttons.append(b);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::onClicked);
    arrange();
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= count())
        index = -1;
    if (index == m_index)
        return;
    m_index = index;
    if (index >= 0) {
        m_buttons[index]->setChecked(true);
    } else {
        // An exclusive group cannot uncheck its last checked button.
        m_group->setExclusive(false);
        for (auto* b : m_buttons)
            b->setChecked(false);
        m_group->setExclusive(true);
    }
}

void RadioGroup::onClicked(int index) {
    if (index == m_index)
        return;
    m_index = index;
    emit clickEvent();
}

void RadioGroup::arrange() {
    if (m_buttons.isEmpty())
        return;
    // Below the caption, each item gets an equal share of the height.
    const int top = QFontMetrics(font()).height();
    const int left = 8;
    const int bottom = 4;
    const int available = std::max(0, height() - top - bottom);
    const int n = static_cast<int>(m_buttons.size());
    for (int i = 0; i < n; ++i) {
        const int y0 = top + available * i / n;
        const int y1 = top + available * (i + 1) / n;
        m_buttons[i]->setGeometry(left, y0, std::max(0, width() - left - 4), y1 - y0);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    GroupBox::resizeEvent(event);
    arrange();
}

void RadioGroup::changeEvent(QEvent* event) {
    GroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrange();
}

} // namespace velmar
