// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrivesRig.h"
#include "TempHome.h"

#include <QTest>

namespace {
// The local computer's name, as every rig in this file uses it.
const QString PC = QStringLiteral(R"(\\PC)");
const QString SRV = QStringLiteral(R"(\\SRV)");
// Rows that give Absent leave the Drives preference unwritten. This separates a missing key from
// an empty one.
const QString Absent = QStringLiteral("<absent>");
} // namespace

class TestDriveLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a fresh home directory, so settings saved by one test never reach the
    // next.
    void init() { QVERIFY(m_home.renew()); }
    void restoreSavedDrives_data();
    void restoreSavedDrives();
    void unreadableSavedDriveKeepsBlanks();
    void availableRows();
    void remoteListing_data();
    void remoteListing();
    void tickingWatchesWithLoggingOff();
    void tickingAWatchedDriveAddsNothing();
    void untickRemovesOnlyThatComputersRow();
    void deleteUnticksADriveOfTheListedComputer();
    void deleteRemovesADriveOfAnotherComputer();
    void deleteNeedsASelection();
    void loggingToggle();
    void contextMenus();
    void tableRecords();
    void tableOrder();
    void refreshRetries();
    void refreshGivesUpAfterTenAttempts();
    void columnWidths_data();
    void columnWidths();
    void viewStyle();
    void aLateViewShowsTheListsState_data();
    void aLateViewShowsTheListsState();

private:
    std::unique_ptr<DrivesRig> rig() { return std::make_unique<DrivesRig>(m_home.path()); }
    TempHome m_home;
};

// Saved entries take the form computer>letter>flag, and each ends with "|". A flag of 1 makes the
// watched row show "[x]" (logging). In the available list, "[x]" marks drives of the listed
// computer that are watched.
void TestDriveLists::restoreSavedDrives_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("watched");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("available");

    // With no key at all, C of this computer is watched by default. An empty value watches
    // nothing.
    QTest::newRow("no key: C of this computer")
        << Absent << QStringList{R"(C: System @ \\PC)"} << QStringList{"C"}
        << QStringList{"C: System [x]", "D: /home", "E: DATA"};
    QTest::newRow("empty: nothing")
        << "" << QStringList{} << QStringList{} << QStringList{"C: System", "D: /home", "E: DATA"};
    // Entries are saved as E then C, but the table still comes out in DriveOrder's order.
    QTest::newRow("reverse order, C logged")
        << R"(\\PC>E>0|\\PC>C>1|)" << QStringList{R"(C: System @ \\PC [x])", R"(E: DATA @ \\PC)"}
        << QStringList{"E", "C"} << QStringList{"C: System [x]", "D: /home", "E: DATA [x]"};
    // The only entry lacks its closing bar, so it is not restored.
    QTest::newRow("one entry without the final bar")
        << R"(\\PC>C>1)" << QStringList{} << QStringList{}
        << QStringList{"C: System", "D: /home", "E: DATA"};
    // Three entries are dropped: one with no flag, one with a flag that is not a number, and one
    // whose letter is not a letter. The remote entry is still restored even though \\SRV is not
    // the listed computer.
    QTest::newRow("malformed entries skipped, remote kept")
        << R"(\\PC>C|\\PC>D>x|\\SRV>D>1|\\PC>%>0|)" << QStringList{R"(D: (no label) @ \\SRV [x])"}
        << QStringList{R"(\\SRV D)"} << QStringList{"C: System", "D: /home", "E: DATA"};
}

void TestDriveLists::restoreSavedDrives()
{
    QFETCH(QString, saved);
    auto r = rig();
    if (saved != Absent)
        r->settings->setValue("Preferences", "Drives", saved);
    r->lists->ListDrives(true);
    QTEST(r->watched(), "watched");
    QTEST(r->table(), "table");
    QTEST(r->available(), "available");
    // The listing marks the view busy while it runs and clears the mark at the end.
    QCOMPARE(r->view.busy, QList<bool>({true, false}));
    QVERIFY(r->box().shown.isEmpty());
}

void TestDriveLists::unreadableSavedDriveKeepsBlanks()
{
    auto r = rig();
    r->settings->setValue("Preferences", "Drives", R"(\\PC>Q>0|)");
    r->lists->ListDrives(true);
    // Q is not among the fake volumes, so its label is left as blanks rather than read.
    QCOMPARE(r->watched(), QStringList{"Q: " + QString(14, ' ') + R"( @ \\PC)"});
}

// Row 0 (C) shows 12.34 GB free of 37.25 GB. 12.34 / 37.25 ≈ 0.331, so the tip says 33% free.
void TestDriveLists::availableRows()
{
    auto r = rig();
    r->listDrives();
    const auto& m = r->lists->lvDrives;
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.row(0).size, QString("37.25 GB"));
    QCOMPARE(m.row(0).free, QString("12.34 GB"));
    QCOMPARE(m.row(0).fileSystem, QString("ext4"));
    QCOMPARE(m.row(0).toolTip, QString("12.34 GB / 37.25 GB (33% free)"));
    QCOMPARE(m.row(0).computer, PC);
    // A full disk is listed with its sizes; a volume whose size cannot be read has no tip.
    QCOMPARE(m.row(1).toolTip, QString("0.00 bytes / 100.00 GB (0% free)"));
    QCOMPARE(m.row(2).size, QString("0.00 bytes"));
    QVERIFY(m.row(2).toolTip.isEmpty());
    // Image 1 is the window's icon; each row brings its own.
    QCOMPARE(m.icons().size(), 4);
    QCOMPARE(m.row(0).icon, 2);
    QCOMPARE(m.row(2).icon, 4);
    // Column 1 of the model is the size column; header 3 is the file system.
    QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QString("37.25 GB"));
    QCOMPARE(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("File System"));
}

void TestDriveLists::remoteListing_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QStringList>("available");
    QTest::newRow("letters C to Z only") << SRV << QStringList{"C: SrvSys", "D: (no label)"};
    QTest::newRow("loopback is remote") << R"(\\127.0.0.1)" << QStringList{"E: Loop"};
    QTest::newRow("this computer in other letters is remote") << R"(\\pc)" << QStringList{};
    QTest::newRow("unreachable") << R"(\\NOPE)" << QStringList{};
}

void TestDriveLists::remoteListing()
{
    QFETCH(QString, computer);
    auto r = rig();
    // Registers one drive, E labelled Loop, for the loopback address in the fake remote before any
    // listing runs.
    r->remote().computers[R"(\\127.0.0.1)"] = {{'E', "Loop", "NTFS", 1, 1, {}}};
    r->ctx.computers.text = computer;
    r->listDrives();
    QTEST(r->available(), "available");
}

// A freshly ticked drive starts with logging off, so its status reads Monitoring. binds counts how
// often the drive table was rebuilt.
void TestDriveLists::tickingWatchesWithLoggingOff()
{
    auto r = rig();
    r->listDrives();
    r->tick(r->availableRow("D: /home"), true);
    QCOMPARE(r->watched(), QStringList{R"(D: /home @ \\PC)"});
    QCOMPARE(r->lists->lvSelDrives.row(0).status, QString("Monitoring"));
    QCOMPARE(r->table(), QStringList{"D"});
    QCOMPARE(r->binds, 1);
    r->tick(r->availableRow("C: System"), true);
    QCOMPARE(r->table(), QStringList({"D", "C"}));
    // Ticking C puts it after D in the table, following the drive order. The selection in the
    // available list moves to the row just ticked.
    QCOMPARE(r->lists->lvDrives.selected(), r->availableRow("C: System"));
}

void TestDriveLists::tickingAWatchedDriveAddsNothing()
{
    auto r = rig();
    r->lists->ListDrives(true); // C watched
    const int c = r->availableRow("C: System");
    const int rebuilds = r->binds;
    r->tick(c, true);
    QCOMPARE(r->watched(), QStringList{R"(C: System @ \\PC)"});
    // The rebuild count does not change: re-ticking a drive that is already watched neither
    // duplicates it nor rebuilds the table.
    QCOMPARE(r->binds, rebuilds);
}

void TestDriveLists::untickRemovesOnlyThatComputersRow()
{
    auto r = rig();
    // Seeds a watched row with the same text as local C but for \\SRV. This checks that unticking
    // matches on the computer as well as the text.
    r->lists->lvSelDrives.append({"C: System", SRV, "Monitoring", {}, false});
    r->listDrives();
    const int c = r->availableRow("C: System");
    r->tick(c, true);
    QCOMPARE(r->watched(), QStringList({R"(C: System @ \\SRV)", R"(C: System @ \\PC)"}));
    r->tick(c, false);
    QCOMPARE(r->watched(), QStringList{R"(C: System @ \\SRV)"});
    QCOMPARE(r->table(), QStringList{R"(\\SRV C)"});
}

// The watched row is deleted while the computers box holds \\pc. Because the comparison ignores
// case here, the matching box in the available list is also cleared.
void TestDriveLists::deleteUnticksADriveOfTheListedComputer()
{
    auto r = rig();
    r->lists->ListDrives(true);        // C watched and ticked above
    r->ctx.computers.text = R"(\\pc)"; // typed, not confirmed: same computer ignoring case
    r->lists->lvSelDrives.select(0);
    r->lists->removeSelectedWatchedDrive();
    QCOMPARE(r->watched(), QStringList{});
    QCOMPARE(r->available(), QStringList({"C: System", "D: /home", "E: DATA"}));
    QCOMPARE(r->table(), QStringList{});
}

// Watching \\SRV C first, then local C, puts the remote row at index 0 of the watched list. That
// row is the one deleted.
void TestDriveLists::deleteRemovesADriveOfAnotherComputer()
{
    auto r = rig();
    r->ctx.computers.text = SRV;
    r->listDrives();
    r->tick(r->availableRow("C: SrvSys"), true);
    r->ctx.computers.text = PC;
    r->listDrives();
    r->tick(r->availableRow("C: System"), true);
    QCOMPARE(r->table(), QStringList({R"(\\SRV C)", "C"}));
    r->lists->lvSelDrives.select(0);
    r->lists->removeSelectedWatchedDrive();
    QCOMPARE(r->watched(), QStringList{R"(C: System @ \\PC)"});
    QCOMPARE(r->table(), QStringList{"C"});
    // After the delete, nothing in the watched list is selected.
    QCOMPARE(r->lists->lvSelDrives.selected(), -1);
}

// With no row selected, the delete request leaves the watched list as it was.
void TestDriveLists::deleteNeedsASelection()
{
    auto r = rig();
    r->lists->ListDrives(true);
    r->lists->removeSelectedWatchedDrive(); // nothing selected
    QCOMPARE(r->watched(), QStringList{R"(C: System @ \\PC)"});
}

// Checking the box in column 0 of a watched row switches logging on, both in the row status and in
// the drive record.
void TestDriveLists::loggingToggle()
{
    auto r = rig();
    r->lists->ListDrives(true);
    auto& m = r->lists->lvSelDrives;
    m.setData(m.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(m.row(0).status, QString("Logging"));
    // Drive records are numbered from 1, so [1] is the only watched drive.
    QVERIFY(r->ctx.drives[1].Logging);
    r->lists->toggleLoggingOfSelected();
    QCOMPARE(m.row(0).status, QString("Monitoring"));
    QVERIFY(!r->ctx.drives[1].Logging);
}

// A menu is offered only for a right-click while a row is selected. The first two requests record
// nothing.
void TestDriveLists::contextMenus()
{
    auto r = rig();
    r->listDrives();
    r->lists->offerDrivesMenu(Qt::RightButton); // nothing selected
    r->lists->lvDrives.select(0);
    r->lists->offerDrivesMenu(Qt::LeftButton);
    QVERIFY(r->view.drivesMenus.isEmpty());
    r->lists->offerDrivesMenu(Qt::RightButton);
    QCOMPARE(r->view.drivesMenus,
             (QList<QPair<QString, bool>>{{R"(Toggle Monitoring of \\PC\C: System)", false}}));
    r->lists->toggleMonitoringOfSelected();
    QCOMPARE(r->watched(), QStringList{R"(C: System @ \\PC)"});
    QCOMPARE(r->available().first(), QString("C: System [x]"));
    r->lists->lvSelDrives.select(0);
    r->lists->offerWatchedDrivesMenu(Qt::RightButton);
    QCOMPARE(r->view.selDrivesMenus, QList<bool>{false});
    r->lists->toggleMonitoringOfSelected();
    QCOMPARE(r->watched(), QStringList{});
}

// Remote drives sort first, so record 1 is \\SRV D and record 2 is local C.
void TestDriveLists::tableRecords()
{
    auto r = rig();
    r->settings->setValue("Preferences", "Drives", R"(\\SRV>D>0|\\PC>C>1|)");
    r->lists->ListDrives(true);
    QCOMPARE(r->ctx.drives.DriveCount, qint16(2));
    const DriveRecord& remote = r->ctx.drives[1];
    QCOMPARE(remote.Computer, SRV);
    QCOMPARE(remote.Letter, QString("D"));
    QCOMPARE(remote.DriveText, QString("D: (no label)"));
    // A computer that answers through an exporter gives per-volume rates; one that does not
    // answer cannot be asked.
    QVERIFY(remote.XPBased);
    // Once \\SRV no longer answers, a refresh clears XPBased on its record.
    r->remote().computers.remove(SRV);
    r->lists->RefreshDrivesList();
    QVERIFY(!r->ctx.drives[1].XPBased);
    const DriveRecord& local = r->ctx.drives[2];
    QCOMPARE(local.DriveText, QString("C: System"));
    // VerticalText is the drive text from Text2Vertical: the colon is dropped, the blank is kept,
    // and each character sits on its own CRLF-separated line.
    QCOMPARE(local.VerticalText, QString("C\r\n \r\nS\r\ny\r\ns\r\nt\r\ne\r\nm"));
    QCOMPARE(local.ScrollX, qint16(16));
    QVERIFY(local.XPBased);
    QVERIFY(local.Logging);
}

// Whatever order the settings use, remote drives come first, then each computer's letters in
// descending order.
void TestDriveLists::tableOrder()
{
    auto r = rig();
    r->settings->setValue("Preferences", "Drives",
                          R"(\\PC>C>0|\\SRV>C>0|\\PC>E>0|\\SRV>D>0|\\PC>D>0|)");
    r->lists->ListDrives(true);
    QCOMPARE(r->table(), QStringList({R"(\\SRV D)", R"(\\SRV C)", "E", "D", "C"}));
}

// failStops = 3 makes the first three stops fail. The fourth succeeds, giving stops 4, one rebuild
// and no message box.
void TestDriveLists::refreshRetries()
{
    auto r = rig();
    r->lists->ListDrives(true);
    r->stops = r->binds = 0;
    r->failStops = 3;
    r->lists->RefreshDrivesList();
    QCOMPARE(r->stops, 4);
    QCOMPARE(r->binds, 1);
    QCOMPARE(r->table(), QStringList{"C"});
    QVERIFY(r->box().shown.isEmpty());
}

// Stopping never succeeds, so the refresh tries exactly ten times. It rebuilds nothing and shows
// one error box.
void TestDriveLists::refreshGivesUpAfterTenAttempts()
{
    auto r = rig();
    r->failStops = 1000;
    r->lists->RefreshDrivesList();
    QCOMPARE(r->stops, 10);
    QCOMPARE(r->binds, 0);
    QCOMPARE(r->box().shown.size(), 1);
    QCOMPARE(r->box().shown[0].text,
             QString("Error 57 in line 10: \r\ndevice busy in Form.frmMain.RefreshDrivesList"));
}

// The available list's three columns each get 94 with five rows and 90 with six.
void TestDriveLists::columnWidths_data()
{
    QTest::addColumn<int>("volumes");
    QTest::addColumn<int>("width");
    // 400 pixels: a quarter less 6; from six rows less a quarter of the scroll bar + 1.
    QTest::newRow("five rows") << 5 << 94;
    QTest::newRow("six rows") << 6 << 90;
}

void TestDriveLists::columnWidths()
{
    QFETCH(int, volumes);
    auto r = rig();
    r->volumes().list.clear();
    for (int i = 0; i < volumes; ++i)
        r->volumes().list.append(
            {QChar('C' + i), QString("/m%1").arg(i), "", "ext4", "", 8, quint32(i)});
    r->listDrives();
    QCOMPARE(r->lists->lvDrives.rowCount(), volumes);
    QFETCH(int, width);
    QCOMPARE(r->view.available, (QMap<int, int>{{0, width}, {1, width}, {2, width}}));
    // The watched list's four columns each stay at 99 whatever the number of volumes.
    QCOMPARE(r->view.watched, (QMap<int, int>{{0, 99}, {1, 99}, {2, 99}, {3, 99}}));
}

// Each choice is recorded as a (style, flag) pair. List is 2, Details is 3 and Large Icons is 0.
// An unknown name keeps the current style but is still applied. Only the final SetViewStyle(true)
// passes true.
void TestDriveLists::viewStyle()
{
    auto r = rig();
    r->lists->chooseViewStyle("View List");
    QCOMPARE(r->ctx.prefs.ViewStyle, 2);
    r->lists->chooseViewStyle("View Details");
    r->lists->chooseViewStyle("View Details"); // pressed again: shown and refreshed again
    r->lists->chooseViewStyle("Something else");
    QCOMPARE(r->ctx.prefs.ViewStyle, 3);
    r->lists->chooseViewStyle("View Large Icons");
    r->lists->SetViewStyle(true);
    QCOMPARE(r->view.styles,
             (QList<QPair<int, bool>>{
                 {2, false}, {3, false}, {3, false}, {3, false}, {0, false}, {0, true}}));
    // Six style applications, and each one starts the UI info once.
    QCOMPARE(r->uiInfoStarts, 6);
}

void TestDriveLists::aLateViewShowsTheListsState_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("busy");
    QTest::newRow("this computer, details") << PC << 3 << false;
    QTest::newRow("another computer still to answer, list") << SRV << 2 << true;
}

// The Drives tab comes when the dialog is first shown, maybe long after the start-up: it
// shows what it would have shown had it been there from the start.
void TestDriveLists::aLateViewShowsTheListsState()
{
    QFETCH(QString, computer);
    QFETCH(int, style);
    auto r = rig();
    // With no view attached, the listing and the style change run without showing anything.
    r->lists->setView(nullptr);
    // Holding answers keeps a remote computer's listing pending. \\SRV therefore still counts as
    // busy when the late view arrives, while the local listing has already finished.
    r->remote().holdAnswers = true;
    r->ctx.computers.text = computer;
    r->ctx.prefs.ViewStyle = style;
    r->lists->ListDrives(false);
    r->lists->SetViewStyle(true);

    RecordingDrivesView late;
    r->lists->setView(&late);
    QFETCH(bool, busy);
    // Attaching a view replays the current state once: a single busy value, the style with the
    // flag set, the computers shown once, and widths for the three available and four watched
    // columns.
    QCOMPARE(late.busy, QList<bool>{busy});
    QCOMPARE(late.styles, (QList<QPair<int, bool>>{{style, true}}));
    QCOMPARE(late.computersShown, 1);
    QCOMPARE(late.available.size(), 3);
    QCOMPARE(late.watched.size(), 4);
    // Whatever the listing asks later reaches the view set now.
    r->remote().answerNow();
    QCOMPARE(late.busy.last(), false);
}

QTEST_MAIN(TestDriveLists)
#include "test_drivelists.moc"
