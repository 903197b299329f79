// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing the vitality line.
//
// The whole input is read as a vitality text: ParseVitality must agree with a
// reference reader written here, fail only with ConvertError and name the
// right text, and the editor's clamped reader ScanVitalityInto must follow
// its digit-by-digit rule, which gives the clamped ParseVitality result
// unless the dice count has a leading zero. The first five bytes also give a
// dice count and a bonus: FormatVitality must write them in the notation, and
// for dice 0..9999999 and bonus -9..9 ParseVitality must read them back,
// whatever follows.

#include "FuzzSupport.h"

#include "bestiary/Editing.h"
#include "bestiary/Vitality.h"
#include "core/Errors.h"
#include "core/SpinValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

using namespace velmar;
using namespace velmar::fuzz;

namespace {

constexpr std::size_t DiceWidth = 7;
constexpr std::int32_t DiceMin = 1, DiceMax = 10000;
constexpr std::int32_t BonusMin = -7, BonusMax = 7;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the dice count ends: the first sign among the first seven
// characters, or the eighth character.
std::size_t StopPosition(std::string_view text) {
    const std::size_t sign = text.substr(0, DiceWidth).find_first_of("+-");
    return sign == std::string_view::npos ? DiceWidth : sign;
}

struct Outcome {
    bool ok = false;
    std::int64_t dice = 0;
    std::int64_t bonus = 0;
    Bytes errorText; // what the ConvertError names when !ok
};

Outcome ReferenceParse(std::string_view text) {
    Outcome out;
    const std::size_t stop = StopPosition(text);
    for (std::size_t i = 0; i < std::min(stop, text.size()); ++i) {
        if (!IsDigit(text[i])) {
            out.errorText = Bytes(1, text[i]);
            return out;
        }
        out.dice = out.dice * 10 + (text[i] - '0');
    }
    if (stop + 1 >= text.size()) {
        out.errorText = Bytes(text);
        return out;
    }
    const char b = text[stop + 1];
    if (!IsDigit(b)) {
        out.errorText = Bytes(1, b);
        return out;
    }
    out.bonus = text[stop] == '-' ? -(b - '0') : b - '0';
    out.ok = true;
    return out;
}

std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The editor's reader: every step is a clamped assignment, and the state
// reached before a failure stays.
Outcome ReferenceScan(std::string_view text) {
    Outcome out;
    out.dice = Clamp(1, DiceMin, DiceMax);
    out.bonus = Clamp(1, BonusMin, BonusMax);
    const std::size_t stop = StopPosition(text);
    for (std::size_t i = 0; i < std::min(stop, text.size()); ++i) {
        if (!IsDigit(text[i])) {
            out.errorText = Bytes(1, text[i]);
            return out;
        }
        const int digit = text[i] - '0';
        out.dice = Clamp(i == 0 ? digit : 10 * out.dice + digit, DiceMin, DiceMax);
    }
    if (stop < text.size() && text[stop] == '-')
        out.bonus = Clamp(-1, BonusMin, BonusMax);
    if (stop + 1 >= text.size()) {
        out.errorText = Bytes(text);
        return out;
    }
    const char b = text[stop + 1];
    if (!IsDigit(b)) {
        out.errorText = Bytes(1, b);
        return out;
    }
    out.bonus = Clamp((b - '0') * out.bonus, BonusMin, BonusMax);
    out.ok = true;
    return out;
}

std::string Pair(std::int64_t dice, std::int64_t bonus) {
    return "dice " + std::to_string(dice) + ", bonus " + std::to_string(bonus);
}

void CheckParse(std::string_view text) {
    const Outcome expected = ReferenceParse(text);
    const std::string input = "input " + Escaped(text);
    try {
        const Vitality v = ParseVitality(text);
        FuzzCheck(expected.ok, "ParseVitality accepts a text it must refuse",
                  [&] { return input + " gave " + Pair(v.dice, v.bonus); });
        FuzzCheck(v.dice == expected.dice && v.bonus == expected.bonus,
                  "ParseVitality reads the wrong numbers", [&] {
                      return input + " gave " + Pair(v.dice, v.bonus) + ", expected " +
                             Pair(expected.dice, expected.bonus);
                  });
    } catch (const ConvertError& e) {
        FuzzCheck(!expected.ok, "ParseVitality refuses a readable text",
                  [&] { return input + ": " + e.what(); });
        const std::string message = ConvertError(expected.errorText).what();
        FuzzCheck(e.what() == message, "ParseVitality names the wrong text", [&] {
            return input + ": got \"" + e.what() + "\", expected \"" + message + "\"";
        });
    } catch (const std::exception& e) {
        FuzzFail("ParseVitality throws something other than ConvertError", input + ": " + e.what());
    } catch (...) {
        FuzzFail("ParseVitality throws a non-standard exception", input);
    }
}

void CheckScan(std::string_view text) {
    const Outcome expected = ReferenceScan(text);
    const std::string input = "input " + Escaped(text);
    // Start from values the scan must overwrite.
    SpinValue dice(DiceMin, DiceMax, 5000);
    SpinValue bonus(BonusMin, BonusMax, -3);
    bool ok = false;
    try {
        ScanVitalityInto(text, dice, bonus);
        ok = true;
    } catch (const ConvertError& e) {
        const std::string message = ConvertError(expected.errorText).what();
        FuzzCheck(!expected.ok, "ScanVitalityInto refuses a readable text",
                  [&] { return input + ": " + e.what(); });
        FuzzCheck(e.what() == message, "ScanVitalityInto names the wrong text", [&] {
            return input + ": got \"" + e.what() + "\", expected \"" + message + "\"";
        });
    } catch (const std::exception& e) {
        FuzzFail("ScanVitalityInto throws something other than ConvertError",
                 input + ": " + e.what());
    } catch (...) {
        FuzzFail("ScanVitalityInto throws a non-standard exception", input);
    }
    FuzzCheck(ok == expected.ok, "ScanVitalityInto accepts a text it must refuse",
              [&] { return input; });
    FuzzCheck(dice.value() == expected.dice && bonus.value() == expected.bonus,
              "ScanVitalityInto leaves the wrong values", [&] {
                  return input + " gave " + Pair(dice.value(), bonus.value()) + ", expected " +
                         Pair(expected.dice, expected.bonus);
              });
    FuzzCheck(dice.text() == std::to_string(dice.value()) &&
                  bonus.text() == std::to_string(bonus.value()),
              "ScanVitalityInto leaves a text that is not the plain number",
              [&] { return Escaped(dice.text()) + " " + Escaped(bonus.text()); });

    if (!ok)
        return;
    const bool leadingZero =
        text.size() >= 2 && text[0] == '0' && IsDigit(text[1]) && StopPosition(text) >= 2;
    if (leadingZero)
        return; // 0 clamps to 1 first, so "05" reads as 15: the digit rule, not a fault.
    const Vitality plain = ParseVitality(text);
    FuzzCheck(dice.value() == Clamp(plain.dice, DiceMin, DiceMax) &&
                  bonus.value() == Clamp(plain.bonus, BonusMin, BonusMax),
              "ScanVitalityInto disagrees with the clamped ParseVitality", [&] {
                  return input + " gave " + Pair(dice.value(), bonus.value()) + ", ParseVitality " +
                         Pair(plain.dice, plain.bonus);
              });
}

Bytes ReferenceFormat(std::int64_t dice, std::int64_t bonus) {
    return std::to_string(dice) + (bonus < 0 ? "" : "+") + std::to_string(bonus);
}

void CheckFormat(std::int32_t dice, std::int32_t bonus) {
    const Bytes text = FormatVitality(dice, bonus);
    FuzzCheck(text == ReferenceFormat(dice, bonus), "FormatVitality writes the wrong notation",
              [&] { return Pair(dice, bonus) + " gave " + Escaped(text); });
    CheckParse(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckParse(text);
    CheckScan(text);

    if (size < 5)
        return 0;
    FuzzInput in(data, size);
    const std::uint32_t raw = in.u32();
    const std::uint8_t rawBonus = in.byte();
    const std::string suffix = in.rest();

    // Any 32-bit dice count or bonus: the notation, and whatever the reader makes of it.
    CheckFormat(static_cast<std::int32_t>(raw), static_cast<std::int8_t>(rawBonus));
    CheckFormat(static_cast<std::int8_t>(rawBonus), static_cast<std::int32_t>(raw));

    // The readable range: seven digits of dice count and a one-digit bonus.
    const auto dice = static_cast<std::int32_t>(raw % 10000000);
    const std::int32_t bonus = rawBonus % 19 - 9;
    const Bytes line = FormatVitality(dice, bonus) + suffix;
    try {
        const Vitality v = ParseVitality(line);
        FuzzCheck(v == Vitality{dice, bonus}, "a formatted vitality does not read back", [&] {
            return Pair(dice, bonus) + " as " + Escaped(line) + " gave " + Pair(v.dice, v.bonus);
        });
    } catch (const Error& e) {
        FuzzFail("a formatted vitality cannot be read", Escaped(line) + ": " + e.what());
    }
    return 0;
}
