// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/CycleLight.h"

#include <QtGlobal>

#include <functional>

class KeyboardLight;
class ScreenSaver;
struct AppContext;

// The Scroll Lock light mirrors disk activity. It is left alone while the screen saver runs
// and in standby; a change made by the user or another program is undone at the next cycle;
// switching the option off or closing the program leaves it as it is. A cycle whose light
// already shows the wanted state asks nothing of the system.
class ScrollLockLight final : public CycleLight {
public:
    // Requests per cycle before the light counts as not following.
    static constexpr int MaxAttempts = 3;
    // How long a light that did not follow is left alone before it is asked again.
    static constexpr qint64 RestMs = 5000;

    // `inStandby` tells whether the system is between its suspend and resume notices.
    ScrollLockLight(AppContext& ctx, KeyboardLight& light, ScreenSaver& screenSaver,
                    std::function<bool()> inStandby);

    void SetScrollLockLed(bool wanted) override;

private:
    void tellOnce(bool& told, const QString& message);

    AppContext& m_ctx;
    KeyboardLight& m_light;
    ScreenSaver& m_screenSaver;
    std::function<bool()> m_inStandby;
    qint64 m_restUntilMs = 0;
    bool m_toldUnavailable = false;
    bool m_toldStuck = false;
};
