// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/IntText.h"

#include "core/Errors.h"

#include <charconv>

namespace velmar {

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return std::nullopt;

    if (text[i] == '$') {
        ++i;
        if (i == text.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
            // Tested after each digit, so value stays far from 64-bit overflow however long the
            // text is. Leading zeros leave it at 0 and do not count towards the limit.
            if (value > 0xFFFFFFFFull)
                return std::nullopt; // more than eight significant digits
        }
        // Keeps the bit pattern, so "$80000000" gives -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the largest positive result, because the sign is applied only
        // after the loop and "-2147483648" must get through.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Catches the one value the loop lets by without a minus: "2147483648" fails here.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(const Bytes& text) {
    if (auto value = TryStrToInt(text))
        return *value;
    throw ConvertError(text);
}

Bytes IntToStr(std::int64_t value) {
    return std::to_string(value);
}

char* IntToChars(char* out, std::int64_t value) {
    // The longest result, "-9223372036854775808", is exactly 20 characters, so the conversion
    // cannot run out of room. No NUL is written; the returned pointer alone marks the end.
    return std::to_chars(out, out + IntCharsCapacity, value).ptr;
}

} // namespace velmar
