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
    // Drives of other computers cannot be reached until their performance source exists.
    if (computer != m_ctx.LocalComputer || drive.Letter.isEmpty())
        return false;
    return m_ctx.platform.driveProbe->available(drive.Letter.at(0));
}
