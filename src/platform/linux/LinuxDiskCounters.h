// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DiskCounters.h"

#include <QSysInfo>

class Clock;
class LocalVolumes;

struct LinuxCounterPaths {
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
};

// The disk counters of this computer from each watched device's own sysfs stat file: per
// lettered volume as bytes per second between the last two refreshes, per whole disk as
// running byte totals. Only this computer ("\\.", or its host name in any letter case) can be
// opened.
class LinuxDiskCounters final : public DiskCounters {
public:
    LinuxDiskCounters(LocalVolumes& volumes, const Clock& clock, LinuxCounterPaths paths = {},
                      QString hostName = QSysInfo::machineHostName());
    std::unique_ptr<CounterSource> open(const QString& computer) override;

private:
    LocalVolumes& m_volumes;
    const Clock& m_clock;
    LinuxCounterPaths m_paths;
    QString m_hostName;
};
