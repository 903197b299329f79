// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Fonts.h"

namespace {

QFont Make(const char* family, int pixelSize, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont BardFont(int pixelSize) {
    return Make("Bard", pixelSize, true);
}

QFont ExocetFont(int pixelSize) {
    return Make("Exocet", pixelSize, true);
}

QFont WindowFont(int pixelSize) {
    return Make("MS Sans Serif", pixelSize, false);
}

QStringList FontSubstitutes(const QString& family) {
    if (family == QLatin1String("Bard"))
        return {QStringLiteral("Klaudia"), QStringLiteral("DejaVu Sans")};
    if (family == QLatin1String("Exocet"))
        return {QStringLiteral("Berenika"), QStringLiteral("DejaVu Serif")};
    if (family == QLatin1String("MS Sans Serif"))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    return {};
}

void InstallFontSubstitutes() {
    for (const char* family : {"Bard", "Exocet", "MS Sans Serif"}) {
        const QString name = QString::fromLatin1(family);
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, FontSubstitutes(name));
    }
}
