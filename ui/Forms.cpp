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
// not register by itself; its macro works only outside a namespace.
static void InitResources() {
    Q_INIT_RESOURCE(velmar);
}

namespace velmar {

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

namespace {

// The one living set of windows; handlers reach each other through it.
const VelmarForms* g_running = nullptr;

const FormSet NoForms;

template <class Window>
Window* Create(std::unique_ptr<Window>& owner, Window*& handedOut, Window* window) {
    owner.reset(window);
    handedOut = window;
    return window;
}

template <class Window> void Destroy(std::unique_ptr<Window>& owner, Window*& handedOut) {
    handedOut = nullptr;
    owner.reset();
}

} // namespace

const FormSet& Forms() {
    return g_running ? g_running->forms() : NoForms;
}

VelmarForms::VelmarForms(const Clock& clock) : m_random(clock) {
    InitResources();
    QIcon icon(":/velmar/icon.png");
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QString(":/velmar/icon-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    g_running = this;
    FormSet& f = m_forms;
    StartUpSink startUp;
    Create(m_DR, f.DR, new TDR(m_random));
    Guard([&] { f.DR->FormCreate(); });
    f.DR->show();
    Create(m_sf, f.sf, new Tsf());
    Guard([&] { f.sf->FormCreate(); });
    f.sf->show();
    Create(m_nova, f.nova, new Tnova());
    Guard([&] { f.nova->FormCreate(); });
    Create(m_Filenam, f.Filenam, new TFilenam());
    Guard([&] { f.Filenam->FormCreate(); });
    Create(m_Smaz, f.Smaz, new TSmaz());
    Guard([&] { f.Smaz->FormCreate(); });
    Create(m_AboutBox, f.AboutBox, new TAboutBox());
    Guard([&] { f.AboutBox->FormCreate(); });
}

VelmarForms::~VelmarForms() {
    // In the reverse order of creation; a window being destroyed is no
    // longer handed out.
    Destroy(m_AboutBox, m_forms.AboutBox);
    Destroy(m_Smaz, m_forms.Smaz);
    Destroy(m_Filenam, m_forms.Filenam);
    Destroy(m_nova, m_forms.nova);
    Destroy(m_sf, m_forms.sf);
    Destroy(m_DR, m_forms.DR);
    if (g_running == this)
        g_running = nullptr;
}

} // namespace velmar
