#include "shell/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switches_data();
    void switches();
    void gnuOptions();
    void helpNamesEverySwitchAndPlace_data();
    void helpNamesEverySwitchAndPlace();
};

void TestCommandLine::switches_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("logMode");

    QTest::newRow("nothing") << QStringList{} << false << 0;
    QTest::newRow("min") << QStringList{"/min"} << true << 0;
    QTest::newRow("MIN in capitals") << QStringList{"/MIN"} << true << 0;
    QTest::newRow("min inside a word") << QStringList{"x/MiNy"} << true << 0;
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
    args.prepend("glintora");
    const CommandLine cl = CommandLine::parse(args);
    QTEST(cl.startHidden, "hidden");
    QTEST(cl.logMode, "logMode");
}

void TestCommandLine::gnuOptions()
{
    const auto cl = CommandLine::parse({"glintora", "--version", "--help", "--bogus"});
    QVERIFY(cl.showVersion);
    QVERIFY(cl.showHelp);
    QCOMPARE(cl.unknownOptions, QStringList{"--bogus"});
    QVERIFY(!CommandLine::parse({"glintora", "/min"}).showHelp);
    // The program's own name is never read as a switch.
    QVERIFY(!CommandLine::parse({"/opt/min/glintora"}).startHidden);
}

void TestCommandLine::helpNamesEverySwitchAndPlace_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("help");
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
    QVERIFY(text.startsWith("Usage: glintora [/min]"));
    for (const QString& word :
         {QStringLiteral("/min"), QStringLiteral("/log=errors"), QStringLiteral("/log=messages"),
          QStringLiteral("/log=both"), QStringLiteral("--list"), QStringLiteral("--version"),
          QStringLiteral("--help")})
        QVERIFY2(text.contains("\n  " + word + " "), qPrintable(word));
    const QStringList lines = text.split('\n');
    QVERIFY(lines.contains("  settings        " + settings));
    QVERIFY(lines.contains("  data folder     " + data));
    QVERIFY(lines.contains("  help pages      " + help));
    QVERIFY(text.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
