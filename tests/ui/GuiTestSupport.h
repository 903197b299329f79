// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the window tests share: a recording message sink, a temporary working
// directory, file helpers, finding controls by name, and typing and picking
// as the user does.
//
//   RecordingSink sink;            // messages and errors are recorded, not shown
//   TempWorkDir dir;               // current directory until the end of scope
//   WriteBestiary("orci.bst", {"Orc", "", "3k6+2", ...});
//   auto* cb = Find<ComboBox>(&window, "CB");  QVERIFY(cb);
//   PickItem(cb, 1);               // one changed(), text == item 1

#include "core/RandomSource.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/MessageSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {
class ComboBox;
class SpinEdit;
class TDR;
class Tnova;
class VelmarForms;
} // namespace velmar

class RecordingSink : public velmar::MessageSink {
public:
    RecordingSink();
    ~RecordingSink() override;
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    void message(const QString& text) override { messages.append(text); }
    void error(const QString& text) override { errors.append(text); }
    void clear();

    QStringList messages;
    QStringList errors;

private:
    velmar::MessageSink* m_previous;
};

// The shared temporary working directory, with its paths as Qt names them.
class TempWorkDir {
public:
    TempWorkDir() = default;
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    bool isValid() const { return true; } // construction throws otherwise
    QString path() const;
    // The absolute path as the file system has it.
    std::string nativePath() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

private:
    velmar::test::WorkingDir m_dir;
};

// A home of its own for the desktop's trash: HOME and XDG_DATA_HOME point
// into a temporary directory beside the working directories (on the same
// file system, so that deleted files go to this home's trash) until the end
// of scope.
class TrashHome {
public:
    TrashHome();
    ~TrashHome();
    TrashHome(const TrashHome&) = delete;
    TrashHome& operator=(const TrashHome&) = delete;

    // The names in the trash's files folder, sorted.
    QStringList trashed() const;
    QString trashedPath(const QString& name) const;
    // The Path= line of the trash's record of that name.
    QString trashInfoPath(const QString& name) const;

private:
    QTemporaryDir m_home;
    QByteArray m_previousHome;
    QByteArray m_previousData;
};

// Relative names are taken in the current directory. Failures fail the test.
void WriteBytes(const QString& name, const QByteArray& bytes);
QByteArray ReadBytes(const QString& name);
// Each line (code page 1250 bytes) followed by CR LF.
void WriteBestiary(const QString& name, const std::vector<std::string>& lines);
QByteArray BestiaryBytes(const std::vector<std::string>& lines);
// The lines (code page 1250 bytes) as the windows show them.
QStringList ToUiLines(const std::vector<std::string>& lines);

// The child of root with this object name, or nullptr after recording a
// test failure that names it; follow with QVERIFY(pointer).
template <class T> T* Find(QWidget* root, const char* objectName) {
    T* found = root ? root->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control named '%1' of the wanted kind")
                                    .arg(QString::fromLatin1(objectName))),
                     __FILE__, __LINE__);
    return found;
}

// Shows the widget's window and makes it active, so that focus works.
bool ShowActive(QWidget* widget);
// Gives the control the focus and types the text key by key, characters
// outside Latin-1 included. The combo and spin overloads type into the field.
void TypeInto(QWidget* control, const QString& text);
void TypeInto(velmar::ComboBox* box, const QString& text);
void TypeInto(velmar::SpinEdit* edit, const QString& text);
// Sends one key to the focused control (so it propagates as typed keys do).
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Opens the list and picks the item with the keyboard, as the user does.
void PickItem(velmar::ComboBox* box, int index);

namespace velmar::test {

// One program per test: a temporary working directory, a recording sink and,
// once start() runs, the six windows on a fixed clock, created in that order
// and destroyed in the reverse one. Files written before start() are there
// at start-up:
//   Program p;
//   WriteBestiary("a.bst", records({"Orc"}));
//   p.start();
//   p.dr()->CBS->text() == "a.bst";  QVERIFY(p.quiet());
class Program {
public:
    explicit Program(std::uint32_t clockMilliseconds = 0);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void start();
    TDR* dr() const;
    Tnova* nova() const;
    // No message and no error so far.
    bool quiet() const { return sink.messages.isEmpty() && sink.errors.isEmpty(); }
    // The messages and errors, for a failure's text.
    QString recorded() const { return (sink.messages + sink.errors).join(QStringLiteral(" | ")); }

    TempWorkDir dir;
    RecordingSink sink;
    FixedClock clock;
    std::unique_ptr<VelmarForms> forms;
};

} // namespace velmar::test
