// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An up/down arrow pair without text: the upper half over the lower half,
// each a small black triangle on a transparent background.
//
// Each half reports one event per click; held down, it repeats after 400 ms
// and then every 100 ms (and once more on release, as a click does). Neither
// half ever takes the keyboard focus, so clicking leaves it where it was:
//   auto* s = new SpinButton(panel);  s->setGeometry(0, 0, 15, 33);
//   connect(s, &SpinButton::upClicked, ...);

#include <QWidget>

class QToolButton;

class SpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int RepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit SpinButton(QWidget* parent);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();
    // A half went down (also at each repeat), before its click.
    void pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
