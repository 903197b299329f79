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

#include "ui/controls/MessageSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>

#include <string>
#include <vector>

class ComboBox;
class SpinEdit;

class RecordingSink : public MessageSink {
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
    MessageSink* m_previous;
};

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The absolute path as the file system has it.
    std::string nativePath() const;
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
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
void TypeInto(ComboBox* box, const QString& text);
void TypeInto(SpinEdit* edit, const QString& text);
// Sends one key to the focused control (so it propagates as typed keys do).
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Opens the list and picks the item with the keyboard, as the user does.
void PickItem(ComboBox* box, int index);
