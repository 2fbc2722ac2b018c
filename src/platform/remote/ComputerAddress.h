// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Where the exporter of a computer name is asked: "\\HOST" tries the Linux exporter's port
// 9100, then the Windows exporter's 9182; "\\HOST:PORT" names the port; addresses work as
// well ("\\192.168.1.20", "\\[fe80::1]:9100", "\\fe80::1").
struct ComputerAddress {
    static constexpr quint16 LinuxExporterPort = 9100;
    static constexpr quint16 WindowsExporterPort = 9182;

    QString host;         // as a URL wants it: IPv6 literals without brackets
    QList<quint16> ports; // in the order they are tried

    bool isValid() const { return !host.isEmpty() && !ports.isEmpty(); }
    // Invalid when the name is not "\\" followed by a host name or address, with an
    // optional port from 1 to 65535.
    static ComputerAddress parse(const QString& computer);

    // The one name a computer is stored and shown by, whichever way it was typed: "\\HOST",
    // "HOST", "HOST:PORT", "[v6]:PORT" and "http(s)://HOST:PORT/metrics" all become
    // "\\host", "\\host:port" or "\\[v6]:port" (names in lower case, IPv6 in brackets; a
    // URL without a port names its scheme's). Empty when the text names no computer.
    static QString canonicalName(const QString& typed);
};
