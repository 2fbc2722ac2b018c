#include "shell/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switches_data();
    void switches();
    void gnuOptions();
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

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
