#pragma once

#include "platform/TrayIcon.h"

#include <QSystemTrayIcon>
#include <QTimer>

class QtTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    QtTrayIcon();

    void setInTray(bool on) override;
    bool inTray() const override { return m_icon.isVisible(); }
    void setToolTip(const QString& tip) override { m_icon.setToolTip(tip); }
    QString toolTip() const override { return m_icon.toolTip(); }
    void setIcon(const QImage& picture) override;
    void showBalloon(const QString& title, const QString& text, int iconKind) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void deliver(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon m_icon;
};

class QtTrayIconFactory final : public TrayIconFactory {
    Q_OBJECT
public:
    QtTrayIconFactory();
    std::unique_ptr<TrayIcon> create() override { return std::make_unique<QtTrayIcon>(); }
    bool trayAvailable() const override;

private:
    void checkAvailability();

    QTimer m_watch;
    bool m_available;
};
