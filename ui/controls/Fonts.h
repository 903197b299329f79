// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's typefaces. Sizes are character heights in pixels.
//
// The windows ask for "Bard" and "Exocet" (bold) and for "MS Sans Serif",
// which Linux does not have. InstallFontSubstitutes, called once after the
// application object exists, maps them to free fonts that hold every Czech
// letter, the marks "§" and "†", dashes and Czech quotes: Bard to Klaudia,
// Exocet to Berenika, MS Sans Serif to Liberation Sans, each with a second
// choice behind it:
//   InstallFontSubstitutes();
//   QFontInfo(BardFont(13)).family() == "Klaudia"

#include <QFont>
#include <QString>
#include <QStringList>

QFont BardFont(int pixelSize);
QFont ExocetFont(int pixelSize);
QFont WindowFont(int pixelSize = 11);

void InstallFontSubstitutes();

// The free families standing in for a family the windows ask for, in order
// of preference; empty for any other family.
QStringList FontSubstitutes(const QString& family);
