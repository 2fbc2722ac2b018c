// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include "Version.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switches_data();
    void switches();
    void usageErrors_data();
    void usageErrors();
    void listTakesOneComputer_data();
    void listTakesOneComputer();
    void gnuOptions();
    void helpNamesEverySwitchAndPlace_data();
    void helpNamesEverySwitchAndPlace();
};

// In the logMode column, 0 is off, 1 is errors, 2 is messages and 3 is both.
void TestCommandLine::switches_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("logMode");

    QTest::newRow("nothing") << QStringList{} << false << 0;
    QTest::newRow("min") << QStringList{"/min"} << true << 0;
    // /min matches in any case, whereas the value of /log must be lower case (see the capitals row
    // below).
    QTest::newRow("MIN in capitals") << QStringList{"/MIN"} << true << 0;
    // Whole arguments only: a path or a name that holds the letters starts nothing.
    QTest::newRow("min inside a word") << QStringList{"/x/MiNy"} << false << 0;
    QTest::newRow("min as the end of a path") << QStringList{"/opt/min"} << false << 0;
    QTest::newRow("log inside a path") << QStringList{"/tmp/log=both"} << false << 0;
    QTest::newRow("minimized") << QStringList{"--minimized"} << true << 0;
    QTest::newRow("--log=errors") << QStringList{"--log=errors"} << false << 1;
    QTest::newRow("--log messages") << QStringList{"--log", "messages"} << false << 2;
    // When several log switches are given, the highest mode wins whatever their order. For example
    // errors then messages gives 2, and both then errors gives 3.
    QTest::newRow("--log=both beats /log=errors")
        << QStringList{"/log=errors", "--log=both"} << false << 3;
    QTest::newRow("errors") << QStringList{"/log=errors"} << false << 1;
    QTest::newRow("messages") << QStringList{"/log=messages"} << false << 2;
    QTest::newRow("both") << QStringList{"/log=both"} << false << 3;
    QTest::newRow("capitals leave the log off") << QStringList{"/LOG=BOTH"} << false << 0;
    QTest::newRow("both beats errors") << QStringList{"/log=both", "/log=errors"} << false << 3;
    QTest::newRow("messages beats errors, any order")
        << QStringList{"/log=messages", "/log=errors"} << false << 2;
    QTest::newRow("errors then messages")
        << QStringList{"/log=errors", "/log=messages"} << false << 2;
    QTest::newRow("all together") << QStringList{"/min", "/log=both"} << true << 3;
}

void TestCommandLine::switches()
{
    QFETCH(QStringList, args);
    // parse expects the program name first, as argv has it. Without it the first real switch would
    // be taken for the name.
    args.prepend("glintora");
    const CommandLine cl = CommandLine::parse(args);
    QTEST(cl.startHidden, "hidden");
    QTEST(cl.logMode, "logMode");
    // A valid line leaves the usage error empty.
    QCOMPARE(cl.usageError, QString());
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    // The message names the option without its dashes. A valid switch before it does not hide the
    // error.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("unknown option after a switch")
        << QStringList{"/min", "--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "Unknown option 'x'.";
    // --log as the last argument has no value to take, which is a different error from a wrong
    // value.
    QTest::newRow("log without a mode") << QStringList{"--log"} << "Missing value after '--log'.";
    QTest::newRow("log with a wrong mode")
        << QStringList{"--log=all"} << "Invalid value for --log: 'all' (errors, messages or both).";
    QTest::newRow("stray word") << QStringList{"hello"} << "Unexpected argument 'hello'.";
    // --list takes at most one computer, so a second word is reported as unexpected.
    QTest::newRow("two computers") << QStringList{"--list", "a", "b"} << "Unexpected argument 'b'.";
}

void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, args);
    args.prepend("glintora");
    QTEST(CommandLine::parse(args).usageError, "error");
}

void TestCommandLine::listTakesOneComputer_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<bool>("hidden");
    // An empty listComputer means this computer, whether no word follows --list or an empty one
    // does.
    QTest::newRow("this computer") << QStringList{"--list"} << QString() << false;
    QTest::newRow("empty is this computer") << QStringList{"--list", ""} << QString() << false;
    QTest::newRow("a computer") << QStringList{"--list", "\\\\nas"} << "\\\\nas" << false;
    // The computer may come before --list.
    QTest::newRow("computer before") << QStringList{"nas:9100", "--list"} << "nas:9100" << false;
    // A word that is a switch is never taken as the computer: /min still starts the program
    // hidden.
    QTest::newRow("switch is no computer") << QStringList{"--list", "/min"} << QString() << true;
    // A URL with brackets and colons is passed through unchanged.
    QTest::newRow("url") << QStringList{"--list", "http://[::1]:9100/metrics"}
                         << "http://[::1]:9100/metrics" << false;
}

void TestCommandLine::listTakesOneComputer()
{
    QFETCH(QStringList, args);
    args.prepend("glintora");
    const CommandLine cl = CommandLine::parse(args);
    QVERIFY(cl.listDrives);
    QTEST(cl.listComputer, "computer");
    QTEST(cl.startHidden, "hidden");
    QCOMPARE(cl.usageError, QString());
}

void TestCommandLine::gnuOptions()
{
    // --version and --help can be given together and both are set. -h is the short form of help.
    const auto cl = CommandLine::parse({"glintora", "--version", "--help"});
    QVERIFY(cl.showVersion);
    QVERIFY(cl.showHelp);
    QVERIFY(CommandLine::parse({"glintora", "-h"}).showHelp);
    // /min alone does not ask for help.
    QVERIFY(!CommandLine::parse({"glintora", "/min"}).showHelp);
    // The program's own name is never read as a switch.
    QVERIFY(!CommandLine::parse({"/opt/min/glintora"}).startHidden);
}

void TestCommandLine::helpNamesEverySwitchAndPlace_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("help");
    // helpText takes the program name and three paths, in this order: the settings file, the data
    // folder and the help pages.
    QTest::newRow("installed") << "/home/ann/.config/glintora/glintora.ini"
                               << "/home/ann/.local/share/glintora"
                               << "/usr/share/glintora/help";
    // A path that looks like a placeholder is printed as it is.
    QTest::newRow("percent in a path") << "/home/100%1/glintora.ini"
                                       << "/srv/%2 data"
                                       << "/opt/%4/help";
}

void TestCommandLine::helpNamesEverySwitchAndPlace()
{
    QFETCH(QString, settings);
    QFETCH(QString, data);
    QFETCH(QString, help);
    const QString text = CommandLine::helpText("glintora", {settings, data, help});
    // The usage line names the program passed in, followed by the /min switch.
    QVERIFY(text.startsWith("Usage: glintora [/min]"));
    for (const QString& word :
         {QStringLiteral("/min"), QStringLiteral("/log=errors"), QStringLiteral("/log=messages"),
          QStringLiteral("/log=both"), QStringLiteral("--list"), QStringLiteral("--version"),
          QStringLiteral("--help"), QStringLiteral("--minimized"), QStringLiteral("--log=MODE")})
        QVERIFY2(text.contains("\n  " + word + " "), qPrintable(word));
    const QStringList lines = text.split('\n');
    // Each label, with its two-space indent, fills 18 columns before the path. For example, 2 + 8
    // letters of "settings" + 8 spaces = 18.
    QVERIFY(lines.contains("  settings        " + settings));
    QVERIFY(lines.contains("  data folder     " + data));
    QVERIFY(lines.contains("  help pages      " + help));
    // Each heading must be a whole line of its own.
    for (const QString& heading : {QStringLiteral("Environment:"), QStringLiteral("Files:"),
                                   QStringLiteral("Exit status:"), QStringLiteral("See also:")})
        QVERIFY2(lines.contains(heading), qPrintable(heading));
    // The entry the program writes itself, under the name the desktop reads.
    QVERIFY(text.contains("/autostart/" GLINTORA_APP_ID ".desktop"));
    // The help text ends with a newline.
    QVERIFY(text.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
