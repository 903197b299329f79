// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The typed errors of the file, list and number operations.
//
// Each carries its English text, ready for the error box, in UTF-8. An error
// ends the running handler; the window layer's guard shows ErrorBoxText(what())
// and lets the program go on. Example:
//   throw ConvertError("3x");   // what(): "'3x' is not a valid integer value"

#include "core/Bytes.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velmar {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' is not a valid integer value"; text is code page 1250.
class ConvertError : public Error {
public:
    explicit ConvertError(const Bytes& text);
};

// "List index out of bounds (%d)".
class ListIndexError : public Error {
public:
    explicit ListIndexError(std::int64_t index);
};

// "Cannot open file %s"; name is the file name as the file system has it.
class FileOpenError : public Error {
public:
    explicit FileOpenError(const std::string& name);
};

// "Cannot create file %s".
class FileCreateError : public Error {
public:
    explicit FileCreateError(const std::string& name);
};

// "Stream write error".
class WriteError : public Error {
public:
    WriteError();
};

// The error box appends a full stop when the text's last character comes
// after "." in code order: "'x' is not a valid integer value." but
// "List index out of bounds (3)".
std::string ErrorBoxText(const std::string& utf8Text);

} // namespace velmar
