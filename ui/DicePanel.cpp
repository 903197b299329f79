#include "ui/DicePanel.h"

#include "ui/TDR.h"
#include "ui/controls/Fonts.h"
#include "ui/controls/RadioGroup.h"

#include <QGroupBox>
#include <QPushButton>

DicePanel::DicePanel(TDR& window, QWidget* client, velmar::RandomSource& random)
    : QObject(&window), m_window(window), m_random(random) {
    R = new QGroupBox("Kostka", client);
    R->setObjectName("R");
    R->setGeometry(592, 8, 265, 265);
    R->setFont(BardFont(21));
    druh = new RadioGroup(client, "Druh",
                          {"2", "4", "6", "8", "10", "12", "20", "100", "1000"});
    druh->setObjectName("druh");
    druh->setGeometry(600, 40, 89, 225);
    druh->setFont(ExocetFont(15));
    Button1 = new QPushButton(QString::fromUtf8("Házej"), R);
    Button1->setObjectName("Button1");
    Button1->setGeometry(128, 232, 105, 25);
    Button1->setFont(ExocetFont(15));
    window.setDefaultButton(Button1);
}

DicePanel::~DicePanel() = default;
