// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rules of a spin edit's number, without the widget: a text, a minimum
// and a maximum.
//
// Reading converts the text without clamping; a text that is not a number
// reads as the minimum. Setting a value clamps it (below the minimum gives the
// minimum, else above the maximum gives the maximum) unless the minimum equals
// the maximum. Changing the bounds never touches the text. Leaving the field
// rewrites an out-of-range number clamped and keeps a non-number as typed:
//   SpinValue v(1, 4, 1); v.setText("5"); v.value() == 5;
//   v.clampText(); v.text() == "4";  v.setText("-"); v.value() == 1

#include "core/Bytes.h"

#include <cstdint>

namespace velmar {

class SpinValue {
public:
    SpinValue(std::int32_t minValue, std::int32_t maxValue, std::int32_t value);

    const Bytes& text() const { return m_text; }
    // Returns whether the text changed.
    bool setText(const Bytes& text);

    std::int32_t value() const;
    // Clamped set; returns whether the text changed.
    bool setValue(std::int64_t value);
    // value() + delta through the clamped set, as the arrows and Up/Down keys do.
    bool step(int delta) { return setValue(static_cast<std::int64_t>(value()) + delta); }
    // What losing the focus does; returns whether the text changed.
    bool clampText();

    std::int32_t minValue() const { return m_min; }
    std::int32_t maxValue() const { return m_max; }
    void setMinValue(std::int32_t v) { m_min = v; }
    void setMaxValue(std::int32_t v) { m_max = v; }

    std::int64_t clamp(std::int64_t value) const;

private:
    Bytes m_text;
    std::int32_t m_min;
    std::int32_t m_max;
};

} // namespace velmar
