// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GlintoraError.h"

#include <cerrno>
#include <cstring>

// m_utf8 is declared after m_description, so it is encoded from the finished description. what()
// points into it for the object's lifetime.
GlintoraError::GlintoraError(int code, QString description)
    : m_code(code)
    , m_description(std::move(description))
    , m_utf8(m_description.toUtf8())
{
}

QString GlintoraError::standardDescription(int code)
{
    // Any code not listed here, including ones outside the enum, gets the generic
    // application-defined text.
    switch (code) {
    case InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case FileNotFound:
        return QStringLiteral("File not found");
    case DeviceIoError:
        return QStringLiteral("Device I/O error");
    case DiskFull:
        return QStringLiteral("Disk full");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case CannotCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    case RemoteMachineNotAvailable:
        return QStringLiteral("The remote server machine does not exist or is unavailable");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

GlintoraError GlintoraError::fromErrno(int errnoValue, const QString& context)
{
    // An errno value not listed below stays DeviceIoError.
    int code = DeviceIoError;
    switch (errnoValue) {
    case ENOENT:
        code = FileNotFound;
        break;
    case ENOTDIR:
        code = PathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        code = PermissionDenied;
        break;
    case ENOSPC:
    case EDQUOT:
        code = DiskFull;
        break;
    case EINVAL:
        code = InvalidCall;
        break;
    case EISDIR:
    case EBUSY:
    case EEXIST:
        code = PathFileAccessError;
        break;
    default:
        break;
    }
    // The message is the system's strerror text, prefixed by the context and ": " when a context
    // is given. For example, ENOENT with context "log" gives code 53 and "log: " followed by that
    // text.
    const QString reason = QString::fromLocal8Bit(std::strerror(errnoValue));
    return GlintoraError(code,
                         context.isEmpty() ? reason : context + QStringLiteral(": ") + reason);
}
