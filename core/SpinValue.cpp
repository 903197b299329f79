// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/SpinValue.h"

#include "core/IntText.h"

namespace velmar {

// Keeps the text as the only stored value: reads parse it anew, and later writes end in setText,
// whose comparison gives the changed result. The constructor stores its value unclamped.
SpinValue::SpinValue(std::int32_t minValue, std::int32_t maxValue, std::int32_t value)
    : m_text(IntToStr(value)), m_min(minValue), m_max(maxValue) {}

bool SpinValue::setText(const Bytes& text) {
    if (text == m_text)
        return false;
    m_text = text;
    return true;
}

std::int32_t SpinValue::value() const {
    if (auto v = TryStrToInt(m_text))
        return *v;
    return m_min;
}

std::int64_t SpinValue::clamp(std::int64_t value) const {
    // Equal bounds switch clamping off: with 0 and 0, 7 stays 7.
    if (m_min == m_max)
        return value;
    if (value < m_min)
        return m_min;
    if (value > m_max)
        return m_max;
    return value;
}

bool SpinValue::setValue(std::int64_t value) {
    return setText(IntToStr(clamp(value)));
}

bool SpinValue::clampText() {
    auto v = TryStrToInt(m_text);
    // A number already in range returns here, so its text stays exactly as typed.
    if (!v || clamp(*v) == *v)
        return false;
    return setValue(*v);
}

} // namespace velmar
