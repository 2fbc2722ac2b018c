// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Answers come compressed when the exporter can: a tenth of the bytes on the wire. What they
// unpack to is bounded like an uncompressed answer, so a small answer cannot unpack into
// gigabytes.
namespace Gunzip {
// The one gzip member `packed` holds, unpacked; nothing, and `error` says why, when the
// member is broken, cut short, followed by other bytes or larger than `limit` unpacked.
std::optional<QByteArray> unpack(QByteArrayView packed, qsizetype limit, QString* error);
} // namespace Gunzip
