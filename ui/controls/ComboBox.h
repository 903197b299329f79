// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An editable combo box whose text and items change only by the user or by
// the calls below, with one change signal for the user's actions.
//
// changed() fires on every alteration of the text by the user (a keystroke,
// a deletion, a paste, an undo) and on every pick from the list, Up and Down
// included; for a pick the text is the item's text before the signal. It
// never fires when code sets the text, the items or the selection, and Qt's
// own habits (matching the text against the items on Enter or on leaving
// the field, completing, inserting) are switched off.
//
// The selected item is the box's own notion and never rewrites the text:
//   box.setItems({"Orc", "Elf"});  box.setText("elf");
//   box.setSelectedIndex(1);       // text() is still "elf"
//   box.item(2) == ""              // no error past the last item
// Items are held in one list model, so setItems is fast for 100,000 names;
// setNames shows the name lines of a list's records without a string each.
// Use the box through this class: QComboBox's own setCurrentIndex, addItem
// and the like bypass these rules.
//
// A text longer than DisplayLineLimit characters is shown as its first
// DisplayLineLimit characters and "…", which stands for the rest: text()
// is always the whole text, and an edit of the shown text keeps the rest
// where the last "…" stands (deleting that "…" drops the rest), so that a
// name of megabytes neither slows typing down nor loses its bytes.

#include "ui/controls/CutText.h"

#include <QComboBox>
#include <QStringList>

namespace velmar {

class NameListModel;
class Lines;

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);

    QString text() const;
    void setText(const QString& text);

    // Replaces the items and deselects; keeps the text.
    void setItems(const QStringList& items);
    // The same with the leading items followed by the name line of every
    // whole record of lines, read from a copy that shares their bytes.
    void setNames(const Lines& lines, const QStringList& leading = {});
    QStringList items() const;
    // Empties the items and the text.
    void clearAll();

    // The whole text of an item, however long, or the empty text for an
    // index outside the items.
    QString item(int index) const;
    // The items as the model holds them, for matching on bytes.
    const NameListModel& itemModel() const { return *m_model; }
    int count() const;

    // -1 when none; an index outside the items deselects.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    void showPopup() override;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onActivated(int index);
    void onEdited(const QString& shown);
    void pick(int index);

    void replaceItems(const QStringList& leading, const Lines& lines);

    NameListModel* m_model;
    int m_selected = -1;
    CutText m_cut;
};

} // namespace velmar
