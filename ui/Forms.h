// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The six windows, each created once at start-up and living until the end.
// Handlers reach the other windows directly through these single instances,
// e.g. Forms().DR->FormCreate() refreshes the main window.
//
// Ownership: a top-level window or a panel (no Qt parent) is owned by exactly
// one std::unique_ptr; every widget inside a window is owned by its Qt
// parent. VelmarForms owns the six windows and Forms() hands out plain
// pointers to them, all null while no VelmarForms lives.

#include "core/RandomSource.h"

#include <memory>

namespace velmar {

class TDR;
class Tsf;
class Tnova;
class TFilenam;
class TSmaz;
class TAboutBox;

struct FormSet {
    TDR* DR = nullptr;
    Tsf* sf = nullptr;
    Tnova* nova = nullptr;
    TFilenam* Filenam = nullptr;
    TSmaz* Smaz = nullptr;
    TAboutBox* AboutBox = nullptr;
};

const FormSet& Forms();

// Creates the six windows in their order, runs each create handler (an error
// there is shown and start-up goes on), then shows the main window and the
// splash. Destroying it destroys the windows. Tests make one per case with a
// fixed clock; the program makes one with the system clock.
class VelmarForms {
public:
    explicit VelmarForms(const Clock& clock);
    ~VelmarForms();
    VelmarForms(const VelmarForms&) = delete;
    VelmarForms& operator=(const VelmarForms&) = delete;

    RandomSource& random() { return m_random; }
    const FormSet& forms() const { return m_forms; }

private:
    RandomSource m_random;
    FormSet m_forms;
    std::unique_ptr<TDR> m_DR;
    std::unique_ptr<Tsf> m_sf;
    std::unique_ptr<Tnova> m_nova;
    std::unique_ptr<TFilenam> m_Filenam;
    std::unique_ptr<TSmaz> m_Smaz;
    std::unique_ptr<TAboutBox> m_AboutBox;
};

} // namespace velmar
