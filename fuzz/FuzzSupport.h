// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers shared by the fuzz targets: a reader that turns the fuzzer's bytes
// into structured choices, and the check that stops a run on a broken
// property.
//
// FuzzInput hands out the input byte by byte and never fails: once the bytes
// are used up every read gives zero or an empty string, so a target can read
// as much as it likes from any input. FuzzCheck prints what went wrong and
// aborts, which libFuzzer reports as a crash and the replay test as a
// failure. Neither knows anything of the code under test. Example:
//   FuzzInput in(data, size);            // bytes 07 41 42
//   in.byte() == 7; in.text(2) == "AB"; in.byte() == 0; in.empty() == true
//   FuzzCheck(lines.size() % 16 == 0, "line count after a save",
//             [&] { return std::to_string(lines.size()); });

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmar::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return m_pos >= m_data.size(); }
    std::size_t remaining() const { return m_data.size() - m_pos; }

    std::uint8_t byte() {
        if (empty())
            return 0;
        return static_cast<std::uint8_t>(m_data[m_pos++]);
    }

    // Little-endian, zero-filled past the end.
    std::uint32_t u32() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t{byte()} << shift;
        return value;
    }

    // Up to count bytes, fewer at the end of the input.
    std::string text(std::size_t count) {
        const std::size_t n = count < remaining() ? count : remaining();
        std::string result(m_data.substr(m_pos, n));
        m_pos += n;
        return result;
    }

    std::string rest() { return text(remaining()); }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
};

[[noreturn]] inline void FuzzFail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "  %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void FuzzCheck(bool ok, const char* what) {
    if (!ok)
        FuzzFail(what, {});
}

// The detail is a callable giving the text, built only when the check fails.
template <class Detail> void FuzzCheck(bool ok, const char* what, Detail&& detail) {
    if (!ok)
        FuzzFail(what, std::string(detail()));
}

// A byte string in a readable form for failure messages: printable ASCII as
// it is, everything else as \xNN.
inline std::string Escaped(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out + "\"";
}

} // namespace velmar::fuzz
