// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A recorded exporter page of tests/fixtures/exporters.
inline QByteArray exporterFixture(const QString& name)
{
    QFile f(QStringLiteral(GLINTORA_FIXTURES "/exporters/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return f.readAll();
}
