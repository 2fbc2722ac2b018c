// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicturePacing.h"

#include "platform/Clock.h"

#include <algorithm>

PicturePacing::PicturePacing(const Clock& clock, std::function<void(const QImage&)> handOver)
    : m_clock(clock)
    , m_handOver(std::move(handOver))
{
    m_wait.setSingleShot(true);
    // The newest waiting picture is cleared before it goes, so a later offer starts afresh.
    QObject::connect(&m_wait, &QTimer::timeout, [this] {
        const QImage picture = m_waiting;
        m_waiting = QImage();
        this->handOver(picture);
    });
}

void PicturePacing::offer(const QImage& picture)
{
    const qint64 now = m_clock.monotonicMs();
    // The first picture always goes. With the turn at 100, an offer at 98 goes at once (98 >= 97),
    // while one at 90 waits 10 ms.
    if (!m_handedAny || now >= m_turnMs - EarlyMs) {
        m_wait.stop();
        m_waiting = QImage();
        handOver(picture);
        return;
    }
    m_waiting = picture;
    // A running timer is left alone: the newer picture takes the older one's place, keeping its
    // turn.
    if (!m_wait.isActive())
        m_wait.start(int(m_turnMs - now));
}

void PicturePacing::handOver(const QImage& picture)
{
    const qint64 now = m_clock.monotonicMs();
    // An early picture at 98 with the turn at 100 sets the next turn to 150, not 148.
    m_turnMs = (m_handedAny ? std::max(now, m_turnMs) : now) + MinimumIntervalMs;
    m_handedAny = true;
    m_handOver(picture);
}
