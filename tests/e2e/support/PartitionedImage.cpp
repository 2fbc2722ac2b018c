// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartitionedImage.h"

#include "RunTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {
// The first partition starts 1 MiB into the image. The image size and the offset fallback both
// count from here.
constexpr int FirstSectorMiB = 1; // sfdisk's default alignment
} // namespace

bool PartitionedImage::canCreate()
{
    // All four tools must be on PATH. partx is optional and is only looked for in
    // attachPartitions.
    for (const char* tool : {"losetup", "sfdisk", "mkfs.ext4", "mount"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return geteuid() == 0;
}

bool PartitionedImage::run(const QString& program, const QStringList& arguments, QString* output)
{
    // Each failure overwrites m_error with the failed command and its stderr, so errorText reports
    // the latest failure.
    return runTool(program, arguments, output, &m_error);
}

PartitionedImage::PartitionedImage(const QStringList& labels, int partitionMiB)
    : m_labels(labels)
{
    // Every failure returns early and leaves m_mounted below the label count, so isMounted is
    // false and errorText says why. The destructor undoes only the steps that were done.
    if (!canCreate() || !m_dir.isValid()) {
        m_error = QStringLiteral("needs root, losetup, sfdisk, mkfs.ext4 and mount");
        return;
    }
    const QString image = m_dir.filePath(QStringLiteral("disk.img"));
    QFile file(image);
    // Example: two labels of 24 MiB give (1 + 48 + 1) << 20 = 52428800 bytes, which is the
    // partitions after the first MiB plus one spare MiB at the end.
    const qint64 size = qint64(FirstSectorMiB + partitionMiB * labels.size() + 1) << 20;
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
        m_error = QStringLiteral("cannot make the image file");
        return;
    }
    file.close();
    // The sfdisk script gets one line per partition, such as ",24M,L": the default start, the
    // size, and the Linux type.
    QString table = QStringLiteral("label: dos\n");
    for (qsizetype i = 0; i < labels.size(); ++i)
        table += QStringLiteral(",%1M,L\n").arg(partitionMiB);
    QProcess sfdisk;
    sfdisk.start(QStringLiteral("sfdisk"), {QStringLiteral("-q"), image});
    // The script goes in on stdin. Closing the write channel ends sfdisk's input, and without that
    // sfdisk would wait until the 60 s timeout.
    sfdisk.write(table.toLatin1());
    sfdisk.closeWriteChannel();
    if (!sfdisk.waitForFinished(60000) || sfdisk.exitCode() != 0) {
        m_error =
            QStringLiteral("sfdisk: ") + QString::fromLocal8Bit(sfdisk.readAllStandardError());
        return;
    }
    // -P makes the kernel read the new partition table. --show prints the chosen device, which
    // runTool trims into m_disk.
    if (!run(QStringLiteral("losetup"),
             {QStringLiteral("-P"), QStringLiteral("--find"), QStringLiteral("--show"), image},
             &m_disk))
        return;
    // This fills m_partitions, in label order, with whichever kind of node could be found or made.
    if (!attachPartitions(partitionMiB))
        return;
    // Each partition is formatted, given a mount folder and mounted in turn. m_mounted counts only
    // finished mounts, so the destructor unmounts just those.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!run(QStringLiteral("mkfs.ext4"),
                 {QStringLiteral("-q"), QStringLiteral("-L"), labels[i], m_partitions[i]}))
            return;
        m_mountPoints.append(m_dir.filePath(QStringLiteral("mnt-") + labels[i]));
        QDir().mkpath(m_mountPoints.last());
        if (!run(QStringLiteral("mount"), {m_partitions[i], m_mountPoints.last()}))
            return;
        ++m_mounted;
    }
}

bool PartitionedImage::attachPartitions(int partitionMiB)
{
    // The node names add p1 to pN to the disk's device, for example /dev/loop3 becomes
    // /dev/loop3p1.
    auto nodes = [&] {
        QStringList list;
        for (qsizetype i = 0; i < m_labels.size(); ++i)
            list.append(m_disk + QStringLiteral("p%1").arg(i + 1));
        return list;
    };
    auto present = [](const QStringList& list) {
        for (const QString& node : list) {
            if (!QFileInfo::exists(node))
                return false;
        }
        return true;
    };
    // Without udev the kernel's own nodes may take a moment to appear.
    for (int attempt = 0; attempt < 10 && !present(nodes()); ++attempt)
        QThread::msleep(100);
    // partx is tried only when the kernel's nodes are still missing and partx is installed.
    // m_partx remembers a successful partx -a so the destructor removes those nodes again with
    // partx -d.
    if (!present(nodes()) && !QStandardPaths::findExecutable(QStringLiteral("partx")).isEmpty()) {
        m_partx = run(QStringLiteral("partx"), {QStringLiteral("-a"), m_disk});
        for (int attempt = 0; attempt < 10 && !present(nodes()); ++attempt)
            QThread::msleep(100);
    }
    if (present(nodes())) {
        m_partitions = nodes();
        return true;
    }
    // Last resort: one loop device per partition, using the layout the table asked for. The first
    // partition starts at 1 MiB and each next one follows the previous. Example: with 24 MiB
    // partitions, partition 1 gets offset (1 + 24) << 20 = 26214400 and sizelimit 25165824.
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        QString loop;
        const qint64 offset = qint64(FirstSectorMiB + partitionMiB * i) << 20;
        if (!run(QStringLiteral("losetup"),
                 {QStringLiteral("--find"), QStringLiteral("--show"), QStringLiteral("--offset"),
                  QString::number(offset), QStringLiteral("--sizelimit"),
                  QString::number(qint64(partitionMiB) << 20),
                  m_dir.filePath(QStringLiteral("disk.img"))},
                 &loop))
            return false;
        // Each device is recorded at once, so the destructor detaches it even when a later attach
        // fails.
        m_offsetLoops.append(loop);
    }
    m_partitions = m_offsetLoops;
    return true;
}

PartitionedImage::~PartitionedImage()
{
    // Unmounting runs in reverse order and covers only the m_mounted partitions that got mounted.
    for (qsizetype i = m_mounted - 1; i >= 0; --i)
        run(QStringLiteral("umount"), {m_mountPoints[i]});
    // The partition devices and partx nodes are released before the whole disk's loop device is
    // detached.
    for (const QString& loop : m_offsetLoops)
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop});
    if (m_partx)
        run(QStringLiteral("partx"), {QStringLiteral("-d"), m_disk});
    if (!m_disk.isEmpty())
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_disk});
}
