// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A picture box. Center draws the picture at its own size in the middle of
// the box and crops what does not fit; TopLeft draws it from the box's top
// left at its own size, cropped; Stretch scales it to fill the box:
//   Image p(group, Image::Mode::Center);  p.setGeometry(8, 13, 249, 300);
//   p.setPicture(emblem);   // a 300 x 360 picture shows its middle part

#include <QLabel>
#include <QPixmap>

namespace velmar {

class Image : public QLabel {
    Q_OBJECT
public:
    enum class Mode { Center, TopLeft, Stretch };

    explicit Image(QWidget* parent, Mode mode = Mode::Center);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

private:
    Mode m_mode;
    QPixmap m_picture;
};

} // namespace velmar
