#include "DrivesRig.h"
#include "TempHome.h"
#include "drives/ComputerSelection.h"

#include <QSignalSpy>
#include <QTest>

// The Computer box: a confirmed name lists that computer's drives when its answer arrives;
// a name without drives is reported once, leaves the history and gives way to this computer.
class TestComputerSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void choosing_data();
    void choosing();
    void neverWaitsForTheAnswer();
    void onlyTheLastChoiceCounts();

private:
    TempHome m_home;
};

namespace {
const QString NotFound = QStringLiteral(
    "The Computer %1 could not be found or there're no drives that can be monitored");

// Confirms `text` in the box and lets the answer arrive.
void choose(DrivesRig& r, const QString& text)
{
    r.ctx.computers.text = text;
    QSignalSpy listed(r.lists.get(), &DriveLists::drivesListed);
    r.lists->selection().chooseComputer();
    for (int i = 0; i < 50 && r.lists->selection().choosing(); ++i)
        listed.wait(20);
}
} // namespace

void TestComputerSelection::choosing_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("historyAfter");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("messages");

    const QStringList local{"C: System", "D: /home", "E: DATA"};
    QTest::newRow("another computer")
        << QStringList{R"(\\PC)"} << R"(\\SRV)" << QStringList{R"(\\PC)", R"(\\SRV)"} << R"(\\SRV)"
        << QStringList{"C: SrvSys", "D: (no label)"} << QStringList{};
    QTest::newRow("known in another letter case")
        << QStringList{R"(\\PC)", R"(\\srv)"} << R"(\\SRV)" << QStringList{R"(\\PC)", R"(\\srv)"}
        << R"(\\SRV)" << QStringList{"C: SrvSys", "D: (no label)"} << QStringList{};
    QTest::newRow("this computer") << QStringList{R"(\\PC)"} << R"(\\PC)" << QStringList{R"(\\PC)"}
                                   << R"(\\PC)" << local << QStringList{};
    QTest::newRow("no drives") << QStringList{R"(\\PC)"} << R"(\\NOWHERE)" << QStringList{R"(\\PC)"}
                               << R"(\\PC)" << local << QStringList{NotFound.arg(R"(\\NOWHERE)")};
    QTest::newRow("no drives, known in another letter case")
        << QStringList{R"(\\PC)", R"(\\nowhere)", R"(\\SRV)"} << R"(\\NoWhere)"
        << QStringList{R"(\\PC)", R"(\\SRV)"} << R"(\\PC)" << local
        << QStringList{NotFound.arg(R"(\\NoWhere)")};
    QTest::newRow("without backslashes")
        << QStringList{R"(\\PC)"} << "SRV" << QStringList{R"(\\PC)"} << R"(\\PC)" << local
        << QStringList{NotFound.arg("SRV")};
    QTest::newRow("empty box keeps its empty entry")
        << QStringList{R"(\\PC)"} << "" << QStringList{R"(\\PC)", ""} << R"(\\PC)" << local
        << QStringList{NotFound.arg("")};
}

void TestComputerSelection::choosing()
{
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QStringList, historyAfter);
    QFETCH(QString, boxAfter);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, messages);

    DrivesRig r(m_home.path());
    r.ctx.computers.entries = history;
    choose(r, typed);
    QCOMPARE(r.ctx.computers.entries, historyAfter);
    QCOMPARE(r.ctx.computers.text, boxAfter);
    QCOMPARE(r.available(), listed);
    QStringList shown;
    for (const auto& m : r.box().shown) {
        QCOMPARE(m.caption, QStringLiteral("Glintora"));
        QCOMPARE(int(m.icon), int(MessageBox::Icon::Information));
        shown.append(m.text);
    }
    QCOMPARE(shown, messages);
    // The box shows the history again whenever it changed.
    QCOMPARE(r.view.computersShown > 0, history != historyAfter || boxAfter != typed);
    QVERIFY(!r.view.busy.isEmpty());
    QCOMPARE(r.view.busy.last(), false);
}

void TestComputerSelection::neverWaitsForTheAnswer()
{
    DrivesRig r(m_home.path());
    r.lists->ListDrives(false);
    r.remote().holdAnswers = true;
    r.ctx.computers.text = R"(\\SRV)";
    r.lists->selection().chooseComputer();
    // Back at once: the busy pointer shows and the list is empty until the answer.
    QVERIFY(r.lists->selection().choosing());
    QCOMPARE(r.view.busy.last(), true);
    QVERIFY(r.available().isEmpty());
    QCOMPARE(r.remote().lookedUp, QStringList{R"(\\SRV)"});
    r.remote().answerNow();
    QCOMPARE(r.available(), (QStringList{"C: SrvSys", "D: (no label)"}));
    QCOMPARE(r.view.busy.last(), false);
    QVERIFY(!r.lists->selection().choosing());
    QVERIFY(r.box().shown.isEmpty());
}

void TestComputerSelection::onlyTheLastChoiceCounts()
{
    DrivesRig r(m_home.path());
    r.remote().holdAnswers = true;
    r.ctx.computers.text = R"(\\NOWHERE)";
    r.lists->selection().chooseComputer();
    r.ctx.computers.text = R"(\\SRV)";
    r.lists->selection().chooseComputer();
    r.remote().answerNow();
    // The answer about the first name comes too late to be listed or reported.
    QCOMPARE(r.available(), (QStringList{"C: SrvSys", "D: (no label)"}));
    QVERIFY(r.box().shown.isEmpty());
    QCOMPARE(r.ctx.computers.text, QStringLiteral(R"(\\SRV)"));
}

QTEST_GUILESS_MAIN(TestComputerSelection)
#include "test_computerselection.moc"
