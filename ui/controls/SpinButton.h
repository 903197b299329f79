// SPDX-FileCopyrightText: 2026 Velmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An up/down arrow pair without text: the upper half over the lower half,
// each a small black triangle on a transparent background, greyed while the
// pair is disabled.
//
// Each half reports one event per click; held down, it repeats after 400 ms
// and then every 100 ms (and once more on release, as a click does). A click
// never moves the keyboard focus. The pair takes the focus by Tab, and while
// it has it, Up and Down click the upper and the lower half:
//   auto* s = new SpinButton(panel);  s->setGeometry(0, 0, 15, 33);
//   connect(s, &SpinButton::upClicked, ...);
//   // Tab onto it, then Up: one upClicked()
// A pair that serves inside another control takes no focus at all:
//   s->setFocusPolicy(Qt::NoFocus);

#include <QWidget>

class QToolButton;

namespace velmar {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int RepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit SpinButton(QWidget* parent);

    // Names the pair "what" and its halves "what o jednu více" and "what o
    // jednu méně" for a screen reader.
    void setAccessibleNames(const QString& what);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();
    // A half went down (also at each repeat), before its click.
    void pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeHalves();

    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace velmar
