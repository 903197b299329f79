#pragma once
// The dice roller in the upper right corner: R "Kostka" and the radio group
// druh lying over its left part.

#include <QObject>

class QGroupBox;
class QPushButton;
class QWidget;
class RadioGroup;
class TDR;
namespace velmar {
class RandomSource;
}

class DicePanel : public QObject {
    Q_OBJECT

public:
    DicePanel(TDR& window, QWidget* client, velmar::RandomSource& random);
    ~DicePanel() override;

    QGroupBox* R = nullptr;
    RadioGroup* druh = nullptr;
    QPushButton* Button1 = nullptr;

private:
    TDR& m_window;
    velmar::RandomSource& m_random;
};
