// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorLog.h"

#include "core/FormNames.h"

#include "core/ErrorReport.h"
#include "platform/Clock.h"

#include <QLocale>

#include <cerrno>

ErrorLog::ErrorLog(QString filePath, const Clock& clock, ErrorReport& report)
    : m_file(std::move(filePath))
    , m_clock(clock)
    , m_report(report)
{
}

bool ErrorLog::passes(int level) const
{
    if (m_mode == Both)
        return true;
    return m_mode != Off && level == m_mode;
}

QString ErrorLog::stamp(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    // The long time format of some locales names the time zone; a log line has no use for it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t')).replace(QStringLiteral("  "), QStringLiteral(" "));
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}

QByteArray ErrorLog::formatLine(const QDateTime& when, const QString& message, int level)
{
    const QString prefix = level == Error ? QStringLiteral("ERR: ") : QStringLiteral("MSG: ");
    return (stamp(when) + QLatin1Char('\t') + prefix + message + QStringLiteral("\r\n"))
        .toLocal8Bit();
}

void ErrorLog::close()
{
    if (m_file.isOpen()) {
        m_file.close();
        return;
    }
    // A log that never opened gets the close request as an empty entry of its own, so a
    // run with "/log=both" always leaves its end in the file.
    LogError(QString(), CloseLevel);
}

void ErrorLog::LogError(const QString& message, int level)
{
    m_report.guard(FormNames::Main, QStringLiteral("LogError"), [&](int&) {
        if (!passes(level))
            return;
        // Reported once per run: a log that cannot be written must not raise a box per entry.
        auto fail = [&] {
            const int err = errno;
            m_file.close();
            if (m_failureReported)
                return;
            m_failureReported = true;
            throw GlintoraError::fromErrno(err, m_file.fileName());
        };
        if (!m_file.isOpen() && !m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return fail();
        const QByteArray line = formatLine(m_clock.localNow(), message, level);
        if (m_file.write(line) != line.size() || !m_file.flush())
            return fail();
    });
}
