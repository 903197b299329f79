// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A captioned group of radio buttons in one column, spread evenly over the
// group's height, with at most one item selected.
//
// clickEvent() fires when the user selects an item other than the selected
// one; selecting the selected item again, and setItemIndex from code, fire
// nothing:
//   RadioGroup g(parent, "Druh", {"2", "4", "6"});  g.setItemIndex(0);
//   // the user clicks "6": itemIndex() == 2, one clickEvent()

#include "ui/controls/GroupBox.h"
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace velmar {

class RadioGroup : public GroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items);

    int count() const { return static_cast<int>(m_buttons.size()); }
    QRadioButton* button(int index) const;

    // -1 when no item is selected.
    int itemIndex() const { return m_index; }
    // An index outside the items selects none.
    void setItemIndex(int index);

signals:
    void clickEvent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    void onClicked(int index);

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    int m_index = -1;
};

} // namespace velmar
