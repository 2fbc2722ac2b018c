// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IdleTrim.h"

#include "platform/MemoryTrim.h"

IdleTrim::IdleTrim(MemoryTrim& trim, int settleMs)
    : m_trim(trim)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { m_trim.trim(); });
}

void IdleTrim::userLeft()
{
    // Each start restarts the countdown, so repeated leaving gives one trim settleMs after the
    // last; userCame before then cancels it.
    m_settle.start();
}

void IdleTrim::userCame()
{
    m_settle.stop();
}
