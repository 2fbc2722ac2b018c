#include "WatchedDrives.h"

#include "RunTool.h"
#include "VirtualDesktop.h"

#include <QSettings>
#include <QSysInfo>

QHash<QString, QString> driveLetters(const VirtualDesktop& desktop)
{
    QProcess list;
    list.setProcessEnvironment(desktop.programEnvironment());
    list.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--list")});
    list.waitForFinished(30000);
    QHash<QString, QString> byMountPoint;
    for (const QString& line :
         QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 6)
            byMountPoint.insert(fields[5], fields[0]);
    }
    return byMountPoint;
}

void watchDrives(const VirtualDesktop& desktop, const QStringList& letters, bool merged)
{
    const QString computer = QStringLiteral("\\\\") + QSysInfo::machineHostName();
    QString drives;
    for (const QString& letter : letters)
        drives += computer + QLatin1Char('>') + letter + QStringLiteral(">0|");
    QSettings settings(desktop.settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Preferences/Drives"), drives);
    settings.setValue(QStringLiteral("Preferences/MergeIcons"), merged ? "1" : "0");
    settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), "0");
    settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    settings.sync();
}
