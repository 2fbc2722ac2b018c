/*
 * Nothing to ask, so each lookUp answers on a later event-loop turn.
 */
#include "platform/RemoteVolumes.h"

#include <QTimer>

void NoRemoteVolumes::lookUp(const QString& computer)
{
    QTimer::singleShot(0, this, [this, computer] { Q_EMIT answered(computer); });
}
