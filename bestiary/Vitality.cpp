// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Vitality.h"

#include "bestiary/VitalityScan.h"
#include "core/IntText.h"

namespace velmar {

// Turns a dice count and bonus into vitality text and back. Both formatters share one routine that
// fills a caller's buffer; parsing hands a small sink to the shared scan, whose exceptions pass
// through before a partial value can be returned.
Bytes FormatVitality(std::int32_t dice, std::int32_t bonus) {
    char buffer[VitalityTextCapacity];
    return Bytes(FormatVitalityInto(buffer, dice, bonus));
}

std::string_view FormatVitalityInto(char (&buffer)[VitalityTextCapacity], std::int32_t dice,
                                    std::int32_t bonus) {
    char* p = IntToChars(buffer, dice);
    // IntToChars writes the minus of a negative bonus itself.
    if (bonus >= 0)
        *p++ = '+';
    p = IntToChars(p, bonus);
    return {buffer, static_cast<std::size_t>(p - buffer)};
}

namespace {

struct PlainVitality {
    Vitality value{0, 0};
    bool isNegative = false;

    void diceDigit(int digit, bool) { value.dice = value.dice * 10 + digit; }
    void negative() { isNegative = true; }
    // The scan reports the sign before this digit, so "12-2" stores -2.
    void bonusDigit(int digit) { value.bonus = isNegative ? -digit : digit; }
};

} // namespace

Vitality ParseVitality(std::string_view text) {
    PlainVitality sink;
    detail::ScanVitality(text, sink);
    return sink.value;
}

} // namespace velmar
