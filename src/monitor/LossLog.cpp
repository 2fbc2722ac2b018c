// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/LossLog.h"

#include "core/DriveTable.h"
#include "core/ErrorLog.h"

LossLog::LossLog(ErrorLog& log)
    : m_log(log)
{
}

QString LossLog::nameOf(const DriveRecord& drive)
{
    return drive.Computer + QLatin1Char('\\') + drive.DriveText;
}

void LossLog::lost(const QString& what, const DriveRecord& drive, qint64 nowMs)
{
    const QString name = nameOf(drive);
    const auto known = m_losses.find(name);
    if (known != m_losses.end() && known->what == what) {
        ++known->repeats;
        if (nowMs - known->lastLineMs >= RepeatIntervalMs)
            logRepeats(name, *known, nowMs);
        return;
    }
    // A loss of another kind is news: what is left of the last one is told first.
    if (known != m_losses.end())
        logRepeats(name, *known, nowMs);
    // No failure is pending at this point of the cycle: code 0 and no text.
    m_log.LogError(what + name + QStringLiteral("\r\nError 0: "), ErrorLog::Error);
    m_losses.insert(name, Loss{what, nowMs, 0});
}

void LossLog::endLoss(const DriveRecord& drive)
{
    const QString name = nameOf(drive);
    const auto known = m_losses.find(name);
    if (known == m_losses.end())
        return;
    logRepeats(name, *known, 0);
    // An error line too: a log of errors only must show where the loss ended.
    m_log.LogError(QStringLiteral("Drive available again: ") + name, ErrorLog::Error);
    m_losses.erase(known);
}

void LossLog::logRepeats(const QString& name, Loss& loss, qint64 nowMs)
{
    if (loss.repeats == 0)
        return;
    m_log.LogError(loss.what + name + QStringLiteral(" (repeated %1 times)").arg(loss.repeats),
                   ErrorLog::Error);
    loss.repeats = 0;
    loss.lastLineMs = nowMs;
}
