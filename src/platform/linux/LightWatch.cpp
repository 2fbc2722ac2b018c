// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/LightWatch.h"

#include <algorithm>

namespace {
bool anyMoved(const std::vector<LightWatch::Motion>& motion)
{
    return std::any_of(motion.begin(), motion.end(), [](LightWatch::Motion m) { return m != 0; });
}
} // namespace

LightWatch::LightWatch(std::size_t devices, int intervalsBetweenCalls)
    : m_shown(devices)
    , m_intervalsBetweenCalls(intervalsBetweenCalls)
    , m_intervalsSinceCall(intervalsBetweenCalls)
{
}

void LightWatch::restart(const std::vector<Motion>& shown)
{
    looked(shown);
    m_intervalsSinceCall = m_intervalsBetweenCalls;
    space(m_shown);
}

void LightWatch::looked(const std::vector<Motion>& shown)
{
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i] = i < shown.size() ? shown[i] : 0;
}

bool LightWatch::mustLook(const std::vector<Motion>& motion)
{
    m_intervalsSinceCall += m_spacing;
    if (motion == m_shown) {
        space(motion);
        return false;
    }
    if (m_intervalsSinceCall < m_intervalsBetweenCalls) {
        // The change waits for the first read that may call, which then sees how things stand.
        m_spacing = m_intervalsBetweenCalls - m_intervalsSinceCall;
        return false;
    }
    m_shown = motion; // the same size: copies without allocating
    m_intervalsSinceCall = 0;
    space(motion);
    return true;
}

void LightWatch::space(const std::vector<Motion>& motion)
{
    // Reading between two pictures would only tell which part of the span a device moved in.
    m_spacing = anyMoved(motion) || anyMoved(m_shown) ? m_intervalsBetweenCalls : 1;
}
