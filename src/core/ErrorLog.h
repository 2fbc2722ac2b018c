// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

class Clock;
class ErrorReport;

// The error and message log "errorLog.txt": off unless a /log= switch asked for it,
// append-only, open from its first entry until close() at shutdown.
class ErrorLog {
public:
    enum Mode { Off = 0, ErrorsOnly = 1, MessagesOnly = 2, Both = 3 };
    enum Level { Error = 1, Message = 2 };

    ErrorLog(QString filePath, const Clock& clock, ErrorReport& report);

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    QString filePath() const { return m_file.fileName(); }

    void LogError(const QString& message, int level);
    // At shutdown. An open file is closed; otherwise the request is logged as an empty entry.
    void close();

    // One entry as written: date and time, a tab, the level's prefix, the message, CRLF.
    static QByteArray formatLine(const QDateTime& when, const QString& message, int level);
    // Date and time in the system's general date format: short date, a blank, long time.
    static QString stamp(const QDateTime& when);

private:
    static constexpr int CloseLevel = 0;
    bool passes(int level) const;

    int m_mode = Off;
    QFile m_file;
    const Clock& m_clock;
    ErrorReport& m_report;
    bool m_failureReported = false;
};
