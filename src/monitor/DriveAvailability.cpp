// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/DriveAvailability.h"

#include "core/AppContext.h"
#include "platform/Platform.h"

DriveAvailability::DriveAvailability(const AppContext& ctx)
    : m_ctx(ctx)
{
}

void DriveAvailability::rescan()
{
    m_ctx.platform.driveProbe->rescan();
}

bool DriveAvailability::DriveAvailable(const QString& computer, const DriveRecord& drive) const
{
    if (drive.Letter.isEmpty())
        return false;
    // Another computer's drive is there while its last answer lists it; asking again
    // happens in the background.
    if (computer != m_ctx.LocalComputer)
        return m_ctx.platform.remoteVolumes->available(computer, drive.Letter.at(0));
    return m_ctx.platform.driveProbe->available(drive.Letter.at(0));
}
