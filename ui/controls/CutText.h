// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The display cut of a single-line text field. A text longer than
// DisplayLineLimit characters is shown as its first DisplayLineLimit
// characters and "…", which stands for the rest, so that a line of megabytes
// is never laid out whole. The whole text is kept here: an edit of the shown
// text keeps the rest where the last "…" stands, and deleting that "…" drops
// the rest. A field calls set() for a text set by code, edited() after each
// of the user's edits, and whole() to read its text:
//   CutText cut;
//   edit->setText(cut.set(big));        // shows 65536 characters and "…"
//   // the user types "x" at the start; the field shows "x" + that
//   cut.edited(edit->text());
//   cut.whole(edit->text()) == "x" + big

#include <QString>

namespace velmar {

class CutText {
public:
    // Takes the whole text and returns the text the field is to show.
    QString set(const QString& text);
    // Takes the text the field shows after the user changed it.
    void edited(const QString& shown);
    // The whole text, given the text the field shows.
    QString whole(const QString& shown) const { return m_cut ? m_full : shown; }
    bool isCut() const { return m_cut; }

private:
    // For a text too long to show: the whole text and where in it the part
    // that "…" stands for lies; else empty and false.
    QString m_full;
    qsizetype m_restStart = 0;
    qsizetype m_restLength = 0;
    bool m_cut = false;
};

} // namespace velmar
