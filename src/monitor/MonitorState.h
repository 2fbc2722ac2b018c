#pragma once

#include "platform/PerfData.h"

#include <QString>

#include <memory>
#include <vector>

// What counter binding leaves for the sampling cycle; indexed like the drive table.
struct MonitorState {
    std::unique_ptr<PerfRefresher> Refresher; // none when it could not be made
    std::vector<double> PrevRead;             // -2 for a drive that got a counter
    std::vector<double> PrevWrite;
    std::vector<double> PrevRawRead; // last non-zero running totals of the raw class
    std::vector<double> PrevRawWrite;
    std::vector<QString> TrayTips; // "Logical Disk " + computer + "\" + drive text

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
