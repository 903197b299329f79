// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The code page 1250 codec.
//
// Every byte string must decode to one character per byte and encode back
// to the same bytes, and its UTF-8 form must be the UTF-8 of the decoded
// characters. A UTF-16 string made from the input, both as raw code units and
// as decoded text with one raw code unit put in, must either fail to encode,
// because one of its characters is outside the code page, or encode to bytes
// that decode to the same string. Once per run all 65536 code units are
// checked: exactly 256 encode, each to a byte that decodes to it.

#include "FuzzSupport.h"

#include "core/Cp1250.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

std::string Utf8Of(std::u16string_view text) {
    std::string out;
    for (const char16_t ch : text) {
        // Code page 1250 holds no surrogate, so every unit is one character.
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

std::string Units(std::u16string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < 32; ++i) {
        out += " U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(text[i] >> shift) & 0xF];
    }
    return out;
}

bool CheckWholeCodePage() {
    int encodable = 0;
    bool seen[256] = {};
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
        const auto ch = static_cast<char16_t>(u);
        const std::optional<Bytes> one = Cp1250Encode(std::u16string_view(&ch, 1));
        FuzzCheck(one.has_value() == Cp1250CanEncode(ch),
                  "Cp1250CanEncode and Cp1250Encode disagree", [&] {
                      return Units({&ch, 1});
                  });
        if (!one)
            continue;
        ++encodable;
        FuzzCheck(one->size() == 1, "a character encodes to more than one byte", [&] {
            return Units({&ch, 1});
        });
        const auto b = static_cast<unsigned char>((*one)[0]);
        FuzzCheck(!seen[b], "two characters encode to the same byte",
                  [&] { return Escaped(*one); });
        seen[b] = true;
        FuzzCheck(Cp1250Decode(*one) == std::u16string(1, ch),
                  "an encoded character decodes to another", [&] {
                      return Units({&ch, 1});
                  });
        if (u < 0x80)
            FuzzCheck(b == u, "ASCII does not encode to itself", [&] { return Units({&ch, 1}); });
    }
    FuzzCheck(encodable == 256, "the code page does not hold exactly 256 characters",
              [&] { return std::to_string(encodable); });
    return true;
}

void CheckUnicode(std::u16string_view text) {
    const std::optional<Bytes> bytes = Cp1250Encode(text);
    bool allEncodable = true;
    for (const char16_t ch : text)
        allEncodable = allEncodable && Cp1250CanEncode(ch);
    FuzzCheck(bytes.has_value() == allEncodable,
              "Cp1250Encode fails although every character is in the code page, or the "
              "reverse",
              [&] { return Units(text); });
    if (bytes)
        FuzzCheck(Cp1250Decode(*bytes) == text, "encoded text does not decode back",
                  [&] { return Units(text) + " ->" + Escaped(*bytes); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool wholeCodePageChecked = CheckWholeCodePage();
    (void)wholeCodePageChecked;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string decoded = Cp1250Decode(bytes);
    FuzzCheck(decoded.size() == bytes.size(), "decoding does not give one character per byte",
              [&] { return Escaped(bytes); });
    const std::optional<Bytes> encoded = Cp1250Encode(decoded);
    FuzzCheck(encoded == Bytes(bytes), "bytes do not survive a decode and an encode",
              [&] { return Escaped(bytes) + " ->" + Units(decoded); });
    FuzzCheck(Cp1250ToUtf8(bytes) == Utf8Of(decoded),
              "Cp1250ToUtf8 is not the UTF-8 of the decoded text", [&] { return Escaped(bytes); });

    // The input as raw UTF-16 code units.
    std::u16string raw;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        raw += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    CheckUnicode(raw);

    // Text of the code page with one code unit of the input put in.
    if (size >= 3 && !decoded.empty()) {
        std::u16string mixed = decoded;
        mixed[data[0] % mixed.size()] = static_cast<char16_t>(data[1] | data[2] << 8);
        CheckUnicode(mixed);
    }
    return 0;
}
