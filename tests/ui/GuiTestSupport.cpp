// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GuiTestSupport.h"

#include "ui/Forms.h"
#include "ui/controls/Codec.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/SpinEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace velmar;

// Lets window tests observe and drive the program as a user would. RecordingSink and TrashHome
// replace process-wide state, the message sink and two environment variables, and put it back when
// destroyed, so such objects must end in the reverse order of their creation. The file helpers
// pass bytes through unchanged and report failures to QtTest. The typing and picking helpers give
// a control the focus and send it key events. Program holds the whole setting, with the windows
// created only by start().
RecordingSink::RecordingSink() : m_previous(CurrentMessageSink()) {
    SetMessageSink(this);
}

RecordingSink::~RecordingSink() {
    SetMessageSink(m_previous);
}

void RecordingSink::clear() {
    messages.clear();
    errors.clear();
}

QString TempWorkDir::path() const {
    return QFile::decodeName(QByteArray::fromStdString(m_dir.path()));
}

TrashHome::TrashHome() : m_previousHome(qgetenv("HOME")), m_previousData(qgetenv("XDG_DATA_HOME")) {
    // qFail records the failure but does not leave the constructor, so the variables are replaced,
    // and later restored, in either case.
    if (!m_home.isValid() || !QDir(m_home.path()).mkpath(".local/share"))
        QTest::qFail("cannot create a temporary home", __FILE__, __LINE__);
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(".local/share")));
}

TrashHome::~TrashHome() {
    qputenv("HOME", m_previousHome);
    // qgetenv gives an empty value for an unset variable too, so both cases end as unset.
    if (m_previousData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_previousData);
}

QStringList TrashHome::trashed() const {
    QDir files(m_home.filePath(".local/share/Trash/files"));
    // Hidden and System add dot files and broken links, which entryList would otherwise leave out.
    QStringList names =
        files.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QString TrashHome::trashedPath(const QString& name) const {
    return m_home.filePath(".local/share/Trash/files/" + name);
}

QString TrashHome::trashInfoPath(const QString& name) const {
    QFile info(m_home.filePath(".local/share/Trash/info/" + name + ".trashinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    // Takes the first Path= line and drops its five leading characters. The value stays as
    // written, with percent escapes not decoded; no such line gives an empty string.
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("Path="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

void WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    // A short write counts as a failure, not only a refused open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(name)), __FILE__, __LINE__);
}

QByteArray ReadBytes(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(name)), __FILE__, __LINE__);
        return {};
    }
    return file.readAll();
}

QByteArray BestiaryBytes(const std::vector<std::string>& lines) {
    QByteArray bytes;
    for (const auto& line : lines) {
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append("\r\n");
    }
    return bytes;
}

void WriteBestiary(const QString& name, const std::vector<std::string>& lines) {
    WriteBytes(name, BestiaryBytes(lines));
}

// Works on the top-level window of the widget, since only that can be active. False means that the
// window did not become active within QtTest's default time.
bool ShowActive(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void TypeInto(QWidget* control, const QString& text) {
    // Existing text is not cleared first, and an empty text only moves the focus.
    control->setFocus(Qt::OtherFocusReason);
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Printable ASCII goes as ordinary key clicks. Other characters, such as U+010D, do not
        // fit the char that keyClick takes, so they travel as the event's text with an unknown
        // key.
        if (c >= 0x20 && c < 0x7F)
            QTest::keyClick(control, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
}

void TypeInto(ComboBox* box, const QString& text) {
    // The cast selects the general overload; without it this function would call itself without
    // end.
    TypeInto(static_cast<QWidget*>(box), text);
}

void TypeInto(SpinEdit* edit, const QString& text) {
    TypeInto(edit->edit(), text);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The key goes to whatever holds the focus at this moment, so ShowActive or TypeInto normally
    // comes first.
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        QTest::qFail("no control has the focus", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

void PickItem(ComboBox* box, int index) {
    box->setFocus(Qt::OtherFocusReason);
    box->showPopup();
    QAbstractItemView* view = box->view();
    // Moving the current row alone chooses nothing; the Return key then confirms it as a user
    // would.
    view->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

QStringList ToUiLines(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        out.append(ToUi(line));
    return out;
}

namespace velmar::test {

Program::Program(std::uint32_t clockMilliseconds) : clock(clockMilliseconds) {}

// Defined here because the header only declares VelmarForms, and unique_ptr needs the complete
// type to delete it.
Program::~Program() = default;

void Program::start() {
    // By now dir and sink exist, so the windows start in the temporary directory and their
    // start-up messages are recorded.
    forms = std::make_unique<VelmarForms>(clock);
}

TDR* Program::dr() const {
    // Goes through the global Forms() rather than the forms member.
    return Forms().DR;
}

Tnova* Program::nova() const {
    return Forms().nova;
}

} // namespace velmar::test
