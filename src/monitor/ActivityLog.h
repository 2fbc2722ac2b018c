// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the sampling cycle asks of the activity log: a line for a logged drive whose values
// changed.
class ActivityLog {
public:
    virtual ~ActivityLog() = default;
    // At most one line per clock second per drive.
    virtual void LogData(int index, double read, double write) = 0;
};
