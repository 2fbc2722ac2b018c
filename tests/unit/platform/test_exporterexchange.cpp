// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterExchange.h"

#include <QTest>

// How the GUI thread and the network thread hand questions and pages over: each side is
// woken once per batch, the GUI thread only for news, and nothing asked or answered is lost.
class TestExporterExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionsWakeTheNetworkThreadOncePerBatch();
    void routinePagesWaitForThePoll();
    void newsWakesTheGuiThreadOnceAndIsKeptForIt();
    void aLaterPageStandsInForAnUntakenOne();
};

namespace {
const QString First = QStringLiteral("\\\\first");
const QString Second = QStringLiteral("\\\\second");

ExporterReport page(quint64 pages)
{
    ExporterReport r;
    r.state = ExporterClient::State::Answering;
    r.pages = pages;
    return r;
}

QStringList computers(const QList<ExporterExchange::Report>& reports)
{
    QStringList names;
    for (const ExporterExchange::Report& r : reports)
        names.append(r.computer);
    return names;
}
} // namespace

void TestExporterExchange::questionsWakeTheNetworkThreadOncePerBatch()
{
    ExporterExchange exchange;
    QVERIFY(exchange.ask(First, false));
    QVERIFY(!exchange.ask(Second, false));
    QVERIFY(!exchange.ask(First, true));
    const QList<ExporterExchange::Question> questions = exchange.takeQuestions();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions.at(0).computer, First);
    QVERIFY(questions.at(0).tell); // a routine question does not hide one to be told
    QCOMPARE(questions.at(1).computer, Second);
    QVERIFY(!questions.at(1).tell);
    QVERIFY(exchange.takeQuestions().isEmpty());
    // Taken: the next question needs a new wake.
    QVERIFY(exchange.ask(Second, false));
}

void TestExporterExchange::routinePagesWaitForThePoll()
{
    ExporterExchange exchange;
    QVERIFY(!exchange.hasRoutineReports());
    QVERIFY(!exchange.report(First, page(1), false));
    QVERIFY(!exchange.report(Second, page(1), false));
    QVERIFY(exchange.hasRoutineReports());
    QCOMPARE(computers(exchange.takeReports(false)), (QStringList{First, Second}));
    QVERIFY(!exchange.hasRoutineReports());
    QVERIFY(exchange.takeReports(false).isEmpty());
}

void TestExporterExchange::newsWakesTheGuiThreadOnceAndIsKeptForIt()
{
    ExporterExchange exchange;
    QVERIFY(exchange.report(First, page(1), true));
    QVERIFY(!exchange.report(Second, page(1), false));
    QVERIFY(!exchange.report(Second, page(2), true)); // the wake is on its way already
    // A poll inside the sampling cycle leaves the news to the wake.
    QVERIFY(exchange.takeReports(false).isEmpty());
    const QList<ExporterExchange::Report> taken = exchange.takeReports(true);
    QCOMPARE(computers(taken), (QStringList{First, Second}));
    QVERIFY(taken.at(0).news && taken.at(1).news);
    QCOMPARE(taken.at(1).report.pages, quint64(2));
    QVERIFY(exchange.report(First, page(2), true));
}

void TestExporterExchange::aLaterPageStandsInForAnUntakenOne()
{
    ExporterExchange exchange;
    QVERIFY(exchange.report(First, page(1), true));
    // A routine page after the news still carries it: the news is not lost to the poll.
    QVERIFY(!exchange.report(First, page(2), false));
    QVERIFY(exchange.takeReports(false).isEmpty());
    const QList<ExporterExchange::Report> taken = exchange.takeReports(true);
    QCOMPARE(taken.size(), 1);
    QVERIFY(taken.at(0).news);
    QCOMPARE(taken.at(0).report.pages, quint64(2));
}

QTEST_GUILESS_MAIN(TestExporterExchange)
#include "test_exporterexchange.moc"
