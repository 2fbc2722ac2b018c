// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeRemoteVolumes.h"

#include <QTimer>

void FakeRemoteVolumes::lookUp(const QString& computer)
{
    lookedUp.append(computer);
    m_held.append(computer);
    // A zero timer answers on the next turn of the event loop; the first such call answers every
    // lookup held by then.
    if (!holdAnswers)
        QTimer::singleShot(0, this, &FakeRemoteVolumes::answerNow);
}

void FakeRemoteVolumes::answerNow()
{
    // Taking the list first lets an answered handler call lookUp() again without touching the
    // loop.
    const QStringList held = std::exchange(m_held, {});
    for (const QString& computer : held)
        Q_EMIT answered(computer);
}
