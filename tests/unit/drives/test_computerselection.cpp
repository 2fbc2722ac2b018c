// SPDX-License-Identifier: GPL-3.0-or-later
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
    void onlyTheLastChoiceCounts_data();
    void onlyTheLastChoiceCounts();

private:
    TempHome m_home;
};

namespace {
// %1 is filled with the name as typed, in its own letter case, and not with the form stored in the
// history.
const QString NotFound = QStringLiteral(
    "The Computer %1 could not be found or there're no drives that can be monitored");

// Confirms `text` in the box and lets the answer arrive.
void choose(DrivesRig& r, const QString& text)
{
    // The spy exists before the confirmation, so the wait below can wake early on the listing. The
    // loop runs the event loop for at most 50 × 20 ms = 1 s and stops as soon as the choice is no
    // longer pending.
    r.ctx.computers.text = text;
    QSignalSpy listed(r.lists.get(), &DriveLists::drivesListed);
    r.lists->selection().chooseComputer();
    for (int i = 0; i < 50 && r.lists->selection().choosing(); ++i)
        listed.wait(20);
}
} // namespace

// Each row gives the history before, the text typed, the history and box text after, the available
// list and the messages. Empty labels appear as "(no label)" for a remote drive and as the mount
// path ("/home") for a local one; "  DATA  " is shown trimmed.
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
    // The existing "\\srv" entry is kept as it is and not added a second time, while the box shows
    // the name as typed.
    QTest::newRow("known in another letter case")
        << QStringList{R"(\\PC)", R"(\\srv)"} << R"(\\SRV)" << QStringList{R"(\\PC)", R"(\\srv)"}
        << R"(\\SRV)" << QStringList{"C: SrvSys", "D: (no label)"} << QStringList{};
    QTest::newRow("this computer") << QStringList{R"(\\PC)"} << R"(\\PC)" << QStringList{R"(\\PC)"}
                                   << R"(\\PC)" << local << QStringList{};
    QTest::newRow("no drives") << QStringList{R"(\\PC)"} << R"(\\NOWHERE)" << QStringList{R"(\\PC)"}
                               << R"(\\PC)" << local << QStringList{NotFound.arg(R"(\\NOWHERE)")};
    // The failed name's entry is removed regardless of letter case, and the box goes back to this
    // computer.
    QTest::newRow("no drives, known in another letter case")
        << QStringList{R"(\\PC)", R"(\\nowhere)", R"(\\SRV)"} << R"(\\NoWhere)"
        << QStringList{R"(\\PC)", R"(\\SRV)"} << R"(\\PC)" << local
        << QStringList{NotFound.arg(R"(\\NoWhere)")};
    // However it is typed, a computer is stored and shown by one name.
    QTest::newRow("without backslashes")
        << QStringList{R"(\\PC)"} << "SRV" << QStringList{R"(\\PC)", R"(\\SRV)"} << R"(\\SRV)"
        << QStringList{"C: SrvSys", "D: (no label)"} << QStringList{};
    QTest::newRow("known computer typed another way")
        << QStringList{R"(\\PC)", R"(\\SRV)"} << "  SRV " << QStringList{R"(\\PC)", R"(\\SRV)"}
        << R"(\\SRV)" << QStringList{"C: SrvSys", "D: (no label)"} << QStringList{};
    QTest::newRow("this computer by its bare name")
        << QStringList{R"(\\PC)"} << "pc" << QStringList{R"(\\PC)"} << R"(\\PC)" << local
        << QStringList{};
    // An empty entry is added to the history and is kept, a message with an empty name is shown,
    // and the local drives stay listed.
    QTest::newRow("empty box keeps its empty entry")
        << QStringList{R"(\\PC)"} << "" << QStringList{R"(\\PC)", ""} << R"(\\PC)" << local
        << QStringList{NotFound.arg("")};
}

// Every message must carry the caption "Glintora" and the Information icon, and the busy pointer
// must end switched off.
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

// Answers are held only after the first listing, so this computer's drives are already listed when
// the choice is made.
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
    // SRV is looked up exactly once; the fake answer's A: entry does not appear in the list once
    // it arrives.
    QCOMPARE(r.remote().lookedUp, QStringList{R"(\\SRV)"});
    r.remote().answerNow();
    QCOMPARE(r.available(), (QStringList{"C: SrvSys", "D: (no label)"}));
    QCOMPARE(r.view.busy.last(), false);
    QVERIFY(!r.lists->selection().choosing());
    QVERIFY(r.box().shown.isEmpty());
}

void TestComputerSelection::onlyTheLastChoiceCounts_data()
{
    // Steps: "choose NAME" (typed and confirmed), "type NAME" (not confirmed), "refresh" (a
    // full refresh lists the box's text), "answer" (every held answer arrives).
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QStringList>("historyAfter");
    QTest::addColumn<QStringList>("listed");

    const QStringList local{"C: System", "D: /home", "E: DATA"};
    const QStringList srv{"C: SrvSys", "D: (no label)"};
    const QStringList pc{R"(\\PC)"};
    // The superseded choice of \\NOWHERE stays in the history and is never reported, because only
    // the answer to the latest choice is acted on.
    QTest::newRow("another computer chosen before the answer")
        << pc << QStringList{R"(choose \\NOWHERE)", R"(choose \\SRV)", "answer"} << QStringList{}
        << R"(\\SRV)" << QStringList{R"(\\PC)", R"(\\NOWHERE)", R"(\\SRV)"} << srv;
    QTest::newRow("this computer chosen before the answer")
        << pc << QStringList{R"(choose \\NOWHERE)", R"(choose \\PC)", "answer"} << QStringList{}
        << R"(\\PC)" << QStringList{R"(\\PC)", R"(\\NOWHERE)"} << local;
    QTest::newRow("the latest choice fails")
        << pc << QStringList{R"(choose \\SRV)", R"(choose \\NOWHERE)", "answer"}
        << QStringList{NotFound.arg(R"(\\NOWHERE)")} << R"(\\PC)"
        << QStringList{R"(\\PC)", R"(\\SRV)"} << local;
    // Each refresh replaces the pending choice; a refresh of a name without drives shows no
    // message, keeps that name in the box and leaves the list empty.
    QTest::newRow("a refresh of another name ends the wait")
        << pc << QStringList{R"(choose \\NOWHERE)", R"(type \\SRV)", "refresh", "answer",
                             R"(type \\NOWHERE)",   "refresh",       "answer"}
        << QStringList{} << R"(\\NOWHERE)" << QStringList{R"(\\PC)", R"(\\NOWHERE)"}
        << QStringList{};
    // The failure removes \\NOWHERE from the history and reports it, but the box keeps the text
    // typed since then instead of going back to this computer.
    QTest::newRow("a failure leaves a name typed since")
        << pc << QStringList{R"(choose \\NOWHERE)", R"(type \\SR)", "answer"}
        << QStringList{NotFound.arg(R"(\\NOWHERE)")} << R"(\\SR)" << QStringList{R"(\\PC)"}
        << QStringList{};
    QTest::newRow("a failure leaves an entry passed over since")
        << QStringList{R"(\\PC)", R"(\\SRV)"}
        << QStringList{R"(choose \\NOWHERE)", R"(type \\SRV)", "answer"}
        << QStringList{NotFound.arg(R"(\\NOWHERE)")} << R"(\\SRV)"
        << QStringList{R"(\\PC)", R"(\\SRV)"} << QStringList{};
}

// Steps run in order while answers are held. The name is the second space-separated field of a
// step, and any step that is not choose, type or refresh must be "answer".
void TestComputerSelection::onlyTheLastChoiceCounts()
{
    QFETCH(QStringList, history);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QString, boxAfter);
    QFETCH(QStringList, historyAfter);
    QFETCH(QStringList, listed);

    DrivesRig r(m_home.path());
    r.ctx.computers.entries = history;
    // The first listing happens before answers are held, so this computer's drives are listed
    // before the first step.
    r.listDrives();
    r.remote().holdAnswers = true;
    for (const QString& step : steps) {
        const QString name = step.section(' ', 1);
        if (step.startsWith("choose ")) {
            r.ctx.computers.text = name;
            r.lists->selection().chooseComputer();
        } else if (step.startsWith("type ")) {
            r.ctx.computers.text = name;
        } else if (step == "refresh") {
            r.lists->ListDrives(false);
        } else {
            QCOMPARE(step, QString("answer"));
            r.remote().answerNow();
        }
    }
    QVERIFY(!r.lists->selection().choosing());
    QStringList shown;
    for (const auto& m : r.box().shown)
        shown.append(m.text);
    QCOMPARE(shown, messages);
    QCOMPARE(r.ctx.computers.text, boxAfter);
    QCOMPARE(r.ctx.computers.entries, historyAfter);
    // After a failure the box selects the entry of the text it keeps, if there is one.
    if (!messages.isEmpty())
        QCOMPARE(r.ctx.computers.selected, int(historyAfter.indexOf(boxAfter)));
    QCOMPARE(r.available(), listed);
    // Nothing looks up a name that was only typed.
    QVERIFY(!r.remote().lookedUp.contains(R"(\\SR)"));
    QCOMPARE(r.view.busy.last(), false);
}

QTEST_GUILESS_MAIN(TestComputerSelection)
#include "test_computerselection.moc"
