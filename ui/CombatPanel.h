// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The combat panel inside the bestiary group b: the group box GB with the
// four slot boxes g1..g4, and above each slot box the check box N1..N4 that
// arms and disarms its slot.
//
// Each slot keeps a CombatSlot record; the rules live in the combat
// library and this class only turns the controls into calls and shows the
// record again afterwards, also when a rule throws part-way. The labels
// lives1 and mc1 grow to the left from their right edges (x = 117 and
// x = 101); the mark label a1 keeps its left edge at x = 64. The ten
// controls z, lives, g, d, c, dse, cse, m, mc and msb of a slot are enabled
// and disabled together; the mark label never is, and it draws in the normal
// colour even while its slot box is disabled.
//
// Checking N1 reads the card lines 2 (vitality) and 5 (resilience) from the
// main window's memo at that moment; a missing line reads as the empty text,
// so an empty card fails the arming and leaves the box checked. The buttons
// take the focus before they read their amount, so an amount typed outside
// 0..1000 is clamped first:
//   panel.PrepareSlots("Orc");   // GB "Orc", N1 "Orc  1" .. N4 "Orc  4"
//   N1 checked                   // lives1 e.g. "14" from 2+0 and resilience 8
//   dse1 "5000", click d1        // dse1 "1000", lives1 "†"
//   panel.ResetSlots();          // every slot idle, N1 unchecked (one disarm)

#include "combat/CombatSlot.h"

#include <QObject>
#include <QString>

#include <array>

class QGroupBox;
class QPushButton;

namespace velmar {

class CheckBox;
class Label;
class SpinButton;
class SpinEdit;
class TDR;
class RandomSource;

class CombatPanel : public QObject {
    Q_OBJECT

public:
    // Amounts of damage and healing lie in this range.
    static constexpr int AmountMin = 0;
    static constexpr int AmountMax = 1000;

    // The controls of one slot, named in the window with the slot's digit.
    struct SlotControls {
        QGroupBox* g = nullptr;
        Label* z = nullptr;
        Label* lives = nullptr;
        Label* a = nullptr;
        QPushButton* d = nullptr;
        SpinEdit* dse = nullptr;
        QPushButton* c = nullptr;
        SpinEdit* cse = nullptr;
        Label* m = nullptr;
        Label* mc = nullptr;
        SpinButton* msb = nullptr;
    };

    CombatPanel(TDR& window, QGroupBox* b, RandomSource& random);
    ~CombatPanel() override;

    // Captions GB with the name and N1..N4 with the name, two spaces and the
    // slot's digit, and enables the check boxes.
    void PrepareSlots(const QString& name);
    // Returns every slot to idle, in order 1..4; a checked box is unchecked
    // last, which disarms its slot once more.
    void ResetSlots();

    void N1Click() { NClick(0); }
    void N2Click() { NClick(1); }
    void N3Click() { NClick(2); }
    void N4Click() { NClick(3); }
    void d1Click() { dClick(0); }
    void d2Click() { dClick(1); }
    void d3Click() { dClick(2); }
    void d4Click() { dClick(3); }
    void c1Click() { cClick(0); }
    void c2Click() { cClick(1); }
    void c3Click() { cClick(2); }
    void c4Click() { cClick(3); }
    void msb1UpClick() { msbUpClick(0); }
    void msb2UpClick() { msbUpClick(1); }
    void msb3UpClick() { msbUpClick(2); }
    void msb4UpClick() { msbUpClick(3); }
    void msb1DownClick() { msbDownClick(0); }
    void msb2DownClick() { msbDownClick(1); }
    void msb3DownClick() { msbDownClick(2); }
    void msb4DownClick() { msbDownClick(3); }

    // Index 0..3 stands for slot 1..4.
    const CombatSlot& slot(int index) const { return m_slots[index]; }
    const SlotControls& controls(int index) const { return m_controls[index]; }

    QGroupBox* GB = nullptr;
    std::array<CheckBox*, 4> N{};

private:
    void buildSlot(int index);
    void connectSlot(int index);

    // Arms the slot when its box is now checked, disarms it otherwise.
    void NClick(int index);
    void dClick(int index);
    void cClick(int index);
    void msbUpClick(int index);
    void msbDownClick(int index);

    // Gives the button the focus, so that the amount field it leaves is
    // clamped, and reads the amount.
    int takeAmount(QPushButton* button, SpinEdit* amount);
    // Copies the record to the slot's labels and enabled states.
    void showSlot(int index);

    TDR& m_window;
    RandomSource& m_random;
    std::array<CombatSlot, 4> m_slots{};
    std::array<SlotControls, 4> m_controls{};
};

} // namespace velmar
