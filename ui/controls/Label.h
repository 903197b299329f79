// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A one-line label that sizes itself to its text.
//
// A left-anchored label keeps its left edge; a right-anchored one keeps its
// right edge (left + design width) and grows to the left. The size follows
// every setText and font change. The background is transparent unless a
// colour is given. A disabled label draws its text greyed:
//   Label lives(slot, 104, 19, 13, 17, Label::Anchor::Right);
//   lives.setText("120");   // the right edge stays at x = 117
// Set the text through this class; QLabel::setText does not resize.

#include <QLabel>

namespace velmar {

class Label : public QLabel {
    Q_OBJECT
public:
    enum class Anchor { Left, Right };

    Label(QWidget* parent, int left, int top, int width, int height, Anchor anchor = Anchor::Left);
    Label(QWidget* parent, const QString& text, int left, int top, int width, int height,
          Anchor anchor = Anchor::Left);

    Anchor anchor() const { return m_anchor; }
    void setText(const QString& text);

    // What the number or text of the label is, for a screen reader: the
    // accessible name becomes "what: text" and follows every setText.
    void setAccessibleWhat(const QString& what);

    // An opaque background of this colour; an invalid colour makes it
    // transparent again.
    void setBackgroundColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    void nameForScreenReader();

    Anchor m_anchor;
    QString m_what;
    int m_left;
    int m_right;
    int m_top;
};

// A named caption of a window in the Bard face at 13 pixels, 17 pixels high
// and as wide as its text, with its top left corner at left, top.
Label* AddCaption(QWidget* parent, const char* name, const QString& text, int left, int top);

} // namespace velmar
