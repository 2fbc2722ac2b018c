#include "shell/CommandLine.h"

#include "CommandLineHelp.h"

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine cl;
    const QStringList args = arguments.mid(1);
    const QString joined = args.join(QLatin1Char(' '));
    cl.startHidden = joined.contains(QStringLiteral("/min"), Qt::CaseInsensitive);
    // Case-sensitive, and the last test that matches wins whatever the order on the line.
    if (joined.contains(QStringLiteral("/log=errors")))
        cl.logMode = 1;
    if (joined.contains(QStringLiteral("/log=messages")))
        cl.logMode = 2;
    if (joined.contains(QStringLiteral("/log=both")))
        cl.logMode = 3;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--list")) {
            cl.listDrives = true;
            const QString next = args.value(i + 1);
            if (!next.isEmpty() && !next.startsWith(QLatin1Char('-')) &&
                !next.startsWith(QLatin1Char('/')))
                cl.listComputer = args[++i];
        } else if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h"))
            cl.showHelp = true;
        else if (arg == QStringLiteral("--version"))
            cl.showVersion = true;
        else if (arg.startsWith(QStringLiteral("--")))
            cl.unknownOptions.append(arg);
    }
    return cl;
}

QString CommandLine::helpText(const QString& programName, const Places& places)
{
    return QString::fromUtf8(CommandLineHelpText)
        .arg(programName, places.settingsFile, places.dataFolder, places.helpFolder);
}
