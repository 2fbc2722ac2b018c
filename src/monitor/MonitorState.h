// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/ActivityHistory.h"
#include "platform/DiskCounters.h"

#include <QString>

#include <memory>
#include <vector>

// The counter source of one computer; every drive of that computer watches its counter there.
struct ComputerCounters {
    QString computer; // "\\HOST"
    std::unique_ptr<CounterSource> source;
};

// What counter binding leaves for the sampling cycle; indexed like the drive table.
struct MonitorState {
    std::vector<ComputerCounters> counterSources; // one per computer, each refreshed once a cycle
    std::vector<double> PrevRead;                 // -2 for a drive that got a counter
    std::vector<double> PrevWrite;
    std::vector<double> PrevRawRead; // last non-zero running totals of whole disks
    std::vector<double> PrevRawWrite;
    std::vector<QString> TrayTips; // "Logical Disk " + computer + "\" + drive text
    bool inStandby = false;        // no cycle runs while the system sleeps
    ActivityHistory history;       // follows the table at each binding, fed by the cycle

    // Everything zero or empty for drives 1 to `count`.
    void reset(int count)
    {
        const size_t size = size_t(count) + 1;
        PrevRead.assign(size, 0);
        PrevWrite.assign(size, 0);
        PrevRawRead.assign(size, 0);
        PrevRawWrite.assign(size, 0);
        TrayTips.assign(size, QString());
    }
};
