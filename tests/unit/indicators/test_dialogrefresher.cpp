// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrivesRig.h"
#include "RecordingMainView.h"
#include "TempHome.h"
#include "drives/SizeText.h"
#include "indicators/DialogRefresher.h"

#include <QTest>

namespace {
// Bytes in one MB; the rates below are given in bytes, and the refresher shows them as MB with one
// decimal.
constexpr double MB = 1048576;

// The Drives tab over fake volumes with C of this computer watched.
struct RefresherRig : DrivesRig {
    explicit RefresherRig(const QString& home)
        : DrivesRig(home)
        , refresher(ctx, mainView, *lists)
    {
        // The saved Drives value watches C of \\PC, so ListDrives leaves one row in the watched
        // table, which the rates and status tests read as row 0.
        settings->setValue("Preferences", "Drives", R"(\\PC>C>0|)");
        lists->ListDrives(true);
    }
    QString free(const QString& text) const
    {
        // Reads the free-space column of the all-drives row whose text is `text`.
        return lists->lvDrives.row(lists->lvDrives.find(text)).free;
    }
    QString rates() const { return lists->lvSelDrives.row(0).readWrite; }

    RecordingMainView mainView;
    DialogRefresher refresher;
};
} // namespace

class TestDialogRefresher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    // Some tests change the default locale; putting C back keeps the next test's number formatting
    // unchanged.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void readWriteText_data();
    void readWriteText();
    void freeColumnFollowsOnlyInTheDetailsView_data();
    void freeColumnFollowsOnlyInTheDetailsView();
    void ratesColumnFollowsTheTableAndFitsItsWidest();
    void keptCurrentOnlyWhileTheDialogShows();
    void watchedRowsAreFoundAndMarked_data();
    void watchedRowsAreFoundAndMarked();

private:
    TempHome m_home;
};

void TestDialogRefresher::readWriteText_data()
{
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("write");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("idle") << 0.0 << 0.0 << english << "0.0 / 0.0";
    // 0.25 gives 0.2 and 0.75 gives 0.8 because a tie rounds to the even digit; the locale picks
    // the decimal and group separators.
    QTest::newRow("a half goes to the even neighbour")
        << 0.25 * MB << 0.75 * MB << english << "0.2 / 0.8";
    QTest::newRow("decimal comma")
        << 0.25 * MB << 1.5 * MB << QLocale(QLocale::German) << "0,2 / 1,5";
    QTest::newRow("grouped") << 12345.0 * MB << 0.0 << english << "12,345.0 / 0.0";
}

void TestDialogRefresher::readWriteText()
{
    QFETCH(double, read);
    QFETCH(double, write);
    QFETCH(QLocale, locale);
    QTEST(DialogRefresher::readWriteText(read, write, locale), "text");
}

void TestDialogRefresher::freeColumnFollowsOnlyInTheDetailsView_data()
{
    QTest::addColumn<int>("viewStyle");
    QTest::addColumn<bool>("follows");
    // Only the details style (3) refreshes the free column; the other styles keep the text
    // ListDrives wrote.
    QTest::newRow("details") << 3 << true;
    QTest::newRow("large icons") << 0 << false;
    QTest::newRow("list") << 2 << false;
}

void TestDialogRefresher::freeColumnFollowsOnlyInTheDetailsView()
{
    QFETCH(int, viewStyle);
    QFETCH(bool, follows);
    RefresherRig rig(m_home.path());
    rig.ctx.prefs.ViewStyle = viewStyle;
    const QString before = rig.free("C: System");
    // The fake now reports 3 GB free for "/", which differs from what ListDrives showed, as the
    // check below confirms.
    rig.volumes().spaces["/"].availableBytes = 3 * DrivesRig::GB;
    rig.refresher.refreshDriveInfo();
    QCOMPARE(rig.free("C: System"), follows ? SizeText(3.0 * DrivesRig::GB) : before);
    // Without this the comparison above would pass even if nothing were refreshed.
    QVERIFY(before != SizeText(3.0 * DrivesRig::GB));
    // A refresh raises no message box.
    QVERIFY(rig.box().shown.isEmpty());
}

void TestDialogRefresher::ratesColumnFollowsTheTableAndFitsItsWidest()
{
    // English separators make the grouped "123,456.0" below predictable; cleanup restores C.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RefresherRig rig(m_home.path());
    QCOMPARE(rig.ctx.drives.DriveCount, qint16(1));
    rig.ctx.drives[1].AvgRead = 0.25 * MB;
    rig.ctx.drives[1].AvgWrite = 0.75 * MB;
    rig.refresher.refreshDriveInfo();
    QCOMPARE(rig.rates(), QStringLiteral("0.2 / 0.8"));
    // Never narrower than the heading and "XXXX" (eight pixels a character here).
    const int heading = 8 * int(QStringLiteral("Read/Write (MB)XXXX").size());
    // The heading plus "XXXX" is 19 characters, so the column is at least 8 × 19 = 152 pixels.
    QCOMPARE(rig.view.watched.value(WatchedDrivesModel::ReadWrite), heading);

    rig.ctx.drives[1].AvgRead = 123456.0 * MB;
    rig.refresher.refreshDriveInfo();
    // Grouping adds a comma; "123,456.0 / 0.8XXXX" is also 19 characters, so the column again
    // measures 152 while following the widest text.
    QCOMPARE(rig.rates(), QStringLiteral("123,456.0 / 0.8"));
    QCOMPARE(rig.view.watched.value(WatchedDrivesModel::ReadWrite),
             8 * int(QStringLiteral("123,456.0 / 0.8XXXX").size()));
}

void TestDialogRefresher::keptCurrentOnlyWhileTheDialogShows()
{
    RefresherRig rig(m_home.path());
    // The main view starts hidden, so nothing is scheduled; once it is visible a refresh is
    // pending.
    rig.refresher.keepDriveInfoCurrent();
    QVERIFY(!rig.refresher.refreshPending());
    rig.mainView.visible = true;
    rig.refresher.keepDriveInfoCurrent();
    QVERIFY(rig.refresher.refreshPending());
}

void TestDialogRefresher::watchedRowsAreFoundAndMarked_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("row");
    // A tag is the computer name followed at once by the row text; only an exact match of the
    // watched row gives its index, anything else gives -1.
    QTest::newRow("watched") << R"(\\PCC: System)" << 0;
    QTest::newRow("other computer") << R"(\\SRVC: System)" << -1;
    QTest::newRow("not watched") << R"(\\PCD: (no label))" << -1;
    QTest::newRow("computer alone") << R"(\\PC)" << -1;
}

void TestDialogRefresher::watchedRowsAreFoundAndMarked()
{
    QFETCH(QString, tag);
    QFETCH(int, row);
    RefresherRig rig(m_home.path());
    QCOMPARE(rig.refresher.findWatchedRow(tag), row);
    // The row found is the one marked; no row found marks none, and nothing fails.
    const QString before = rig.lists->lvSelDrives.row(0).status;
    QVERIFY(before != "Unavailable");
    // With -1 no row changes; index 1 is past the single row, and marking it adds no row.
    rig.refresher.setWatchedStatus(row, "Unavailable");
    QCOMPARE(rig.lists->lvSelDrives.row(0).status, row == 0 ? QString("Unavailable") : before);
    rig.refresher.setWatchedStatus(1, "Logging");
    QCOMPARE(rig.lists->lvSelDrives.rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestDialogRefresher)
#include "test_dialogrefresher.moc"
