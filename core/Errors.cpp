// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Errors.h"

#include "core/Cp1250.h"

namespace velmar {
namespace {

std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

} // namespace

ConvertError::ConvertError(const Bytes& text)
    : Error(Concat("'", Cp1250ToUtf8(text), "' is not a valid integer value")) {}

ListIndexError::ListIndexError(std::int64_t index)
    : Error(Concat("List index out of bounds (", std::to_string(index), ")")) {}

FileOpenError::FileOpenError(const std::string& name) : Error(Concat("Cannot open file ", name)) {}

FileCreateError::FileCreateError(const std::string& name)
    : Error(Concat("Cannot create file ", name)) {}

WriteError::WriteError() : Error("Stream write error") {}

std::string ErrorBoxText(const std::string& utf8Text) {
    // Every byte of a multi-byte UTF-8 character is above 0x7F, so looking at
    // the last byte compares the last character's code with that of ".".
    if (!utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > '.')
        return Concat(utf8Text, ".");
    return utf8Text;
}

} // namespace velmar
