// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SystemHelpers.h"

#include "Version.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace {
// The needle and the marker are separate literals; the scan skips the bare needle.
constexpr char VersionNeedle[] = "GLINTORA-FILE-VERSION=";
// [[gnu::used]] keeps the marker in the executable although no code reads it. GetFileVersion finds
// it again among the file's bytes.
[[gnu::used]] constexpr char VersionMarker[] = "GLINTORA-FILE-VERSION=" GLINTORA_VERSION;
} // namespace

QString SystemHelpers::LocalHostName()
{
    return QSysInfo::machineHostName();
}

QString SystemHelpers::GetFileVersion(const QString& path, bool shortForm)
{
    Q_UNUSED(VersionMarker);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return {};
    const uchar* data = file.map(0, file.size());
    if (!data)
        return {};
    const QByteArrayView all(data, file.size());
    const QByteArrayView needle(VersionNeedle);
    static const QRegularExpression version(
        QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})"));
    // Each occurrence of the needle is tried in turn. The bare needle literal ends in a zero byte,
    // so the pattern sees no digits there and the scan moves on.
    for (qsizetype at = all.indexOf(needle); at >= 0; at = all.indexOf(needle, at + 1)) {
        // At most 24 bytes after "=" are looked at, fewer near the file's end. qstrnlen cuts them
        // at the first zero byte, so the digits must follow "=" directly.
        const QByteArrayView rest = all.sliced(
            at + needle.size(), std::min<qsizetype>(24, all.size() - at - needle.size()));
        const auto m =
            version.match(QString::fromLatin1(rest.data(), qstrnlen(rest.data(), rest.size())));
        if (!m.hasMatch())
            continue;
        if (shortForm)
            return m.captured(1) + QLatin1Char('.') + m.captured(2);
        return m.captured(0);
    }
    return {};
}

QString SystemHelpers::GetRegistryValue(const QString& application, const QString& section,
                                        const QString& key)
{
    return SettingsStore::readValue(application, section, key);
}
