#pragma once

#include "platform/PerfData.h"

#include <QString>

// The names and texts every performance data service understands, and a plain object that
// holds its values (query results, test tables).
namespace Perf {
inline const QString FormattedLogicalDisk =
    QStringLiteral("Win32_PerfFormattedData_PerfDisk_LogicalDisk");
inline const QString RawPhysicalDisk = QStringLiteral("Win32_PerfRawData_PerfDisk_PhysicalDisk");
inline constexpr QStringView Name = u"Name";
inline constexpr QStringView Path = u"__PATH";
inline constexpr QStringView ReadBytes = u"DiskReadBytesPersec";
inline constexpr QStringView WriteBytes = u"DiskWriteBytesPersec";

QString moniker(const QString& computer);
// The computer of a connection text ("\\HOST"); throws GlintoraError for any other text.
QString computerOfMoniker(const QString& moniker);
// The class of "SELECT * FROM <class>"; throws GlintoraError for any other query.
QString classOfQuery(const QString& wql);

struct ObjectPath {
    QString computer; // "\\HOST"
    QString className;
    QString name;
};
// \\HOST\root\cimv2:<class>.Name="<name>"
QString objectPath(const ObjectPath& path);
// Throws GlintoraError when the text is not an object path.
ObjectPath parseObjectPath(const QString& text);

// An object whose values are set by whoever holds it.
class PlainObject final : public PerfObject {
public:
    PlainObject(QString name, QString path)
        : m_name(std::move(name))
        , m_path(std::move(path))
    {
    }
    QVariant property(QStringView name) const override;

    QVariant read;
    QVariant write;

private:
    QString m_name;
    QString m_path;
};
} // namespace Perf
