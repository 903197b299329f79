// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Browser.h"

#include "core/ComboTextMatch.h"
#include "core/Errors.h"

#include <algorithm>

namespace velmar {

// Ties a loaded file's lines to the name and identity they were read under, and answers name
// lookups from a separate list. Loading clears lines, name and identity first and refills them
// only once LoadBestiary has returned, so a throw leaves none of them stale. The name is set last,
// and holdsUnchanged compares it before touching the disk.
void Browser::load(const std::string& fileName) {
    m_lines.clear();
    m_fileName.clear();
    m_identity = {};
    LoadedFile loaded = LoadBestiary(fileName);
    m_lines = std::move(loaded.lines);
    m_identity = loaded.identity;
    m_fileName = fileName;
}

void Browser::take(const Lines& lines) {
    m_lines = lines;
    m_fileName.clear();
    m_identity = {};
}

bool Browser::holdsUnchanged(const std::string& fileName) const {
    if (!m_identity.exists || fileName != m_fileName)
        return false;
    FileIdentity now;
    const FileKind kind = KindOf(fileName, &now);
    // A path that now reaches the file through a link, or no longer does, counts as changed even
    // when the file's stat data are equal.
    if ((kind != FileKind::Regular && kind != FileKind::LinkToRegular) ||
        now.viaLink != m_identity.viaLink || !now.sameStat(m_identity))
        return false;
    // Equal times prove equal bytes when they were settled at the load, as a
    // later write then changes them; otherwise the bytes are hashed.
    return m_identity.settled || HoldsSameBytes(fileName, m_identity);
}

int Browser::matchListed(std::string_view text) const {
    return ComboTextMatch(text, listedCount(), [this](std::size_t k) { return listedName(k); });
}

bool Browser::listsNameOfSize(std::size_t size) const {
    for (std::size_t k = 0; k < listedCount(); ++k)
        if (listedName(k).size() == size)
            return true;
    return false;
}

Browser::Card Browser::card(std::size_t s) const {
    const std::size_t first = s * CreatureRecordLines;
    // The index thrown is the first one missing: with 20 lines, card(1) needs 16 to 31 and reports
    // 20, while card(3) reports 48.
    if (first + CreatureRecordLines > m_lines.size())
        throw ListIndexError(static_cast<std::int64_t>(std::max(first, m_lines.size())));
    Card card;
    for (std::size_t k = 0; k < CreatureRecordLines; ++k)
        card[k] = m_lines[first + k];
    return card;
}

} // namespace velmar
