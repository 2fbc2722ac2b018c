// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A labelled ext4 file system in an image file, attached to a loop device and mounted:
// a real drive that tests may fill and watch. Needs root; everything is undone on
// destruction, also when a test fails half-way.
class LoopDrive {
public:
    // On `device` when given (a loop device with nothing attached), else on the first free one.
    LoopDrive(const QString& label, int sizeMiB = 32, const QString& device = {});
    // A slow drive: every write of its device waits about `writeDelayMs`. Device-mapper's delay
    // target over the loop device where the kernel has one; else the block-I/O controller
    // throttles the device's writes to 1000 / writeDelayMs a second for the processes put
    // under it with slowDown().
    LoopDrive(const QString& label, int sizeMiB, int writeDelayMs);
    ~LoopDrive();
    LoopDrive(const LoopDrive&) = delete;
    LoopDrive& operator=(const LoopDrive&) = delete;

    static bool canCreate(); // root, and the tools exist
    // Puts process `pid` (all its threads) under the throttle; nothing to do with a delay target.
    bool slowDown(qint64 pid);
    bool isMounted() const { return m_mounted; }
    QString errorText() const { return m_error; }
    QString device() const { return m_device; }
    QString mountPoint() const { return m_mountPoint; }

    // Writes `mebibytes` of data past the page cache, so the disk really sees it.
    bool writeDirect(int mebibytes, const QString& fileName = QStringLiteral("fill.bin")) const;

private:
    LoopDrive(const QString& label, int sizeMiB, const QString& device, int writeDelayMs);
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    // The device to format: the loop device behind a delay target or a throttle.
    bool slowDevice(int writeDelayMs, QString* device);
    void endThrottle();

    QTemporaryDir m_dir;
    QString m_image;
    QString m_device;
    QString m_mountPoint;
    QString m_mapped;   // the delay target's name
    QString m_throttle; // the block-I/O control group's folder
    QString m_error;
    bool m_mounted = false;
};
