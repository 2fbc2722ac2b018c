// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveOrder.h"

#include "core/DriveTable.h"

QString DriveOrder::GetDNO(const DriveTable& table, int i, const QString& localComputer)
{
    const DriveRecord& r = table[i];
    // A local key starts with "0", whose code is below that of "\", with which every remote key
    // starts.
    if (r.Computer == localComputer)
        return QLatin1Char('0') + r.Letter;
    return r.Computer + r.Letter;
}

void DriveOrder::OrganizeDrives(DriveTable& table, const QString& localComputer)
{
    // Entries are 1-based. Example: "0C" at 1 and "0D" at 2: for i = 2, j = 1, "0C" < "0D" swaps
    // them, leaving "0D" first.
    for (int i = 1; i <= table.DriveCount; ++i) {
        for (int j = 1; j <= table.DriveCount; ++j) {
            if (j == i)
                continue;
            // By character code, as the keys are compared nowhere else.
            if (GetDNO(table, j, localComputer)
                    .compare(GetDNO(table, i, localComputer), Qt::CaseSensitive) < 0)
                table.swap(i, j);
        }
    }
}
