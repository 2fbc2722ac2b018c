// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ComputerAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace {
bool isHostName(const QString& host)
{
    // Letters, digits, hyphens and dots, as DNS and NetBIOS names are written.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9-]{1,63})*\\.?$"));
    // 253 characters is the longest DNS name. The pattern limits each label to 63 characters and
    // allows one trailing dot.
    return host.size() <= 253 && name.match(host).hasMatch();
}

std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // A leading '+' is refused, as are 0 and values above 65535, which do not fit a quint16 port.
    if (!ok || port == 0 || port > 65535 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return quint16(port);
}

// An exporter's address as a browser shows it: "\\HOST:PORT" from "http://HOST:PORT/metrics".
// Empty when the URL asks for more than a computer and a port.
QString nameFromUrl(const QString& text)
{
    // Strict mode makes a malformed URL invalid instead of having it corrected.
    const QUrl url(text, QUrl::StrictMode);
    const QString path = url.path();
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() ||
        (!path.isEmpty() && path != QLatin1String("/") && path != QLatin1String("/metrics")))
        return {};
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    // A host with a colon is an IPv6 literal and gets its brackets back, as parse expects.
    const QString host = url.host().contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + url.host() + QLatin1Char(']')
                             : url.host();
    return QStringLiteral("\\\\") + host + QLatin1Char(':') + QString::number(port);
}
} // namespace

ComputerAddress ComputerAddress::parse(const QString& computer)
{
    if (!computer.startsWith(QLatin1String("\\\\")))
        return {};
    const QString rest = computer.mid(2);
    QString host = rest;
    std::optional<quint16> port;
    // A bracketed host must be IPv6 and may be followed only by ":PORT". E.g. "[fe80::1]:9100"
    // gives host fe80::1 and port 9100.
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return {};
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')) || !(port = portNumber(after.mid(1))))
                return {};
        }
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
            return {};
    } else if (rest.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        host = rest.left(colon);
        if (!(port = portNumber(rest.mid(colon + 1))))
            return {};
    }
    // Anything QHostAddress does not read as an address must pass as a host name, so an empty host
    // or "a b" is refused.
    const QHostAddress address(host);
    const bool isAddress = !address.isNull();
    if (!isAddress && !isHostName(host))
        return {};
    ComputerAddress result;
    // An IPv6 address keeps its scope ("fe80::1%eth0").
    result.host = isAddress ? address.toString() : host;
    // Without a named port, both exporter ports are tried, Linux first.
    if (port)
        result.ports = {*port};
    else
        result.ports = {LinuxExporterPort, WindowsExporterPort};
    return result;
}

QString ComputerAddress::canonicalName(const QString& typed)
{
    QString name = typed.trimmed();
    if (name.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        name = nameFromUrl(name);
    else if (!name.startsWith(QLatin1String("\\\\")))
        name.prepend(QLatin1String("\\\\"));
    const ComputerAddress address = parse(name);
    if (!address.isValid())
        return {};
    // Names keep their letters as typed: the history and the lists compare them without regard
    // to case, as DNS and NetBIOS do.
    QString host = address.host;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // A port is written only when parse kept a single one, that is when one was named; the default
    // pair leaves the name bare.
    if (address.ports.size() == 1)
        host += QLatin1Char(':') + QString::number(address.ports.first());
    return QStringLiteral("\\\\") + host;
}
