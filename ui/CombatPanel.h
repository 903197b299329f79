#pragma once
// The combat panel inside the bestiary group: GB with the four slot boxes
// g1..g4 and the check boxes N1..N4 above them.

#include <QObject>
#include <QString>

#include <array>

class QGroupBox;
class CheckBox;
class TDR;
namespace velmar {
class RandomSource;
}

class CombatPanel : public QObject {
    Q_OBJECT

public:
    CombatPanel(TDR& window, QGroupBox* b, velmar::RandomSource& random);
    ~CombatPanel() override;

    void PrepareSlots(const QString& name);
    void ResetSlots();

    QGroupBox* GB = nullptr;
    std::array<CheckBox*, 4> N{};

private:
    TDR& m_window;
    velmar::RandomSource& m_random;
};
