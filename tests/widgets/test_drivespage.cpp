// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrivesProgram.h"
#include "TempHome.h"
#include "drives/ComputerSelection.h"
#include "drives/DrivesView.h"
#include "platform/fake/FakeLocalVolumes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

namespace {
// 2^30 bytes, so the sizes below are binary gigabytes: 37.25 * GB is 39996882944 bytes; the
// quint64 cast drops any fractional byte, as in 12.34 * GB.
constexpr quint64 GB = 1073741824;

// This computer with C, D and E.
void threeDisks(Platform& platform)
{
    auto& local = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
    // The letter and label give the names the tests compare, such as "C: System".
    local.list = {{'C', "/", "/dev/nvme0n1p2", "ext4", "System", 259, 2},
                  {'D', "/home", "/dev/nvme0n1p3", "btrfs", "Home", 259, 3},
                  {'E', "/srv/backup", "/dev/sda1", "xfs", "Backup 2024", 8, 1}};
    // Keyed by mount point, matching the second field of each entry above.
    local.spaces = {{"/", {VolumeSpace{quint64(37.25 * GB), quint64(12.34 * GB)}}},
                    {"/home", {VolumeSpace{quint64(465.76 * GB), quint64(102.5 * GB)}}},
                    {"/srv/backup", {VolumeSpace{quint64(1863.02 * GB), quint64(1500 * GB)}}}};
}
} // namespace

class TestDrivesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new home for every test, so no drive choices saved by one test reach the next.
    void init() { QVERIFY(m_home.renew()); }
    void tickAndDeleteThroughTheWidgets();
    void heldDeleteRemovesOneDrive();
    void viewStylesShowEveryColumnWhole();
    void computerBoxLooksUpOnlyWhatIsChosen_data();
    void computerBoxLooksUpOnlyWhatIsChosen();

private:
    TempHome m_home;
};

void TestDrivesPage::tickAndDeleteThroughTheWidgets()
{
    DrivesProgram p(m_home.path(), threeDisks);
    QVERIFY(p.loaded);
    // With no saved drives, C alone is watched from the start.
    QCOMPARE(p.watched(), QStringList{"C: System"}); // no saved drives: C
    // Details is the tree whose rows can be ticked; the action switches the stacked widget to it.
    p.child<QAction>("View Details")->trigger();
    auto* details = p.child<QTreeView>("lvDrivesDetails");
    QCOMPARE(p.child<QStackedWidget>("lvDrives")->currentWidget(), details);

    // Ticking row 1 (D) adds it to both the watched list and ctx.drives.
    p.tickAvailable(details, 1);
    QCOMPARE(p.watched(), QStringList({"C: System", "D: Home"}));
    QCOMPARE(p.ctx.drives.size(), 2);

    auto* selDrives = p.child<QTreeView>("lvSelDrives");
    selDrives->setCurrentIndex(selDrives->model()->index(1, 0));
    QTest::keyClick(selDrives, Qt::Key_Backspace); // only Delete removes
    QCOMPARE(p.watched(), QStringList({"C: System", "D: Home"}));
    p.deleteWatched(selDrives, 1);
    QCOMPARE(p.watched(), QStringList{"C: System"});
    // Removing D from the watched list also unticks its row among the available drives, so the two
    // lists stay in step.
    QCOMPARE(details->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(p.ctx.drives.size(), 1);
}

void TestDrivesPage::heldDeleteRemovesOneDrive()
{
    DrivesProgram p(m_home.path(), threeDisks);
    QVERIFY(p.loaded);
    p.child<QAction>("View Details")->trigger();
    auto* details = p.child<QTreeView>("lvDrivesDetails");
    p.tickAvailable(details, 1);
    p.tickAvailable(details, 2);
    QCOMPARE(p.watched(), QStringList({"C: System", "D: Home", "E: Backup 2024"}));

    // Held down under X11, the key repeats as release and press pairs marked auto-repeat;
    // only the last release is the user's own.
    auto* selDrives = p.child<QTreeView>("lvSelDrives");
    // Focus and row 0 (C) current, so the key events below act on C.
    selDrives->setFocus();
    selDrives->setCurrentIndex(selDrives->model()->index(0, 0));
    // Sent directly so each event carries the autoRepeat flag given; the press and release clicks
    // of QTest are not marked as repeats.
    const auto key = [selDrives](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Delete, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(selDrives, &event);
    };
    // One real press, six repeated release and press pairs, then one real release: only C may go,
    // leaving two drives.
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 6; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    key(QEvent::KeyRelease, false);
    QCOMPARE(p.watched(), QStringList({"D: Home", "E: Backup 2024"}));

    // Nothing is left selected, so pressing again removes nothing until the user chooses.
    QCOMPARE(p.lists().lvSelDrives.selected(), -1);
    // Nothing is selected in the widget's model either, so the widget and the list logic agree.
    QVERIFY(!selDrives->selectionModel()->hasSelection());
    QTest::keyClick(selDrives, Qt::Key_Delete);
    QCOMPARE(p.watched(), QStringList({"D: Home", "E: Backup 2024"}));
    QCOMPARE(p.ctx.drives.size(), 2);
}

void TestDrivesPage::viewStylesShowEveryColumnWhole()
{
    DrivesProgram p(m_home.path(), threeDisks);
    QVERIFY(p.loaded);
    // Screenshots of each style land in the folder GLINTORA_ARTIFACTS names, made here in case it
    // does not exist.
    QDir().mkpath(GLINTORA_ARTIFACTS);
    const struct {
        const char* button;
        const char* file;
    } styles[] = {{"View Large Icons", "drives-tab-large-icons.png"},
                  {"View List", "drives-tab-list.png"},
                  {"View Details", "drives-tab-details.png"}};
    for (const auto& s : styles) {
        p.child<QAction>(s.button)->trigger();
        // The style actions stay checked once chosen.
        QVERIFY(p.child<QAction>(s.button)->isChecked());
        // The short wait lets layouts and column widths settle before the grab.
        QTest::qWait(50);
        QVERIFY(p.form.grab().save(QStringLiteral(GLINTORA_ARTIFACTS "/") + s.file));
    }
    // Every column is as wide as its heading and its widest cell need, and all of them fit.
    for (auto* view : {p.child<QTreeView>("lvDrivesDetails"), p.child<QTreeView>("lvSelDrives")}) {
        // The sections together are no wider than the viewport, so no column has to be scrolled
        // to.
        QVERIFY2(view->header()->length() <= view->viewport()->width(),
                 qPrintable(view->objectName()));
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // The larger of the widest cell and the heading: a cell needing 90 pixels under a
            // heading needing 110 requires 110.
            const int need = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c),
                                      view->header()->sectionSizeHint(c));
            QVERIFY2(view->columnWidth(c) >= need, qPrintable(QString("%1 column %2: %3 < %4")
                                                                  .arg(view->objectName())
                                                                  .arg(c)
                                                                  .arg(view->columnWidth(c))
                                                                  .arg(need)));
        }
    }
}

void TestDrivesPage::computerBoxLooksUpOnlyWhatIsChosen_data()
{
    // Keys and wheel turns on the closed box; "list:" keys go to its open drop-down list;
    // "type:" types a name.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("boxAfter"); // "local": this computer
    QTest::addColumn<QStringList>("lookedUp");
    QTest::addColumn<int>("messages");
    // From the local entry at index 1, wheel up reaches \\SRV at index 0 and wheel down \\OFFLINE
    // at index 2; passing over an entry looks nothing up.
    QTest::newRow("wheel up") << QStringList{"wheel up"} << R"(\\SRV)" << QStringList{} << 0;
    QTest::newRow("wheel down") << QStringList{"wheel down"} << R"(\\OFFLINE)" << QStringList{}
                                << 0;
    QTest::newRow("Up") << QStringList{"Up"} << R"(\\SRV)" << QStringList{} << 0;
    QTest::newRow("Down") << QStringList{"Down"} << R"(\\OFFLINE)" << QStringList{} << 0;
    // Down reaches \\OFFLINE, a second Down stays on the last entry, and Up returns to this
    // computer.
    QTest::newRow("Down twice, Up")
        << QStringList{"Down", "Down", "Up"} << "local" << QStringList{} << 0;
    QTest::newRow("name typed, Enter")
        << QStringList{R"(type:\\SRV)", "Enter"} << R"(\\SRV)" << QStringList{R"(\\SRV)"} << 0;
    // No fake computer answers to \\NEW, so the lookup finds nothing: one message, and the box
    // returns to this computer.
    QTest::newRow("new name typed, Enter")
        << QStringList{R"(type:\\NEW)", "Enter"} << "local" << QStringList{R"(\\NEW)"} << 1;
    QTest::newRow("Enter on an entry passed over")
        << QStringList{"wheel up", "Enter"} << R"(\\SRV)" << QStringList{R"(\\SRV)"} << 0;
    // \\OFFLINE has no volumes in the fake either, so Enter on it ends as a new name does.
    QTest::newRow("Enter on an offline entry passed over")
        << QStringList{"Down", "Enter"} << "local" << QStringList{R"(\\OFFLINE)"} << 1;
    QTest::newRow("picked from the list") << QStringList{"open", "list:Up", "list:Enter"}
                                          << R"(\\SRV)" << QStringList{R"(\\SRV)"} << 0;
    QTest::newRow("offline entry picked from the list")
        << QStringList{"open", "list:Down", "list:Enter"} << "local" << QStringList{R"(\\OFFLINE)"}
        << 1;
}

void TestDrivesPage::computerBoxLooksUpOnlyWhatIsChosen()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, boxAfter);
    QFETCH(QStringList, lookedUp);
    QFETCH(int, messages);
    // Only \\SRV has remote volumes: a single drive C, so choosing it leaves one row.
    DrivesProgram p(m_home.path(), [](Platform& platform) {
        threeDisks(platform);
        RemoteVolume c;
        c.letter = 'C';
        c.label = "SrvSys";
        c.totalBytes = 40 * GB;
        c.availableBytes = 10 * GB;
        static_cast<FakeRemoteVolumes&>(*platform.remoteVolumes).computers["\\\\SRV"] = {c};
    });
    QVERIFY(p.loaded);
    const QString local = p.ctx.LocalComputer;
    // This computer sits in the middle, so one step either way reaches another entry.
    const QStringList history{R"(\\SRV)", local, R"(\\OFFLINE)"};
    p.ctx.computers.entries = history;
    p.ctx.computers.selected = 1;
    p.ctx.computers.text = local;
    // Puts the history just set into the combo box.
    p.lists().view().showComputers();
    auto* box = p.child<QComboBox>("cmbHostName");
    QCOMPARE(box->currentText(), local);
    // This computer's three drives C, D and E.
    QCOMPARE(p.lists().lvDrives.rowCount(), 3);

    box->setFocus();
    for (const QString& action : actions) {
        if (action.startsWith("wheel")) {
            const QPoint at = box->rect().center();
            // An angle delta of 120 is one wheel notch; positive turns up, negative down.
            QWheelEvent turn(at, box->mapToGlobal(at), QPoint(),
                             QPoint(0, action.endsWith("up") ? 120 : -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &turn);
        } else if (action == "open") {
            box->showPopup();
            // The drop-down may show only after events are processed, so QTRY_VERIFY polls.
            QTRY_VERIFY(box->view()->isVisible());
        } else if (action.startsWith("type:")) {
            // Everything is selected first so that the typed name replaces the current one.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, action.mid(5));
        } else {
            const bool inList = action.startsWith("list:");
            const QString key = inList ? action.mid(5) : action;
            // Keys marked "list:" go to the open drop-down, which handles Up, Down and Return
            // itself.
            QWidget* target = inList ? static_cast<QWidget*>(box->view()) : box;
            // Any key name other than Up or Down is sent as Return.
            QTest::keyClick(target, key == "Up"     ? Qt::Key_Up
                                    : key == "Down" ? Qt::Key_Down
                                                    : Qt::Key_Return);
        }
    }
    // A choice asks at once; a full refresh of the program may ask again later.
    QCOMPARE(p.remote().lookedUp, lookedUp);
    // Another computer answers on a later turn of the event loop.
    QTRY_VERIFY(!p.lists().selection().choosing());
    QCOMPARE(p.box().shown.size(), messages);
    const QString expectedBox = boxAfter == "local" ? local : boxAfter;
    QCOMPARE(box->currentText(), expectedBox);
    QCOMPARE(p.ctx.computers.text, expectedBox);
    if (messages > 0) {
        // The name that found nothing left the history; the list is this computer's again.
        QStringList left = history;
        // The last name looked up is the one that failed: \\OFFLINE leaves [\\SRV, this computer];
        // \\NEW was never in the history, so nothing is removed.
        left.removeAll(lookedUp.last());
        QCOMPARE(p.ctx.computers.entries, left);
        QCOMPARE(p.lists().lvDrives.rowCount(), 3);
    } else if (lookedUp.isEmpty()) {
        // Passing over entries changes the box only: the history and the list stay.
        QCOMPARE(p.ctx.computers.entries, history);
        QCOMPARE(p.lists().lvDrives.rowCount(), 3);
        QCOMPARE(p.lists().lvDrives.row(0).computer, local);
    } else {
        // \\SRV's one remote volume replaces the three local rows.
        QCOMPARE(p.lists().lvDrives.rowCount(), 1);
        QCOMPARE(p.lists().lvDrives.row(0).computer, QString(R"(\\SRV)"));
    }
}

QTEST_MAIN(TestDrivesPage)
#include "test_drivespage.moc"
