// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/CutText.h"

#include "core/TextLimits.h"

namespace velmar {

namespace {

const QChar Ellipsis(0x2026);

} // namespace

QString CutText::set(const QString& text) {
    const auto limit = static_cast<qsizetype>(DisplayLineLimit);
    m_cut = text.size() > limit;
    m_full.clear();
    if (!m_cut)
        return text;
    m_full = text; // shared, not copied
    m_restStart = limit;
    m_restLength = text.size() - limit;
    return text.left(limit) + Ellipsis;
}

void CutText::edited(const QString& shown) {
    if (!m_cut)
        return;
    // The rest stays where its "…" is; without one it is gone.
    const qsizetype at = shown.lastIndexOf(Ellipsis);
    if (at < 0) {
        m_cut = false;
        m_full.clear();
        return;
    }
    QString full;
    full.reserve(shown.size() - 1 + m_restLength);
    full.append(QStringView(shown).left(at));
    full.append(QStringView(m_full).mid(m_restStart, m_restLength));
    full.append(QStringView(shown).mid(at + 1));
    m_full = std::move(full);
    m_restStart = at;
}

} // namespace velmar
