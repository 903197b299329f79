// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/ContentHash.h"

// Header-only use of the library: nothing is linked.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace velmar {

std::uint64_t ContentHash(const char* data, std::size_t size) {
    return XXH3_64bits(data, size);
}

struct ContentHasher::State {
    XXH3_state_t xxh;
};

ContentHasher::ContentHasher() : m_state(std::make_unique<State>()) {
    XXH3_64bits_reset(&m_state->xxh);
}

ContentHasher::~ContentHasher() = default;

ContentHasher& ContentHasher::add(std::string_view bytes) {
    XXH3_64bits_update(&m_state->xxh, bytes.data(), bytes.size());
    return *this;
}

std::uint64_t ContentHasher::value() const {
    return XXH3_64bits_digest(&m_state->xxh);
}

} // namespace velmar
