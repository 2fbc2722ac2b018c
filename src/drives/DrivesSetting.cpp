#include "drives/DrivesSetting.h"

#include "drives/DriveTable.h"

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
