// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/ScrollLockLight.h"

#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "platform/Clock.h"
#include "platform/KeyboardLight.h"
#include "platform/Platform.h"
#include "platform/ScreenSaver.h"

ScrollLockLight::ScrollLockLight(AppContext& ctx, KeyboardLight& light, ScreenSaver& screenSaver,
                                 std::function<bool()> inStandby)
    : m_ctx(ctx)
    , m_light(light)
    , m_screenSaver(screenSaver)
    , m_inStandby(std::move(inStandby))
{
}

void ScrollLockLight::SetScrollLockLed(bool wanted)
{
    if (!m_light.available()) {
        tellOnce(m_toldUnavailable, QStringLiteral("Flash ScrollLock Led does nothing here: ") +
                                        m_light.description());
        return;
    }
    // The known state first: it costs nothing, unlike the questions below.
    if (m_light.lit() == wanted)
        return;
    if (m_screenSaver.running() || m_inStandby())
        return;
    const qint64 now = m_ctx.platform.clock->monotonicMs();
    if (now < m_restUntilMs)
        return;
    // Each attempt reads the light back, so a request the system ignored is not counted as done.
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (m_light.setLit(wanted) == wanted)
            return;
    }
    // A light that does not follow (a keymap that allows no explicit change) would cost
    // every tick its attempts; it rests a while instead.
    m_restUntilMs = now + RestMs;
    tellOnce(m_toldStuck, QStringLiteral("The Scroll Lock light does not follow requests: ") +
                              m_light.description());
}

void ScrollLockLight::tellOnce(bool& told, const QString& message)
{
    if (told)
        return;
    told = true;
    m_ctx.log.LogError(message, ErrorLog::Error);
}
