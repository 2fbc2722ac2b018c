// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The "Computers" preference: the Computer box's history, every entry closed by "|".
QString encodeComputers(const QStringList& entries);

// The entries closed by "|", in text order; a last piece without its "|" is no entry.
QStringList decodeComputers(const QString& text);
