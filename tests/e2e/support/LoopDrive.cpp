#include "LoopDrive.h"

#include "RunTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

bool LoopDrive::canCreate()
{
    return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("losetup")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4")).isEmpty();
}

bool LoopDrive::run(const QString& program, const QStringList& arguments, QString* output)
{
    return runTool(program, arguments, output, &m_error);
}

LoopDrive::LoopDrive(const QString& label, int sizeMiB, const QString& device)
{
    if (!canCreate() || !m_dir.isValid()) {
        m_error = QStringLiteral("needs root, losetup and mkfs.ext4");
        return;
    }
    m_image = m_dir.filePath(QStringLiteral("drive.img"));
    QFile image(m_image);
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeMiB) << 20)) {
        m_error = QStringLiteral("cannot make the image file");
        return;
    }
    image.close();
    if (!device.isEmpty()) {
        if (!run(QStringLiteral("losetup"), {device, m_image}))
            return;
        m_device = device;
    } else if (!run(QStringLiteral("losetup"),
                    {QStringLiteral("--find"), QStringLiteral("--show"), m_image}, &m_device)) {
        return;
    }
    // Inode tables and journal zeroed now, not by the kernel in the background after mounting:
    // a drive the test leaves alone must be quiet.
    if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-E"),
                                           QStringLiteral("lazy_itable_init=0,lazy_journal_init=0"),
                                           QStringLiteral("-L"), label, m_device}))
        return;
    m_mountPoint = m_dir.filePath(QStringLiteral("mnt-") + label);
    QDir().mkpath(m_mountPoint);
    m_mounted = run(QStringLiteral("mount"), {m_device, m_mountPoint});
}

LoopDrive::~LoopDrive()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {m_mountPoint});
    if (!m_device.isEmpty())
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
}

bool LoopDrive::writeDirect(int mebibytes, const QString& fileName) const
{
    QProcess dd;
    dd.start(QStringLiteral("dd"),
             {QStringLiteral("if=/dev/zero"),
              QStringLiteral("of=") + m_mountPoint + QLatin1Char('/') + fileName,
              QStringLiteral("bs=1M"), QStringLiteral("count=%1").arg(mebibytes),
              QStringLiteral("oflag=direct"), QStringLiteral("status=none")});
    return dd.waitForFinished(60000) && dd.exitCode() == 0;
}
