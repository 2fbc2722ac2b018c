// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PicturePacing.h"
#include "platform/TrayClicks.h"
#include "platform/TrayIcon.h"

#include <QSystemTrayIcon>
#include <QTimer>

class Clock;

class QtTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    explicit QtTrayIcon(const Clock& clock);

    void setInTray(bool on) override;
    // Read from the Qt icon's own visibility, so no separate flag is kept for it.
    bool inTray() const override { return m_icon.isVisible(); }
    void setToolTip(const QString& tip) override;
    // Answered from m_toolTip rather than from the Qt icon.
    QString toolTip() const override { return m_toolTip; }
    void setIcon(const QImage& picture) override;
    // A desktop notification where a notification server runs, Qt's own balloon otherwise.
    void showBalloon(const QString& title, const QString& text, int iconKind) override;
    bool offerHostMenu(QMenu* menu) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void deliver(QSystemTrayIcon::ActivationReason reason);

    // A child, so that tests find what the tray is given.
    QSystemTrayIcon m_icon{this};
    TrayClicks m_clicks;
    QString m_toolTip;
    PicturePacing m_pacing;
};

class QtTrayIconFactory final : public TrayIconFactory {
    Q_OBJECT
public:
    explicit QtTrayIconFactory(const Clock& clock);
    // Each icon holds the factory's clock by reference, so that clock must outlive every icon
    // created here.
    std::unique_ptr<TrayIcon> create() override { return std::make_unique<QtTrayIcon>(m_clock); }
    bool trayAvailable() const override;

private:
    void checkAvailability();
    void setAvailable(bool available);

    // Held by reference: the clock passed in must outlive the factory.
    const Clock& m_clock;
    QTimer m_watch;
    bool m_available;
};
