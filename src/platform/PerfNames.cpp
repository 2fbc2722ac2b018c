/*
 * Builds and checks the connection texts, queries and object paths of the performance data
 * service, and answers property lookups for plain objects. Checks go by exact form rather than by
 * parsing, and each text of the wrong form ends in GlintoraError with InvalidCall, quoting that
 * text.
 */
#include "platform/PerfNames.h"

#include "base/GlintoraError.h"

#include <QRegularExpression>

namespace Perf {
namespace {
const QString MonikerHead = QStringLiteral("winmgmts:{impersonationLevel=impersonate}!");
const QString Namespace = QStringLiteral("\\root\\cimv2");

[[noreturn]] void invalidSyntax(const QString& what, const QString& text)
{
    throw GlintoraError(GlintoraError::InvalidCall,
                        QStringLiteral("Invalid %1: %2").arg(what, text));
}
} // namespace

QString moniker(const QString& computer)
{
    return MonikerHead + computer + Namespace;
}

QString computerOfMoniker(const QString& text)
{
    // Head and namespace match in any case, but the computer part is returned exactly as written.
    if (!text.startsWith(MonikerHead, Qt::CaseInsensitive) ||
        !text.endsWith(Namespace, Qt::CaseInsensitive))
        invalidSyntax(QStringLiteral("connection text"), text);
    const QString computer =
        text.mid(MonikerHead.size(), text.size() - MonikerHead.size() - Namespace.size());
    // The computer must be two backslashes and at least one more character with no further
    // backslash: "\\HOST" passes, while "\\" and "\\HOST\x" are rejected.
    if (!computer.startsWith(QLatin1String("\\\\")) || computer.size() < 3 ||
        computer.indexOf(QLatin1Char('\\'), 2) >= 0)
        invalidSyntax(QStringLiteral("connection text"), text);
    return computer;
}

QString classOfQuery(const QString& wql)
{
    // Only a bare full select is accepted, in any case and with blanks around it: " select * from
    // Win32_X " gives "Win32_X", while any WHERE clause or column list is rejected.
    static const QRegularExpression select(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\w+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = select.match(wql);
    if (!match.hasMatch())
        invalidSyntax(QStringLiteral("query"), wql);
    return match.captured(1);
}

QString objectPath(const ObjectPath& path)
{
    return path.computer + Namespace + QLatin1Char(':') + path.className +
           QStringLiteral(".Name=\"") + path.name + QLatin1Char('"');
}

ObjectPath parseObjectPath(const QString& text)
{
    // The computer capture keeps its two leading backslashes, and the name may be empty but may
    // not hold a double quote.
    static const QRegularExpression form(
        QStringLiteral("^(\\\\\\\\[^\\\\]+)\\\\root\\\\cimv2:(\\w+)\\.Name=\"([^\"]*)\"$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        invalidSyntax(QStringLiteral("object path"), text);
    return {match.captured(1), match.captured(2), match.captured(3)};
}

QVariant PlainObject::property(QStringView name) const
{
    if (name.compare(Name, Qt::CaseInsensitive) == 0)
        return m_name;
    if (name.compare(Path, Qt::CaseInsensitive) == 0)
        return m_path;
    // The counters are returned as they were last set, so they stay invalid until their holder
    // sets them.
    if (name.compare(ReadBytes, Qt::CaseInsensitive) == 0)
        return read;
    if (name.compare(WriteBytes, Qt::CaseInsensitive) == 0)
        return write;
    // An unknown name throws the service's NoSuchProperty (438), not InvalidCall.
    throw GlintoraError(PerfData::NoSuchProperty,
                        QStringLiteral("Object doesn't support this property or method"));
}
} // namespace Perf
