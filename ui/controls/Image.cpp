// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Image.h"

namespace velmar {

Image::Image(QWidget* parent, Mode mode) : QLabel(parent), m_mode(Mode::Center) {
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
    setMode(mode);
}

// Scaling is on for Stretch alone, where the picture fills the box and the alignment no longer
// matters. The constructor calls this too, so flags and m_mode agree from the start.
void Image::setMode(Mode mode) {
    m_mode = mode;
    setScaledContents(mode == Mode::Stretch);
    setAlignment(mode == Mode::TopLeft ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
}

void Image::setPicture(const QPixmap& picture) {
    m_picture = picture;
    setPixmap(picture);
}

} // namespace velmar
