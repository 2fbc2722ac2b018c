#pragma once

#include "platform/PerfData.h"

#include <QSysInfo>

class Clock;
class LocalVolumes;

struct LinuxPerfPaths {
    QString diskstats = QStringLiteral("/proc/diskstats");
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
};

// Performance data of this computer from /proc/diskstats: the formatted logical-disk class
// (one object per lettered volume, bytes per second between the last two refreshes) and the
// raw physical-disk class (one object per whole disk, running byte totals). Other computers
// are not reachable until their own source exists.
class LinuxPerfData final : public PerfData {
public:
    LinuxPerfData(LocalVolumes& volumes, const Clock& clock, LinuxPerfPaths paths = {},
                  QString hostName = QSysInfo::machineHostName());
    std::unique_ptr<PerfService> GetObject(const QString& moniker) override;

private:
    LocalVolumes& m_volumes;
    const Clock& m_clock;
    LinuxPerfPaths m_paths;
    QString m_hostName;
};
