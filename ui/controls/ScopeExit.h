// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs its function when the scope is left, by return or by exception. The
// windows use it to show a logic record in their controls also after a call
// that threw part-way:
//   ScopeExit refresh([this] { showSlot(0); });
//   ArmSlot(slot, vitality, resilience, random);   // may throw

#include <utility>

namespace velmar {

template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

} // namespace velmar
