// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The six windows, each created once at start-up and living until the end.
// Handlers reach the other windows directly through these single instances,
// e.g. Forms().DR->FormCreate() refreshes the main window.

#include "core/RandomSource.h"

#include <memory>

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

FormSet& Forms();

// Creates the six windows in their order, runs each create handler (an error
// there is shown and start-up goes on), then shows the main window and the
// splash. Destroying it destroys the windows. Tests make one per case with a
// fixed clock; the program makes one with the system clock.
class VelmarForms {
public:
    explicit VelmarForms(const velmar::Clock& clock);
    ~VelmarForms();
    VelmarForms(const VelmarForms&) = delete;
    VelmarForms& operator=(const VelmarForms&) = delete;

    velmar::RandomSource& random() { return m_random; }

private:
    velmar::RandomSource m_random;
};
