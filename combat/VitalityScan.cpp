#include "combat/VitalityScan.h"

#include "core/Errors.h"

namespace velmar::combat_internal {

namespace {

constexpr std::size_t MaxDiceDigits = 7;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

VitalityDice ScanVitality(const Bytes& text) {
    VitalityDice result;
    // Index of the sign, counted from 0; MaxDiceDigits when the dice digits
    // fill all seven places and the next character takes the sign's place.
    std::size_t sign = MaxDiceDigits;
    for (std::size_t i = 0; i < MaxDiceDigits; ++i) {
        if (i >= text.size())
            throw ConvertError(text);
        const char c = text[i];
        if (c == '+' || c == '-') {
            sign = i;
            break;
        }
        if (!IsDigit(c))
            throw ConvertError(Bytes(1, c));
        result.DiceCount = result.DiceCount * 10 + (c - '0');
    }
    if (sign + 1 >= text.size())
        throw ConvertError(text);
    const char digit = text[sign + 1];
    if (!IsDigit(digit))
        throw ConvertError(Bytes(1, digit));
    result.DiceBonus = digit - '0';
    if (text[sign] == '-')
        result.DiceBonus = -result.DiceBonus;
    return result;
}

} // namespace velmar::combat_internal
