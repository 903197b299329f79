// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/NameListModel.h"

#include "bestiary/BestiaryFile.h"
#include "core/TextLimits.h"
#include "ui/controls/Codec.h"

#include <algorithm>
#include <limits>

namespace velmar {

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

void NameListModel::setItems(const QStringList& leading, const Lines& records) {
    // The reset brackets the whole change, so that views drop their old indexes and do not read
    // rows while the lists and the count disagree.
    beginResetModel();
    m_leading = leading;
    m_records = records;
    // The division rounds down, so lines left over after the last whole record make no item. The
    // count is then capped so that fixed items and records together still fit the int that
    // rowCount returns.
    const std::size_t whole = m_records.size() / CreatureRecordLines;
    const std::size_t room = static_cast<std::size_t>(std::numeric_limits<int>::max()) -
                             static_cast<std::size_t>(m_leading.size());
    m_recordCount = static_cast<int>(std::min(whole, room));
    endResetModel();
}

std::optional<std::string_view> NameListModel::name(int row) const {
    const int k = row - static_cast<int>(m_leading.size());
    if (k < 0 || k >= m_recordCount)
        return std::nullopt;
    return m_records[static_cast<std::size_t>(k) * CreatureRecordLines];
}

QString NameListModel::fullText(int row) const {
    if (row >= 0 && row < m_leading.size())
        return m_leading[row];
    const auto bytes = name(row);
    return bytes ? ToUi(*bytes) : QString();
}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_leading.size()) + m_recordCount;
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (role == FullTextRole || role == Qt::EditRole)
        return fullText(row);
    if (role != Qt::DisplayRole)
        return {};
    if (row < m_leading.size()) {
        const QString& text = m_leading[row];
        if (static_cast<std::size_t>(text.size()) <= DisplayLineLimit)
            return text;
        return text.left(static_cast<qsizetype>(DisplayLineLimit)) + QChar(0x2026);
    }
    // The dereference holds because the row was checked against rowCount and the fixed items have
    // already returned.
    const std::string_view bytes = *name(row);
    // Code page 1250 has one byte to a character, so bytes count as characters and the cut cannot
    // split one. Cutting before ToUi also spares decoding a huge name for each painting.
    if (bytes.size() <= DisplayLineLimit)
        return ToUi(bytes);
    // Only what is painted is cut; a pick still gives the whole name.
    return ToUi(bytes.substr(0, DisplayLineLimit)) + QChar(0x2026);
}

} // namespace velmar
