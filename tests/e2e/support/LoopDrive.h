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
    ~LoopDrive();
    LoopDrive(const LoopDrive&) = delete;
    LoopDrive& operator=(const LoopDrive&) = delete;

    static bool canCreate(); // root, and the tools exist
    bool isMounted() const { return m_mounted; }
    QString errorText() const { return m_error; }
    QString device() const { return m_device; }
    QString mountPoint() const { return m_mountPoint; }

    // Writes `mebibytes` of data past the page cache, so the disk really sees it.
    bool writeDirect(int mebibytes, const QString& fileName = QStringLiteral("fill.bin")) const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir m_dir;
    QString m_image;
    QString m_device;
    QString m_mountPoint;
    QString m_error;
    bool m_mounted = false;
};
