// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunTool.h"

#include <QProcess>

bool runTool(const QString& program, const QStringList& arguments, QString* output, QString* error)
{
    QProcess p;
    p.start(program, arguments);
    // Timing out after 60 s, a crash and a nonzero exit all count as failure. The error then reads
    // like "losetup -d /dev/loop3: " followed by the tool's stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                     QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // The process gets SIGTERM and 5 s to end. After that it gets SIGKILL and 2 s more.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}
