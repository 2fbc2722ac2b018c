// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LightWatch.h"

LightWatch::LightWatch(std::size_t devices, int readsBetweenCalls)
    : m_shown(devices)
    , m_readsBetweenCalls(readsBetweenCalls)
    , m_readsSinceCall(readsBetweenCalls)
{
}

void LightWatch::restart(const std::vector<Motion>& shown)
{
    looked(shown);
    m_readsSinceCall = m_readsBetweenCalls;
}

void LightWatch::looked(const std::vector<Motion>& shown)
{
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i] = i < shown.size() ? shown[i] : 0;
}

bool LightWatch::mustLook(const std::vector<Motion>& motion)
{
    ++m_readsSinceCall;
    if (m_readsSinceCall < m_readsBetweenCalls || motion == m_shown)
        return false;
    m_shown = motion; // the same size: copies without allocating
    m_readsSinceCall = 0;
    return true;
}
