#include "ui/CombatPanel.h"

#include "ui/TDR.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Fonts.h"

#include <QGroupBox>

CombatPanel::CombatPanel(TDR& window, QGroupBox* b, velmar::RandomSource& random)
    : QObject(&window), m_window(window), m_random(random) {
    GB = new QGroupBox(b);
    GB->setObjectName("GB");
    GB->setGeometry(8, 368, 553, 209);
    const int lefts[4] = {16, 152, 288, 424};
    for (int i = 0; i < 4; ++i) {
        N[i] = new CheckBox(b);
        N[i]->setObjectName(QString("N%1").arg(i + 1));
        N[i]->setGeometry(lefts[i], 400, 125, 17);
        N[i]->setFont(BardFont(13));
        N[i]->setEnabled(false);
    }
}

CombatPanel::~CombatPanel() = default;

void CombatPanel::PrepareSlots(const QString& name) {
    GB->setTitle(name);
    for (int i = 0; i < 4; ++i) {
        N[i]->setEnabled(true);
        N[i]->setText(name + QString("  %1").arg(i + 1));
    }
}

void CombatPanel::ResetSlots() {
    for (auto* box : N)
        box->setChecked(false);
}
