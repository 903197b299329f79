// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bestiary/Vitality.h"

#include "bestiary/VitalityScan.h"
#include "core/IntText.h"

namespace velmar {

Bytes FormatVitality(std::int32_t dice, std::int32_t bonus) {
    Bytes text = IntToStr(dice);
    if (bonus >= 0)
        text += '+';
    text += IntToStr(bonus);
    return text;
}

namespace {

struct PlainVitality {
    Vitality value{0, 0};
    bool isNegative = false;

    void diceDigit(int digit, bool) { value.dice = value.dice * 10 + digit; }
    void negative() { isNegative = true; }
    void bonusDigit(int digit) { value.bonus = isNegative ? -digit : digit; }
};

} // namespace

Vitality ParseVitality(std::string_view text) {
    PlainVitality sink;
    detail::ScanVitality(text, sink);
    return sink.value;
}

} // namespace velmar
