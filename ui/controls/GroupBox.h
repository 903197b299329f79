// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A captioned frame whose line runs at the middle of its caption, with the
// caption at the left over the line, as the desktop the layout was drawn
// for shows it. The caption is plain text: an "&" in it shows as itself and
// makes no accelerator. A disabled box draws its caption greyed. Children
// keep the places they are given:
//   auto* b = new GroupBox(QStringLiteral("Bestiář"), client);
//   b->setFont(BardFont(21));  // the line runs at about y = 15
//   b->captionRect();          // where the caption is drawn

#include <QGroupBox>

namespace velmar {

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent) : GroupBox(QString(), parent) {}
    GroupBox(const QString& caption, QWidget* parent);

    // The caption's text box, in the box's coordinates; empty without one.
    QRect captionRect() const;
    // The y of the frame's top line.
    int frameTop() const;

    static constexpr int CaptionLeft = 8;
    static constexpr int CaptionPadding = 2;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmar
