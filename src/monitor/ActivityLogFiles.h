// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "monitor/ActivityLog.h"
#include "monitor/LogWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <vector>

class AppendFiles;
struct AppContext;

// One text file per logged drive in the "log" folder of the application folder: a line of
// date and time, read value and write value (tab-separated, CRLF) at most once per clock
// second. Files stay open from their first line until the next rebuild of the drive table.
// Lines are written and synced on a thread of their own (see LogWriter): the cycle hands them
// over and goes on.
class ActivityLogFiles final : public ActivityLog {
public:
    ActivityLogFiles(AppContext& ctx, AppendFiles& files);
    ~ActivityLogFiles() override;

    void LogData(int index, double read, double write) override;
    // Closes every file; the drives of the next table start afresh, a file that could not be
    // written is tried again.
    void closeFiles();
    // Waits until every line handed over is on the disk and reports what failed. At exit.
    void flush();

    // The file of a computer's drive: inside `folder` whatever the name holds, and two
    // different computer names never share one.
    static QString logFilePath(const QString& folder, const QString& computer,
                               const QString& letter);
    // The computer name as a part of a file name (see the README): the stored form's two
    // leading backslashes dropped, letters, digits, "-", "_" and "." kept (a leading "." and
    // everything else written as %XX of its UTF-8 bytes), a name not in the stored form marked
    // with a leading "~", and a very long one cut with "~" and a digest of the whole name.
    static QString fileNameOf(const QString& computer);
    static QByteArray formatLine(const QDateTime& when, double read, double write);

private:
    LogWriter::FileId fileOf(int index);
    void reportFailure(LogWriter::FileId file, int code, const QString& description);

    AppContext& m_ctx;
    AppendFiles& m_files;
    LogWriter m_writer;
    // The writer's id of the file of handle h is entry h - 1; a drive's LogFile holds its handle.
    std::vector<LogWriter::FileId> m_open;
    // Drives whose file failed since the last rebuild: reported once, then left alone.
    QSet<int> m_failed;
    qint64 m_linesHandedOver = 0;
};
