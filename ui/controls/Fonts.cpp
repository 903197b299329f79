// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace velmar {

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
    QFont font = Make("Exocet", pixelSize, true);
    // The stand-in is a book face; narrowed, it keeps the numbers of the
    // layout inside their fields. The real face is drawn as it is.
    if (!QFontDatabase::hasFamily(QStringLiteral("Exocet")))
        font.setStretch(ExocetStandInStretch);
    return font;
}

QFont WindowFont(int pixelSize) {
    return Make("MS Sans Serif", pixelSize, false);
}

QStringList FontSubstitutes(const QString& family) {
    if (family == QLatin1String("Bard"))
        return {QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans")};
    if (family == QLatin1String("Exocet"))
        return {QStringLiteral("P052"), QStringLiteral("DejaVu Serif")};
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
    QApplication::setFont(WindowFont(11));
}

} // namespace velmar
