// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TrayIcon.h"

#include <QList>
#include <QPointer>

// A tray icon that only remembers what it was given.
class FakeTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    struct Balloon {
        QString title;
        QString text;
        int iconKind;
    };

    void setInTray(bool on) override { m_inTray = on; }
    bool inTray() const override { return m_inTray; }
    void setToolTip(const QString& tip) override { m_toolTip = tip; }
    QString toolTip() const override { return m_toolTip; }
    void setIcon(const QImage& picture) override
    {
        icon = picture;
        ++iconsSet;
    }
    void showBalloon(const QString& title, const QString& text, int iconKind) override
    {
        balloons.append({title, text, iconKind});
    }
    bool offerHostMenu(QMenu* menu) override
    {
        hostMenu = menu;
        return true;
    }

    QImage icon;
    int iconsSet = 0;
    QList<Balloon> balloons;
    QMenu* hostMenu = nullptr;

private:
    bool m_inTray = false;
    QString m_toolTip;
};

// Keeps every icon it made reachable, in creation order, while it is alive.
class FakeTrayIconFactory final : public TrayIconFactory {
    Q_OBJECT
public:
    std::unique_ptr<TrayIcon> create() override;
    // Icons alive now, in creation order.
    QList<FakeTrayIcon*> alive() const;
    bool trayAvailable() const override { return m_available; }
    // A tray host leaves or comes.
    void setTrayAvailable(bool available);

private:
    QList<QPointer<FakeTrayIcon>> m_created;
    bool m_available = true;
};
