// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

class ErrorLog;
struct DriveRecord;

// The error log's lines for drives the cycle cannot read. A drive that stays lost would write
// a line on every cycle, hundreds of megabytes a day; instead its first loss is logged in full,
// the same loss again at most once a minute as a count, and its return once.
class LossLog {
public:
    explicit LossLog(ErrorLog& log);

    static constexpr qint64 RepeatIntervalMs = 60000;

    // `what` names the loss ("Counter object not available: "); `nowMs` is monotonic.
    void lost(const QString& what, const DriveRecord& drive, qint64 nowMs);
    // The drive was read: its return is logged when it had been lost. Asked for every drive on
    // every cycle, so a table with nothing lost costs nothing.
    void available(const DriveRecord& drive)
    {
        if (!m_losses.isEmpty())
            endLoss(drive);
    }

private:
    struct Loss {
        QString what;
        qint64 lastLineMs = 0;
        int repeats = 0; // since the last line
    };
    static QString nameOf(const DriveRecord& drive);
    void endLoss(const DriveRecord& drive);
    void logRepeats(const QString& name, Loss& loss, qint64 nowMs);

    ErrorLog& m_log;
    QHash<QString, Loss> m_losses; // by drive name
};
