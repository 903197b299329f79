// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's typefaces. Sizes are character heights in pixels.
//
// The windows ask for "Bard" and "Exocet" (bold) and for "MS Sans Serif",
// which Linux does not have. InstallFontSubstitutes, called once after the
// application object exists, maps them to free fonts from Debian packages
// that hold every Czech letter, the marks "§" and "†", dashes and Czech
// quotes, and that are narrow enough for every caption of the layout: Bard
// to Nimbus Sans Narrow, Exocet to P052 drawn at 85 % of its width, MS Sans
// Serif to Liberation Sans. It also makes the window font the application's
// font, so that no control falls back to whatever sans serif the desktop
// happens to prefer:
//   InstallFontSubstitutes();
//   QFontInfo(BardFont(13)).family() == "Nimbus Sans Narrow"

#include <QFont>
#include <QString>
#include <QStringList>

namespace velmar {

QFont BardFont(int pixelSize);
QFont ExocetFont(int pixelSize);
QFont WindowFont(int pixelSize = 11);

void InstallFontSubstitutes();

// The free families standing in for a family the windows ask for, in order
// of preference; empty for any other family.
QStringList FontSubstitutes(const QString& family);

// The horizontal stretch (percent) Exocet's stand-in is drawn with.
inline constexpr int ExocetStandInStretch = 85;

} // namespace velmar
