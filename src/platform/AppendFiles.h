// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A file that only grows. Writing and syncing are apart: a sync may wait for the disk for a
// long time, so callers batch their lines between syncs.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // Throws GlintoraError when the bytes could not be written. They may sit in the system's
    // cache until the next sync().
    virtual void append(const QByteArray& bytes) = 0;
    // Everything appended is on the disk when it returns, so a crash or a power loss cannot
    // take it back. Throws GlintoraError when the disk refused it.
    virtual void sync() = 0;
};

class AppendFiles {
public:
    virtual ~AppendFiles() = default;
    // Opens `path` for appending, creating it when missing and never truncating it. Throws
    // GlintoraError when it cannot be opened.
    virtual std::unique_ptr<AppendFile> open(const QString& path) = 0;
};
