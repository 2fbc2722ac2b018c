// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/remote/ExpositionText.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Which exporter answered: the Linux one (node_exporter) or the Windows one
// (windows_exporter). A page with neither kind of filesystem family says nothing of drives.
enum class ExporterKind { Unknown, Linux, Windows };

// A fixed volume as an exporter page reports it.
struct ExportedVolume {
    QString identity;   // what its letter is kept by: "device=<device> at <mount point>", or "C:"
    QString mountPoint; // "/home"; the volume itself ("C:") on Windows
    QString device;     // "/dev/sda1"; the volume on Windows
    QString fileSystem; // "ext4", "NTFS"; empty when the page does not say
    QString label;      // the volume name on Windows; empty on Linux
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
    // The counter family's label value that counts this volume's bytes ("sda1", "C:");
    // empty when the page counts none for it.
    QString counterKey;
    // The counters are those of the whole disk the volume lies on: the exporter leaves
    // partitions out (node_exporter does by default).
    bool wholeDisk = false;
};

struct DiskTotals {
    double read = 0;
    double written = 0;
};

// What one page tells about a computer's drives.
struct ExporterSnapshot {
    ExporterKind kind = ExporterKind::Unknown;
    QList<ExportedVolume> volumes;     // fixed volumes only, one per device, in page order
    QHash<QString, DiskTotals> totals; // running byte totals by counter key; NaN when unread
    std::optional<double> sampleTime;  // the exporter's clock, seconds, when the page gives it
};

namespace ExporterPage {
// The metrics the snapshot is made of; every other line of a page is skipped.
const QList<QByteArrayView>& wantedMetrics();
// Reads a page; `error` says why nothing could be read (the snapshot is then empty).
ExporterSnapshot read(QByteArrayView text, QString* error, const ExpositionLimits& limits = {});
// The snapshot of pages already parsed.
ExporterSnapshot interpret(const QList<ExpositionSample>& samples);
// The whole disk of a partition's kernel name: "sda1" -> "sda", "nvme0n1p2" -> "nvme0n1",
// "mmcblk0p1" -> "mmcblk0"; empty when the name does not look like a partition.
QString wholeDiskOf(const QString& partition);
} // namespace ExporterPage
