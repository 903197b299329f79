// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text to integer and back.
//
// The whole input is read as a number text: TryStrToInt must agree with a
// reference reader written here (blanks, then a signed decimal number in the
// 32-bit range or "$" and a hexadecimal 32-bit pattern, nothing else), and
// StrToInt must give the same value or throw ConvertError naming the whole
// text. The first bytes also give numbers whose written forms must read
// back: IntToStr of any 64-bit value, with leading blanks or without, and
// "$" with up to eight hexadecimal digits.

#include "FuzzSupport.h"

#include "core/Errors.h"
#include "core/IntText.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Written from the rule, not from the reader under test: strip the blanks,
// check the shape, then drop leading zeros and compare lengths and digits.
std::optional<std::int32_t> ReferenceParse(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);

    if (text.front() == '$') {
        std::string_view digits = text.substr(1);
        if (digits.empty())
            return std::nullopt;
        for (const char c : digits)
            if (HexValue(c) < 0)
                return std::nullopt;
        const std::size_t first = digits.find_first_not_of('0');
        digits = first == std::string_view::npos ? std::string_view() : digits.substr(first);
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : digits)
            pattern = pattern << 4 | static_cast<std::uint32_t>(HexValue(c));
        return static_cast<std::int32_t>(pattern);
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const std::size_t first = text.find_first_not_of('0');
    const std::string_view digits =
        first == std::string_view::npos ? std::string_view() : text.substr(first);
    // Ten digits at most, and as ten digits no more than the limit of the sign.
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string Show(const std::optional<std::int32_t>& v) {
    return v ? std::to_string(*v) : std::string("failure");
}

void CheckRead(std::string_view text) {
    const std::optional<std::int32_t> expected = ReferenceParse(text);
    const std::optional<std::int32_t> got = TryStrToInt(text);
    FuzzCheck(got == expected, "TryStrToInt differs from the reference reader", [&] {
        return Escaped(text) + " gave " + Show(got) + ", expected " + Show(expected);
    });
    try {
        const std::int32_t value = StrToInt(Bytes(text));
        FuzzCheck(expected && value == *expected, "StrToInt differs from TryStrToInt",
                  [&] { return Escaped(text) + " gave " + std::to_string(value); });
    } catch (const ConvertError& e) {
        const std::string message = ConvertError(Bytes(text)).what();
        FuzzCheck(!expected, "StrToInt refuses a number",
                  [&] { return Escaped(text) + ": " + e.what(); });
        FuzzCheck(e.what() == message, "StrToInt does not name the whole text",
                  [&] { return e.what(); });
    } catch (const std::exception& e) {
        FuzzFail("StrToInt throws something other than ConvertError",
                 Escaped(text) + ": " + e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckRead(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size < 9)
        return 0;

    FuzzInput in(data, size);
    const std::uint64_t raw = std::uint64_t{in.u32()} << 32 | in.u32();
    const std::uint8_t shape = in.byte();

    // Any 64-bit value: plain decimal, and readable exactly when it fits 32 bits.
    const auto wide = static_cast<std::int64_t>(raw);
    const Bytes written = IntToStr(wide);
    FuzzCheck(written == std::to_string(wide), "IntToStr is not the plain decimal form",
              [&] { return written + " for " + std::to_string(wide); });
    const bool fits = wide >= INT32_MIN && wide <= INT32_MAX;
    const std::optional<std::int32_t> back = TryStrToInt(written);
    FuzzCheck(fits ? back == static_cast<std::int32_t>(wide) : !back, "IntToStr does not read back",
              [&] { return written + " read as " + Show(back); });

    // A 32-bit value with leading blanks and the written plus sign; a trailing blank fails.
    const auto narrow = static_cast<std::int32_t>(raw);
    const Bytes blanks(shape % 4, ' ');
    Bytes signedText = IntToStr(narrow);
    if (narrow >= 0 && (shape & 4))
        signedText.insert(0, "+");
    FuzzCheck(TryStrToInt(blanks + signedText) == narrow, "a number with blanks does not read",
              [&] { return Escaped(blanks + signedText); });
    FuzzCheck(!TryStrToInt(blanks + signedText + " "), "a trailing blank is accepted",
              [&] { return Escaped(blanks + signedText + " "); });
    CheckRead(blanks + signedText);

    // "$" and the 32-bit pattern, in either case, with a few leading zeros.
    static const char* const upper = "0123456789ABCDEF";
    static const char* const lower = "0123456789abcdef";
    const char* const digitSet = (shape & 8) ? lower : upper;
    const auto pattern = static_cast<std::uint32_t>(raw);
    Bytes hex;
    for (std::uint32_t p = pattern; p != 0; p >>= 4)
        hex.insert(hex.begin(), digitSet[p & 0xF]);
    hex.insert(0, Bytes((shape >> 4) % 4 + (hex.empty() ? 1 : 0), '0'));
    FuzzCheck(TryStrToInt(blanks + "$" + hex) == static_cast<std::int32_t>(pattern),
              "a hexadecimal pattern does not read", [&] { return Escaped(blanks + "$" + hex); });
    CheckRead(blanks + "$" + hex);
    return 0;
}
