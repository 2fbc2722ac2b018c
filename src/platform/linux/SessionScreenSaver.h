// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScreenSaver.h"

#include <QObject>

#include <memory>

class QDBusPendingCallWatcher;

// The desktop's screen saver as org.freedesktop.ScreenSaver on the session bus tells it: asked
// once whenever the service appears, then followed through its ActiveChanged signal, so
// running() costs no bus round trip. While no such service answers (no session bus at all
// included), `fallback` does.
class SessionScreenSaver final : public QObject, public ScreenSaver {
    Q_OBJECT
public:
    explicit SessionScreenSaver(std::unique_ptr<ScreenSaver> fallback);
    ~SessionScreenSaver() override;

    bool running() const override;

private Q_SLOTS:
    void onActiveChanged(bool active);

private:
    void askActive();
    void onAnswer(QDBusPendingCallWatcher* call);

    std::unique_ptr<ScreenSaver> m_fallback;
    bool m_serviceAnswers = false;
    bool m_active = false;
};
