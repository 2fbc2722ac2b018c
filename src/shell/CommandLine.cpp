// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include "CommandLineHelp.h"

#include <QCommandLineParser>

namespace {
// The log modes by the word both spellings take: "/log=both" and "--log=both" are mode 3.
int logModeOf(const QString& word)
{
    const QStringList modes{QStringLiteral("errors"), QStringLiteral("messages"),
                            QStringLiteral("both")};
    return int(modes.indexOf(word)) + 1;
}

// "/min" and "/log=..." are positional to the parser; what is left of them may be the
// computer of --list.
bool takeClassicSwitch(const QString& arg, CommandLine& cl)
{
    if (arg.compare(QStringLiteral("/min"), Qt::CaseInsensitive) == 0) {
        cl.startHidden = true;
        return true;
    }
    // Lower case only, as written.
    const QString logPrefix = QStringLiteral("/log=");
    if (arg.startsWith(logPrefix) && logModeOf(arg.mid(logPrefix.size())) > 0) {
        cl.logMode = qMax(cl.logMode, logModeOf(arg.mid(logPrefix.size())));
        return true;
    }
    return false;
}
} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine cl;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption minimized(QStringLiteral("minimized"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("mode"));
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({minimized, log, list, help, version});
    if (!parser.parse(arguments)) {
        cl.usageError = parser.errorText();
        return cl;
    }
    cl.startHidden = parser.isSet(minimized);
    for (const QString& mode : parser.values(log)) {
        if (logModeOf(mode) == 0) {
            cl.usageError = QStringLiteral("Invalid value for --log: '%1' (errors, messages or "
                                           "both).")
                                .arg(mode);
            return cl;
        }
        cl.logMode = qMax(cl.logMode, logModeOf(mode));
    }
    cl.listDrives = parser.isSet(list);
    cl.showHelp = parser.isSet(help);
    cl.showVersion = parser.isSet(version);
    bool computerGiven = false;
    for (const QString& arg : parser.positionalArguments()) {
        if (takeClassicSwitch(arg, cl))
            continue;
        // An empty computer is this one, as scripts pass an unset variable.
        if (cl.listDrives && !computerGiven) {
            cl.listComputer = arg;
            computerGiven = true;
            continue;
        }
        // The classic command line passed over words it did not know ("/LOG=BOTH" leaves the
        // log off and the program runs).
        if (arg.startsWith(QLatin1Char('/')))
            continue;
        cl.usageError = QStringLiteral("Unexpected argument '%1'.").arg(arg);
        return cl;
    }
    return cl;
}

QString CommandLine::helpText(const QString& programName, const Places& places)
{
    return QString::fromUtf8(CommandLineHelpText)
        .arg(programName, places.settingsFile, places.dataFolder, places.helpFolder);
}
