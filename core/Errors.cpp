#include "core/Errors.h"

#include "core/Cp1250.h"

namespace velmar {

ConvertError::ConvertError(const Bytes& text)
    : Error("'" + Cp1250ToUtf8(text) + "' is not a valid integer value") {}

ListIndexError::ListIndexError(std::int64_t index)
    : Error("List index out of bounds (" + std::to_string(index) + ")") {}

FileOpenError::FileOpenError(const std::string& name) : Error("Cannot open file " + name) {}

FileCreateError::FileCreateError(const std::string& name) : Error("Cannot create file " + name) {}

WriteError::WriteError() : Error("Stream write error") {}

std::string ErrorBoxText(const std::string& utf8Text) {
    // Every byte of a multi-byte UTF-8 character is above 0x7F, so looking at
    // the last byte compares the last character's code with that of ".".
    if (!utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > '.')
        return utf8Text + ".";
    return utf8Text;
}

} // namespace velmar
