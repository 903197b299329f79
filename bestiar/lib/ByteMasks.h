// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The byte classes the check and the survey of parts look for, 64 bytes at
// a time: a bit a byte for CR, for LF, and for the bytes that are never
// clean (NUL and the five bytes code page 1250 leaves undefined). Used only
// inside the library.

#include "bestiar/lib/Unicode.h"

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace velmar::bestiar {

// Bytes that need a look: CR, LF, NUL and the undefined ones.
struct SpecialBytes {
    std::array<bool, 256> special{};
    SpecialBytes() {
        special['\r'] = special['\n'] = special[0] = true;
        for (unsigned b = 0x80; b < 256; ++b)
            special[b] = IsUndefinedCp1250Byte(static_cast<unsigned char>(b));
    }
};

// Per block of 64 bytes, a bit for each byte: CR, LF, and the bytes that are
// never clean (NUL and the undefined ones).
struct BlockMasks {
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t odd;
};

#if defined(__SSE2__)
constexpr unsigned char OddBytes[] = {0, 0x81, 0x83, 0x88, 0x90, 0x98};

__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i a, __m256i b, char c) {
    const __m256i v = _mm256_set1_epi8(c);
    const auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, v)));
    const auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, v)));
    return lo | (std::uint64_t{hi} << 32);
}

__attribute__((target("avx2"))) inline BlockMasks MasksAvx2(const char* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    std::uint64_t odd = 0;
    for (const unsigned char c : OddBytes)
        odd |= Mask64(a, b, static_cast<char>(c));
    return {Mask64(a, b, '\r'), Mask64(a, b, '\n'), odd};
}

inline BlockMasks MasksSse2(const char* p) {
    BlockMasks m{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto bits = [&](char c) {
            return std::uint64_t{static_cast<std::uint32_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))))}
                   << (16 * k);
        };
        m.cr |= bits('\r');
        m.lf |= bits('\n');
        for (const unsigned char c : OddBytes)
            m.odd |= bits(static_cast<char>(c));
    }
    return m;
}

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The set bits of a word, counted inline also where the build leaves out
// the POPCNT instruction (std::popcount then calls a library routine).
inline std::size_t BitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

#if !defined(__SSE2__)
inline BlockMasks MasksScalar(const char* p) {
    static const SpecialBytes table;
    BlockMasks m{0, 0, 0};
    for (unsigned k = 0; k < 64; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        m.cr |= std::uint64_t{c == '\r'} << k;
        m.lf |= std::uint64_t{c == '\n'} << k;
        m.odd |= std::uint64_t{c != '\r' && c != '\n' && table.special[c]} << k;
    }
    return m;
}
#endif

} // namespace velmar::bestiar
