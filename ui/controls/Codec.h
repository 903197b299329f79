// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one boundary between the logic's code page 1250 bytes and Qt's Unicode
// text, and between native file names and Qt text.
//
// ToUi decodes every byte (all 256 survive a round trip); FromUi refuses a
// text holding a character the code page cannot hold instead of changing it.
// File names are the file system's own bytes (UTF-8 on Linux), never code
// page 1250:
//   ToUi("\xE8") == "č";  FromUi("č") == "\xE8";  FromUi("✓") == std::nullopt
//   FileNameFromUi(FileNameToUi(name)) == name for every valid native name
// Cp1250Validator keeps single-line edits within what a bestiary line can
// hold: it refuses, as typed or pasted, any character outside the code page
// and CR, LF and NUL (so a pasted multi-line text is refused whole).

#include "core/Bytes.h"

#include <QString>
#include <QValidator>

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace velmar {

QString ToUi(std::string_view cp1250);
std::optional<Bytes> FromUi(const QString& text);
// Throws OwnMessage naming the first character that cannot be held, and the
// field (its caption) when one is given.
Bytes FromUiOrThrow(const QString& text, const QString& field = QString());
// The first character the code page cannot hold, if any.
std::optional<char32_t> FirstNotInCodePage(const QString& text);
// Every character the code page cannot hold becomes "?"; for texts that are
// only read as numbers.
Bytes FromUiLossy(const QString& text);

QString FileNameToUi(const std::string& nativeName);
std::string FileNameFromUi(const QString& name);

// Whether the text can stand on one line of a bestiary file.
bool IsCp1250Line(const QString& text);

class Cp1250Validator : public QValidator {
    Q_OBJECT
public:
    explicit Cp1250Validator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

// Gives the edit a Cp1250Validator owned by the edit.
void InstallCp1250Filter(QLineEdit* edit);

} // namespace velmar
