// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/UnixSignalTermination.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestUnixSignalTermination : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endingSignalsAskForAnOrderlyEnd_data();
    void endingSignalsAskForAnOrderlyEnd();
    void signalIgnoredByTheStarterStaysIgnored();
};

namespace {
using Handler = void (*)(int);

Handler handlerOf(int signalNumber)
{
    struct sigaction now {};
    sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}
} // namespace

void TestUnixSignalTermination::endingSignalsAskForAnOrderlyEnd_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    // The terminal the program was started from is closed: by default the process would end
    // on the spot, without saving.
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestUnixSignalTermination::endingSignalsAskForAnOrderlyEnd()
{
    QFETCH(int, signalNumber);
    UnixSignalTermination termination;
    QSignalSpy requested(&termination, &Termination::requested);
    QCOMPARE(::raise(signalNumber), 0);
    // The request arrives through the event loop, once.
    QTRY_COMPARE(requested.count(), 1);
    QTest::qWait(0);
    QCOMPARE(requested.count(), 1);
}

void TestUnixSignalTermination::signalIgnoredByTheStarterStaysIgnored()
{
    // Started through nohup: closing the terminal must not end the program.
    std::signal(SIGHUP, SIG_IGN);
    const Handler terminationBefore = handlerOf(SIGTERM);
    {
        UnixSignalTermination termination;
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QVERIFY(handlerOf(SIGTERM) != terminationBefore);
    }
    // Given back as found.
    QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
    QVERIFY(handlerOf(SIGTERM) == terminationBefore);
    std::signal(SIGHUP, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestUnixSignalTermination)
#include "test_unixsignaltermination.moc"
