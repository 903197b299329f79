// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiar/lib/Parts.h"

#include "core/Parallel.h"

#include <algorithm>
#include <atomic>

namespace velmar::bestiar {
namespace {

std::atomic<std::size_t> ThePartBytes{DefaultPartBytes};

// Parts a thread of the pool may take in turn.
constexpr std::size_t PartsPerThread = 4;

} // namespace

std::size_t PartBytes() {
    return ThePartBytes.load(std::memory_order_relaxed);
}

void SetPartBytes(std::size_t bytes) {
    ThePartBytes.store(bytes < 64 ? DefaultPartBytes : bytes, std::memory_order_relaxed);
}

std::size_t PartsFor(std::size_t size) {
    // A small file does not wake the pool.
    const std::size_t parts = size / PartBytes();
    return parts <= 1 ? 1 : std::min(parts, MostParts());
}

std::size_t MostParts() {
    return PartsPerThread * ParallelWidth();
}

} // namespace velmar::bestiar
