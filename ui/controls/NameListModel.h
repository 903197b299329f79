// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The items of a combo box: a few fixed texts first, then the name line of
// every whole record of a list of lines, decoded from code page 1250 only
// when a view asks for it. The model holds a copy of the list, which shares
// the list's bytes, so 100,000 names cost no string each:
//   model.setItems({"Nová bytost"}, lines);   // rowCount() == 1 + records
//   model.name(1) == lines[0]
// Qt::DisplayRole gives a name longer than DisplayLineLimit cut short with
// "…", for painting; FullTextRole always gives the whole text.

#include "core/Lines.h"

#include <QAbstractListModel>
#include <QStringList>

#include <optional>
#include <string_view>

namespace velmar {

class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int FullTextRole = Qt::UserRole + 1;

    explicit NameListModel(QObject* parent);

    // Replaces every item.
    void setItems(const QStringList& leading, const Lines& records = {});
    QStringList leading() const { return m_leading; }
    const Lines& records() const { return m_records; }

    // The bytes of a record's name, or nothing for a fixed item or a row
    // outside the items.
    std::optional<std::string_view> name(int row) const;
    // The whole text of a row, or the empty text outside the items.
    QString fullText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_leading;
    Lines m_records;
    int m_recordCount = 0;
};

} // namespace velmar
