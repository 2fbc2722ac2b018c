#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A file that only grows. What append() was given is on the disk when it returns, so a
// crash or a power loss cannot take it back.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // Throws GlintoraError when the bytes could not be written.
    virtual void append(const QByteArray& bytes) = 0;
};

class AppendFiles {
public:
    virtual ~AppendFiles() = default;
    // Opens `path` for appending, creating it when missing and never truncating it. Throws
    // GlintoraError when it cannot be opened.
    virtual std::unique_ptr<AppendFile> open(const QString& path) = 0;
};
