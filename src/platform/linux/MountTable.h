// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One line of /proc/<pid>/mountinfo, paths unescaped.
struct MountEntry {
    quint32 major = 0;
    quint32 minor = 0;
    QString root; // the directory of the filesystem that is mounted here
    QString mountPoint;
    QString fileSystem; // "ext4", "fuse.sshfs", ...
    QString source;     // "/dev/sda1", "tmpfs", ...
};

namespace MountTable {
// Lines that do not have the documented shape are skipped: the kernel may add fields, and a
// half-read file must not stop the listing.
QList<MountEntry> parse(const QByteArray& text);
// Reads the file whole; empty when it cannot be read.
QList<MountEntry> read(const QString& mountInfoPath);
// The kernel writes space, tab, newline and backslash in paths as \040, \011, \012, \134.
QString unescape(const QByteArray& field);
} // namespace MountTable
