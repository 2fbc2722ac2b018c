// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The balloon of a tray icon that Qt does not show itself: its title and text, as they are,
// next to the icon, until it is clicked or ten seconds have passed. One at a time, as with Qt's
// own balloons: a new one takes the place of the last.
class TrayBalloon final : public QWidget {
    Q_OBJECT
public:
    // `icon` in the desktop's coordinates; an empty one puts the balloon at the pointer.
    static void show(const QString& title, const QString& text, bool information,
                     const QRect& icon);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    TrayBalloon(const QString& title, const QString& text, bool information);
    void place(const QRect& icon);

    int m_timer = 0;
};
