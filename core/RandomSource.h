// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's one pseudo-random generator and the clock that reseeds it.
//
// Draw(n) steps seed := seed * 134775813 + 1 (mod 2^32) and returns
// floor(seed * n / 2^32), a number in 0..n-1. Reseed() takes the milliseconds
// since midnight, UTC, from the clock it was given. The seed starts at 0:
//   RandomSource r(clock); r.Draw(8) == 0   // seed 1, (1 * 8) >> 32
// It does not own the clock; tests pass a fixed one.

#include <cstdint>

namespace velmar {

class Clock {
public:
    virtual ~Clock() = default;
    // ((hour * 60 + minute) * 60 + second) * 1000 + millisecond, in UTC.
    virtual std::uint32_t MillisecondsSinceMidnightUtc() const = 0;
};

class SystemClock : public Clock {
public:
    std::uint32_t MillisecondsSinceMidnightUtc() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(std::uint32_t ms = 0) : m_ms(ms) {}
    void setMilliseconds(std::uint32_t ms) { m_ms = ms; }
    std::uint32_t MillisecondsSinceMidnightUtc() const override { return m_ms; }

private:
    std::uint32_t m_ms;
};

class RandomSource {
public:
    static constexpr std::uint32_t Multiplier = 0x08088405u;

    explicit RandomSource(const Clock& clock) : m_clock(&clock) {}

    // n >= 1.
    std::uint32_t Draw(std::uint32_t n) {
        m_seed = m_seed * Multiplier + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_seed) * n) >> 32);
    }
    void Reseed() { m_seed = m_clock->MillisecondsSinceMidnightUtc(); }

    std::uint32_t seed() const { return m_seed; }
    void setSeed(std::uint32_t seed) { m_seed = seed; }

    static std::uint32_t NextSeed(std::uint32_t seed) { return seed * Multiplier + 1u; }

private:
    const Clock* m_clock;
    std::uint32_t m_seed = 0;
};

} // namespace velmar
