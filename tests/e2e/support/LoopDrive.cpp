// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopDrive.h"

#include "RunTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

bool LoopDrive::canCreate()
{
    // Every tool the constructor runs first is checked here. dmsetup, mount and blockdev are not
    // checked.
    return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("losetup")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4")).isEmpty();
}

bool LoopDrive::run(const QString& program, const QStringList& arguments, QString* output)
{
    // runTool leaves the failure text in m_error.
    return runTool(program, arguments, output, &m_error);
}

LoopDrive::LoopDrive(const QString& label, int sizeMiB, const QString& device)
    : LoopDrive(label, sizeMiB, device, 0)
{
}

LoopDrive::LoopDrive(const QString& label, int sizeMiB, int writeDelayMs)
    : LoopDrive(label, sizeMiB, QString(), writeDelayMs)
{
}

// Each failing step returns with m_error set. m_device, m_mapped, m_throttle and m_mounted are set
// only once their step succeeds, so the destructor undoes exactly what was done.
LoopDrive::LoopDrive(const QString& label, int sizeMiB, const QString& device, int writeDelayMs)
{
    if (!canCreate() || !m_dir.isValid()) {
        m_error = QStringLiteral("needs root, losetup and mkfs.ext4");
        return;
    }
    m_image = m_dir.filePath(QStringLiteral("drive.img"));
    QFile image(m_image);
    // The size is shifted in qint64: 64 MiB gives 67108864 bytes.
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeMiB) << 20)) {
        m_error = QStringLiteral("cannot make the image file");
        return;
    }
    image.close();
    // A named device is attached as given. Otherwise `--find --show` picks a free one and prints
    // its path into m_device.
    if (!device.isEmpty()) {
        if (!run(QStringLiteral("losetup"), {device, m_image}))
            return;
        m_device = device;
    } else if (!run(QStringLiteral("losetup"),
                    {QStringLiteral("--find"), QStringLiteral("--show"), m_image}, &m_device)) {
        return;
    }
    // The file system goes on the delay mapping when one is made; with a throttle or no delay it
    // goes on the loop device itself.
    QString formatted = m_device;
    if (writeDelayMs > 0 && !slowDevice(writeDelayMs, &formatted))
        return;
    // Inode tables and journal zeroed now, not by the kernel in the background after mounting:
    // a drive the test leaves alone must be quiet.
    if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-E"),
                                           QStringLiteral("lazy_itable_init=0,lazy_journal_init=0"),
                                           QStringLiteral("-L"), label, formatted}))
        return;
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt-") + label);
    QDir().mkpath(m_mountPoint);
    m_mounted = run(QStringLiteral("mount"), {formatted, m_mountPoint});
}

// The device-mapper delay target is tried first if dmsetup lists it; otherwise this falls back to
// a cgroup v1 block-I/O write throttle.
bool LoopDrive::slowDevice(int writeDelayMs, QString* device)
{
    QString targets;
    if (runTool(QStringLiteral("dmsetup"), {QStringLiteral("targets")}, &targets, nullptr) &&
        targets.contains(QStringLiteral("delay"))) {
        QString sectors;
        if (!run(QStringLiteral("blockdev"), {QStringLiteral("--getsz"), m_device}, &sectors))
            return false;
        const QString name = QStringLiteral("glintora-slow-") + QFileInfo(m_device).fileName();
        // Arguments fill in order: sectors 131072, /dev/loop5 and 20 ms give "0 131072 delay
        // /dev/loop5 0 20", which maps the whole device at offset 0 with the given delay.
        const QString table =
            QStringLiteral("0 %1 delay %2 0 %3").arg(sectors, m_device).arg(writeDelayMs);
        if (!run(QStringLiteral("dmsetup"),
                 {QStringLiteral("create"), name, QStringLiteral("--table"), table}))
            return false;
        // Recorded right after create, so the destructor removes the mapping even if mknodes
        // fails. The mknodes result is not checked.
        m_mapped = name;
        // Without udev nobody else makes the node.
        run(QStringLiteral("dmsetup"), {QStringLiteral("mknodes"), name});
        *device = QStringLiteral("/dev/mapper/") + name;
        return true;
    }
    // The sysfs dev file holds the device's "major:minor" pair.
    QFile dev(QStringLiteral("/sys/class/block/") + QFileInfo(m_device).fileName() +
              QStringLiteral("/dev"));
    const QString blkio = QStringLiteral("/sys/fs/cgroup/blkio");
    const QString group =
        blkio + QStringLiteral("/glintora-slow-") + QFileInfo(m_device).fileName();
    // mkdir also fails when the blkio hierarchy is absent or the group already exists.
    if (!dev.open(QIODevice::ReadOnly) || !QDir().mkdir(group)) {
        m_error = QStringLiteral("neither a delay target nor a block-I/O throttle for ") + m_device;
        return false;
    }
    // Recorded before the limit is written, so the destructor removes the group even when
    // throttling fails.
    m_throttle = group;
    QFile limit(group + QStringLiteral("/blkio.throttle.write_iops_device"));
    // The rule is "major:minor iops". 20 ms gives 1000/20 = 50 writes per second, and any delay
    // over 1000 ms gives 0, raised to 1.
    const QByteArray rule =
        dev.readAll().trimmed() + ' ' + QByteArray::number(qMax(1, 1000 / writeDelayMs));
    if (!limit.open(QIODevice::WriteOnly) || limit.write(rule) != rule.size() || !limit.flush()) {
        m_error = QStringLiteral("cannot throttle ") + m_device;
        return false;
    }
    return true;
}

bool LoopDrive::slowDown(qint64 pid)
{
    // The throttle slows only processes moved into its group. A delay mapping already slows
    // everyone, so the result is true. With neither, as with no delay, it is false.
    if (m_throttle.isEmpty())
        return !m_mapped.isEmpty();
    QFile procs(m_throttle + QStringLiteral("/cgroup.procs"));
    const QByteArray text = QByteArray::number(pid);
    return procs.open(QIODevice::WriteOnly) && procs.write(text) == text.size() && procs.flush();
}

void LoopDrive::endThrottle()
{
    // A control group goes only once empty: its processes go back to the root group.
    QFile procs(m_throttle + QStringLiteral("/cgroup.procs"));
    if (procs.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> pids = procs.readAll().split('\n');
        for (const QByteArray& pid : pids) {
            // A fresh open for every pid, each written to the parent hierarchy's cgroup.procs,
            // since that file takes one pid per write.
            QFile root(QFileInfo(m_throttle).path() + QStringLiteral("/cgroup.procs"));
            if (!pid.isEmpty() && root.open(QIODevice::WriteOnly))
                root.write(pid);
        }
    }
    // Failure is ignored; the group stays if a process is still in it.
    QDir().rmdir(m_throttle);
}

LoopDrive::~LoopDrive()
{
    // Teardown runs in reverse of setup. The mapping is removed before detaching, because it still
    // holds the loop device.
    if (m_mounted)
        run(QStringLiteral("umount"), {m_mountPoint});
    if (!m_throttle.isEmpty())
        endThrottle();
    if (!m_mapped.isEmpty())
        run(QStringLiteral("dmsetup"), {QStringLiteral("remove"), m_mapped});
    if (!m_device.isEmpty())
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
}

bool LoopDrive::writeDirect(int mebibytes, const QString& fileName) const
{
    QProcess dd;
    // oflag=direct sends the writes past the page cache to the device at once.
    dd.start(QStringLiteral("dd"),
             {QStringLiteral("if=/dev/zero"),
              QStringLiteral("of=") + m_mountPoint + QLatin1Char('/') + fileName,
              QStringLiteral("bs=1M"), QStringLiteral("count=%1").arg(mebibytes),
              QStringLiteral("oflag=direct"), QStringLiteral("status=none")});
    // False on a timeout after 60 s or a non-zero exit from dd.
    return dd.waitForFinished(60000) && dd.exitCode() == 0;
}
