// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DrivesSetting.h"

#include "core/DriveTable.h"

#include <QStringList>

QString encodeDrives(const DriveTable& table)
{
    QString text;
    // The real size, not DriveCount: a save between an emptying and a rebuild sees no records.
    for (int i = 1; i <= table.size(); ++i) {
        const DriveRecord& drive = table[i];
        text += drive.Computer + QLatin1Char('>') + drive.Letter + QLatin1Char('>') +
                (drive.Logging ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('|');
    }
    return text;
}

QList<SavedDrive> decodeDrives(const QString& text)
{
    QList<SavedDrive> drives;
    QStringList entries = text.split(QLatin1Char('|'));
    entries.removeLast(); // what follows the last "|" is no complete entry
    for (const QString& entry : entries) {
        const QStringList fields = entry.split(QLatin1Char('>'));
        if (fields.size() < 3)
            continue;
        const QString letter = fields[1].trimmed().toUpper();
        if (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('Z'))
            continue;
        bool isNumber = false;
        const qlonglong logging = fields[2].trimmed().toLongLong(&isNumber);
        if (!isNumber)
            continue;
        drives.append({fields[0], letter, logging != 0});
    }
    return drives;
}
