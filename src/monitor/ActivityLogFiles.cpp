// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ActivityLogFiles.h"

#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "platform/AppendFiles.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocale>

namespace {
const QString StoredPrefix = QStringLiteral("\\\\");
// Longer encoded names are cut: a file name holds at most 255 bytes.
constexpr qsizetype KeptLength = 150;

bool keptAsIs(char c, qsizetype position)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // A leading dot would hide the file, and "." or ".." name folders.
    return c == '-' || c == '_' || (c == '.' && position > 0);
}
} // namespace

ActivityLogFiles::ActivityLogFiles(AppContext& ctx, AppendFiles& files)
    : m_ctx(ctx)
    , m_files(files)
{
    // Said on the writer's thread, reported on this one.
    QObject::connect(&m_writer, &LogWriter::failed, &m_writer,
                     [this](quint64 file, int code, const QString& description) {
                         reportFailure(file, code, description);
                     });
}

ActivityLogFiles::~ActivityLogFiles() = default;

QString ActivityLogFiles::fileNameOf(const QString& computer)
{
    const bool stored = computer.startsWith(StoredPrefix);
    const QByteArray name = (stored ? computer.mid(StoredPrefix.size()) : computer).toUtf8();
    QString encoded = stored ? QString() : QStringLiteral("~");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name.at(i);
        if (keptAsIs(c, i))
            encoded += QLatin1Char(c);
        else
            encoded += QStringLiteral("%%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
    }
    if (encoded.size() <= KeptLength)
        return encoded;
    // "~" never comes out of the encoding, so a cut name cannot meet a whole one.
    const QByteArray digest =
        QCryptographicHash::hash(computer.toUtf8(), QCryptographicHash::Sha256).toHex();
    return encoded.left(KeptLength) + QLatin1Char('~') + QString::fromLatin1(digest);
}

QString ActivityLogFiles::logFilePath(const QString& folder, const QString& computer,
                                      const QString& letter)
{
    return folder + QLatin1Char('/') + fileNameOf(computer) + QLatin1Char('_') +
           fileNameOf(StoredPrefix + letter) + QStringLiteral(".txt");
}

QByteArray ActivityLogFiles::formatLine(const QDateTime& when, double read, double write)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The general number form: up to 15 significant digits, no point for whole numbers.
    return (ErrorLog::stamp(when) + QLatin1Char('\t') + locale.toString(read, 'g', 15) +
            QLatin1Char('\t') + locale.toString(write, 'g', 15) + QStringLiteral("\r\n"))
        .toLocal8Bit();
}

void ActivityLogFiles::LogData(int index, double read, double write)
{
    // As it stands the failure would come back on every tick, a message box each time.
    if (m_failed.contains(index))
        return;
    const bool done =
        m_ctx.report.guard(FormNames::Main, QStringLiteral("LogData"), [&](int& step) {
            step = 10;
            DriveRecord& drive = m_ctx.drives[index];
            step = 20;
            const LogWriter::FileId file = fileOf(index);
            step = 30;
            const QDateTime now = m_ctx.platform.clock->localNow();
            // One line per clock second. A clock set back starts a new second too, rather than
            // silencing the log until it has caught up.
            if (drive.LastLogTime.isValid() &&
                now.toSecsSinceEpoch() == drive.LastLogTime.toSecsSinceEpoch())
                return;
            if (!m_writer.append(file, formatLine(now, read, write)))
                throw GlintoraError(GlintoraError::DeviceIoError,
                                    QStringLiteral("The disk does not keep up with the log: ") +
                                        logFilePath(m_ctx.appFolder + QStringLiteral("/log"),
                                                    drive.Computer, drive.Letter));
            ++m_linesHandedOver;
            drive.LastLogTime = now;
        });
    if (!done)
        m_failed.insert(index);
}

LogWriter::FileId ActivityLogFiles::fileOf(int index)
{
    DriveRecord& drive = m_ctx.drives[index];
    if (drive.LogFile > 0 && size_t(drive.LogFile) <= m_open.size())
        return m_open[size_t(drive.LogFile) - 1];
    const QString folder = m_ctx.appFolder + QStringLiteral("/log");
    // The folder is made at start-up; it may have gone since.
    QDir().mkpath(folder);
    m_open.push_back(
        m_writer.adopt(m_files.open(logFilePath(folder, drive.Computer, drive.Letter))));
    drive.LogFile = int(m_open.size());
    return m_open.back();
}

void ActivityLogFiles::reportFailure(LogWriter::FileId file, int code, const QString& description)
{
    // A file of the last table has no drive any more; its failure is still worth a report.
    for (int i = 1; i <= m_ctx.drives.size(); ++i) {
        const int handle = m_ctx.drives[i].LogFile;
        if (handle > 0 && size_t(handle) <= m_open.size() && m_open[size_t(handle) - 1] == file)
            m_failed.insert(i);
    }
    m_ctx.report.show(code, 30, description, FormNames::Main, QStringLiteral("LogData"));
}

void ActivityLogFiles::closeFiles()
{
    m_writer.closeAll();
    m_open.clear();
    m_failed.clear();
}

void ActivityLogFiles::flush()
{
    m_writer.flush();
    QCoreApplication::sendPostedEvents(&m_writer, QEvent::MetaCall);
    if (m_linesHandedOver > 0)
        m_ctx.log.LogError(QStringLiteral("Activity log: %1 lines this run").arg(m_linesHandedOver),
                           ErrorLog::Message);
}
