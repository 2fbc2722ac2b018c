#include "platform/remote/ComputerAddress.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <optional>

namespace {
bool isHostName(const QString& host)
{
    // Letters, digits, hyphens and dots, as DNS and NetBIOS names are written.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9-]{1,63})*\\.?$"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port == 0 || port > 65535 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return quint16(port);
}
} // namespace

ComputerAddress ComputerAddress::parse(const QString& computer)
{
    if (!computer.startsWith(QLatin1String("\\\\")))
        return {};
    const QString rest = computer.mid(2);
    QString host = rest;
    std::optional<quint16> port;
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
    const QHostAddress address(host);
    const bool isAddress = !address.isNull();
    if (!isAddress && !isHostName(host))
        return {};
    ComputerAddress result;
    // An IPv6 address keeps its scope ("fe80::1%eth0").
    result.host = isAddress ? address.toString() : host;
    if (port)
        result.ports = {*port};
    else
        result.ports = {LinuxExporterPort, WindowsExporterPort};
    return result;
}
