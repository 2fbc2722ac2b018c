// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// The one error type that platform calls and conversions throw; the guarded procedures
// turn it into the common report. Codes follow the classic runtime numbering.
class GlintoraError : public std::exception {
public:
    enum Code : int {
        InvalidCall = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileNotFound = 53,
        DeviceIoError = 57,
        DiskFull = 61,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,
        CannotCreateObject = 429,
        RemoteMachineNotAvailable = 462,
    };

    GlintoraError(int code, QString description);

    int code() const { return m_code; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The standard description of a code, as the classic runtime words it.
    static QString standardDescription(int code);
    // Maps an errno value from a failed system call onto the closest code.
    static GlintoraError fromErrno(int errnoValue, const QString& context);

private:
    int m_code;
    QString m_description;
    QByteArray m_utf8;
};
