// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicturePacing.h"

#include "platform/Clock.h"

PicturePacing::PicturePacing(const Clock& clock, std::function<void(const QImage&)> handOver)
    : m_clock(clock)
    , m_handOver(std::move(handOver))
{
    m_wait.setSingleShot(true);
    QObject::connect(&m_wait, &QTimer::timeout, [this] {
        const QImage picture = m_waiting;
        m_waiting = QImage();
        this->handOver(picture);
    });
}

void PicturePacing::offer(const QImage& picture)
{
    const qint64 sinceLast = m_clock.monotonicMs() - m_handedAtMs;
    if (!m_handedAny || sinceLast >= MinimumIntervalMs) {
        m_wait.stop();
        m_waiting = QImage();
        handOver(picture);
        return;
    }
    m_waiting = picture;
    if (!m_wait.isActive())
        m_wait.start(int(MinimumIntervalMs - sinceLast));
}

void PicturePacing::handOver(const QImage& picture)
{
    m_handedAny = true;
    m_handedAtMs = m_clock.monotonicMs();
    m_handOver(picture);
}
