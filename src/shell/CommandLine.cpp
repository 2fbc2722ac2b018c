#include "shell/CommandLine.h"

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

QString CommandLine::helpText(const QString& programName)
{
    return QStringLiteral("Usage: %1 [/min] [/log=errors|/log=messages|/log=both]\n"
                          "Disk activity LEDs in the tray, on screen and on Scroll Lock.\n"
                          "\n"
                          "  /min            start with the dialog hidden\n"
                          "  /log=errors     write errors to errorLog.txt\n"
                          "  /log=messages   write messages to errorLog.txt\n"
                          "  /log=both       write errors and messages to errorLog.txt\n"
                          "  --list [COMPUTER]\n"
                          "                  print the drives that can be watched on COMPUTER\n"
                          "                  (\\\\HOST or HOST; default this computer) and exit\n"
                          "  --version       print the version and exit\n"
                          "  --help          print this help and exit\n")
        .arg(programName);
}
