// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A disk image with one labelled ext4 partition per label, attached through loop devices
// and mounted: a disk of real drives. Partition nodes come from `losetup -P`, else from
// `partx -a` (no udev), else each partition gets a loop device of its own at its offset.
// Needs root; everything is undone on destruction, also when a test fails half-way.
class PartitionedImage {
public:
    explicit PartitionedImage(const QStringList& labels, int partitionMiB = 24);
    ~PartitionedImage();
    PartitionedImage(const PartitionedImage&) = delete;
    PartitionedImage& operator=(const PartitionedImage&) = delete;

    static bool canCreate(); // root, and the tools exist
    bool isMounted() const { return m_mounted == m_labels.size(); }
    QString errorText() const { return m_error; }
    QString mountPoint(int partition) const { return m_mountPoints.value(partition); }
    QString device(int partition) const { return m_partitions.value(partition); }

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    bool attachPartitions(int partitionMiB);

    QStringList m_labels;
    QTemporaryDir m_dir;
    QString m_disk;            // the whole image's loop device
    bool m_partx = false;      // partition nodes added by partx
    QStringList m_offsetLoops; // loop devices of the offset fallback
    QStringList m_partitions;  // device of each partition
    QStringList m_mountPoints;
    qsizetype m_mounted = 0;
    QString m_error;
};
