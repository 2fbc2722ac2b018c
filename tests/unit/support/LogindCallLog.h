// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>

// The SetBrightness calls a mocked login manager (dbusmock's logind template, started with
// -l) received, in order, from its call log: (LED name, value).
inline QList<QPair<QString, uint>> brightnessCallsIn(const QString& logPath)
{
    QFile log(logPath);
    QList<QPair<QString, uint>> calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    // One line per call: time, method, arguments.
    static const QRegularExpression call(
        QStringLiteral("^\\S+ SetBrightness \"leds\" \"([^\"]*)\" (\\d+)$"),
        QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(log.readAll());
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        calls.append({m.captured(1), m.captured(2).toUInt()});
    }
    return calls;
}
