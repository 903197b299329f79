// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A fast 64-bit hash of a file's bytes (XXH3), to tell whether a file still
// holds what was read from it. Not for security: it only has to notice an
// ordinary change.
//   ContentHash("a\r\n", 3) == ContentHasher().add("a").add("\r\n").value()

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace velmar {

std::uint64_t ContentHash(const char* data, std::size_t size);

// The same hash over bytes that come in pieces.
class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    ContentHasher& add(std::string_view bytes);
    std::uint64_t value() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace velmar
