// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PowerEvents.h"

// Suspend notices from systemd-logind; without a system bus it simply stays silent.
class LogindPowerEvents final : public PowerEvents {
    Q_OBJECT
public:
    LogindPowerEvents();

private Q_SLOTS:
    void onPrepareForSleep(bool start);
};
