#pragma once

#include "base/GlintoraError.h"
#include "platform/AppendFiles.h"

#include <QHash>
#include <QSet>

// Files kept in memory, by path. Paths in `refused` cannot be opened, as a folder without
// the right to write; with `failWrites` every append fails, as a full disk.
class FakeAppendFiles final : public AppendFiles {
public:
    std::unique_ptr<AppendFile> open(const QString& path) override
    {
        ++opens;
        if (refused.contains(path))
            throw GlintoraError(GlintoraError::PermissionDenied,
                                QStringLiteral("Permission denied: ") + path);
        return std::make_unique<File>(*this, path);
    }

    QHash<QString, QByteArray> contents;
    QSet<QString> refused;
    bool failWrites = false;
    int opens = 0;

private:
    class File final : public AppendFile {
    public:
        File(FakeAppendFiles& owner, QString path)
            : m_owner(owner)
            , m_path(std::move(path))
        {
        }
        void append(const QByteArray& bytes) override
        {
            if (m_owner.failWrites)
                throw GlintoraError(GlintoraError::DiskFull, QStringLiteral("Disk full"));
            m_owner.contents[m_path] += bytes;
        }

    private:
        FakeAppendFiles& m_owner;
        QString m_path;
    };
};
