// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct AppContext;
class DriveProbe;
struct DriveRecord;

// Whether a watched drive can be reached, asked at binding and for every drive on every
// cycle: one statvfs for a drive of this computer, the last answer of another computer's
// exporter for one of its drives; never a wait for the network.
class DriveAvailability {
public:
    explicit DriveAvailability(const AppContext& ctx);
    // At binding: the probe takes a fresh look at the volumes.
    void rescan();
    bool DriveAvailable(const QString& computer, const DriveRecord& drive) const;

private:
    const AppContext& m_ctx;
};
