// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Forms.h"

#include "ui/TAboutBox.h"
#include "ui/TDR.h"
#include "ui/TFilenam.h"
#include "ui/TSmaz.h"
#include "ui/Tnova.h"
#include "ui/Tsf.h"
#include "ui/controls/MessageSink.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

// The pictures are compiled into the static window library, which Qt does
// not register by itself.
static void InitResources() {
    Q_INIT_RESOURCE(velmar);
}

namespace {

// During start-up the main window and the editor both load the first
// bestiary file; when it cannot be read the user hears of it once.
class StartUpSink : public MessageSink {
public:
    StartUpSink() : m_next(CurrentMessageSink()) { SetMessageSink(this); }
    ~StartUpSink() override { SetMessageSink(m_next); }
    void message(const QString& text) override { m_next->message(text); }
    void error(const QString& text) override {
        if (m_shown.contains(text))
            return;
        m_shown.append(text);
        m_next->error(text);
    }

private:
    MessageSink* m_next;
    QStringList m_shown;
};

} // namespace

FormSet& Forms() {
    static FormSet forms;
    return forms;
}

VelmarForms::VelmarForms(const velmar::Clock& clock) : m_random(clock) {
    InitResources();
    QIcon icon(":/velmar/icon.png");
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QString(":/velmar/icon-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    FormSet& f = Forms();
    StartUpSink startUp;
    f.DR = new TDR(m_random);
    Guard([&] { f.DR->FormCreate(); });
    f.DR->show();
    f.sf = new Tsf();
    Guard([&] { f.sf->FormCreate(); });
    f.sf->show();
    f.nova = new Tnova();
    Guard([&] { f.nova->FormCreate(); });
    f.Filenam = new TFilenam();
    Guard([&] { f.Filenam->FormCreate(); });
    f.Smaz = new TSmaz();
    Guard([&] { f.Smaz->FormCreate(); });
    f.AboutBox = new TAboutBox();
    Guard([&] { f.AboutBox->FormCreate(); });
}

VelmarForms::~VelmarForms() {
    FormSet& f = Forms();
    delete f.AboutBox;
    delete f.Smaz;
    delete f.Filenam;
    delete f.nova;
    delete f.sf;
    delete f.DR;
    f = FormSet{};
}
