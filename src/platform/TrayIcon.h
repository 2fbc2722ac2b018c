// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QMenu;

// One icon of the notification area. Events come back as signals on the GUI thread.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    using QObject::QObject;
    ~TrayIcon() override = default;

    virtual void setInTray(bool on) = 0;
    virtual bool inTray() const = 0;
    virtual void setToolTip(const QString& tip) = 0;
    virtual QString toolTip() const = 0;
    // An icon with no pixels set shows as blank (the margin icons).
    virtual void setIcon(const QImage& picture) = 0;
    virtual void showBalloon(const QString& title, const QString& text, int iconKind) = 0;
    // A menu for a tray host that shows the icon's menu itself (a StatusNotifierItem host reads
    // it over D-Bus and never asks the program to pop one up). The icon keeps it only where such
    // a host shows the icon, and says so; elsewhere the program's own pop-up is the only menu.
    // The menu stays the caller's and must outlive the icon.
    virtual bool offerHostMenu(QMenu* menu) = 0;

Q_SIGNALS:
    void buttonDown();
    void mouseUp(int button);
    void doubleClick();
};

class TrayIconFactory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayIconFactory() override = default;
    virtual std::unique_ptr<TrayIcon> create() = 0;
    // False while nothing shows tray icons (a bare window manager, a desktop without a tray).
    // Icons put into the tray meanwhile appear once a tray host comes.
    virtual bool trayAvailable() const = 0;

Q_SIGNALS:
    // A tray host came or went.
    void trayAvailabilityChanged(bool available);
};
