// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class DriveTable;

namespace DriveOrder {
// Sort key of table entry i: "0" and the letter for a drive of the local computer, else the
// computer name and the letter ("0C", "\\SERVERD"), so every local key sorts below every
// remote one.
QString GetDNO(const DriveTable& table, int i, const QString& localComputer);
// Exchange sort of entries 1 to DriveCount into descending key order: remote drives first
// (computers from last to first, letters Z to A), then the local drives from Z to A.
void OrganizeDrives(DriveTable& table, const QString& localComputer);
} // namespace DriveOrder
