// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempHome.h"
#include "TrayRig.h"
#include "base/FormatBytes.h"
#include "indicators/DriveTips.h"
#include "platform/fake/FakeTrayIcon.h"

#include <QTest>

namespace {
// The tray side with the drive tip on its delay, wired as the program wires it.
struct TipRig : TrayRig {
    // Besides the tipDue flag TrayRig keeps, the menus' signals now schedule and cancel the real
    // tip.
    explicit TipRig(const QString& home)
        : TrayRig(home)
        , tips(ctx, tray, menus)
    {
        QObject::connect(&menus, &TrayMenus::driveTipDue, [this] { tips.scheduleTip(); });
        QObject::connect(&menus, &TrayMenus::driveTipCancelled, [this] { tips.cancelTip(); });
    }
    // Tray element i as the fake that records every balloon shown on it.
    FakeTrayIcon& icon(int i) { return static_cast<FakeTrayIcon&>(tray.stCtrl(i)); }

    DriveTips tips;
};

// Expected balloon text: lines joined by CRLF, with the two averages indented by two spaces.
QString body(const QString& read, const QString& write)
{
    return "Last Recorded Performance:\r\n  Avg. Read: " + read + "\r\n  Avg. Write: " + write;
}
} // namespace

class TestDriveTips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void formatBytes_data();
    void formatBytes();
    void clickShowsTheDrivesTipAfterTheDelay();
    void mergedTipAveragesOverEveryDrive();
    void doubleClickOrAnyPressCancelsAPendingTip_data();
    void doubleClickOrAnyPressCancelsAPendingTip();
    void driveGoneDuringTheDelayShowsNoTip();

private:
    TempHome m_home;
};

void TestDriveTips::formatBytes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale c(QLocale::C);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // FormatBytes steps by 1024 up to MB and prints two decimals with the locale's separators:
    // 1023 gives "1,023.00 bytes" in English, 1234.5 MB gives "1.234,50 MB" in German, and C
    // groups nothing.
    QTest::newRow("1536") << 1536.0 << english << "1.50 KB";
    QTest::newRow("3145728") << 3145728.0 << english << "3.00 MB";
    QTest::newRow("100") << 100.0 << english << "100.00 bytes";
    QTest::newRow("1023 stays bytes") << 1023.0 << english << "1,023.00 bytes";
    QTest::newRow("1024 is a KB") << 1024.0 << english << "1.00 KB";
    QTest::newRow("just under a MB") << 1048575.0 << english << "1,024.00 KB";
    QTest::newRow("grouped MB") << 1234.0 * 1048576 << english << "1,234.00 MB";
    QTest::newRow("decimal comma") << 1536.0 << german << "1,50 KB";
    QTest::newRow("decimal comma, grouped") << 1234.5 * 1048576 << german << "1.234,50 MB";
    QTest::newRow("no grouping in C") << 12500.0 * 1048576 << c << "12500.00 MB";
}

void TestDriveTips::formatBytes()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QTEST(FormatBytes(value, locale), "text");
}

void TestDriveTips::clickShowsTheDrivesTipAfterTheDelay()
{
    TipRig rig(m_home.path());
    // Drive 3 is E on \\SERVER, so the title carries that computer's name; a write average of 0
    // shows as "(n/a)".
    rig.ctx.drives[3].AvgRead = 1536;
    rig.ctx.drives[3].AvgWrite = 0;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A left press and release on element 3 asks for the tip; after 300 ms nothing is shown yet,
    // and the balloon must appear within two seconds.
    rig.menus.stCtrl_ButtonDown(3);
    rig.menus.stCtrl_MouseUp(3, TrayIcon::LeftButton);
    QTest::qWait(300);
    QVERIFY(rig.icon(3).balloons.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rig.icon(3).balloons.size(), 1, 2000);
    const FakeTrayIcon::Balloon b = rig.icon(3).balloons.first();
    QCOMPARE(b.title, QStringLiteral("Glintora Drive Information: \\\\SERVER\\E: Share"));
    QCOMPARE(b.text, body("1.50 KB/sec", "(n/a)"));
    QCOMPARE(b.iconKind, 1);
    // Only the clicked element gets a balloon, and no message box is raised.
    QVERIFY(rig.icon(1).balloons.isEmpty());
    QVERIFY(rig.box().shown.isEmpty());
}

void TestDriveTips::mergedTipAveragesOverEveryDrive()
{
    TipRig rig(m_home.path());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    rig.ctx.prefs.MergeIcons = true;
    // The idle drives count: (4.5 MiB + 0 + 0) / 3.
    rig.ctx.drives[1].AvgWrite = 4.5 * 1048576.0;
    // Averages over all three drives: reads (0 + 300 + 0) / 3 = 100 bytes, writes 4.5 MiB / 3 =
    // 1.5 MB.
    rig.ctx.drives[2].AvgRead = 300;
    // With merged icons the balloon goes to element 1 and carries the global title.
    rig.menus.TrayDriveIndex = 1;
    rig.tips.showDriveTip();
    QCOMPARE(rig.icon(1).balloons.size(), 1);
    QCOMPARE(rig.icon(1).balloons.first().title,
             QStringLiteral("Glintora Global Disk Information"));
    QCOMPARE(rig.icon(1).balloons.first().text, body("100.00 bytes/sec", "1.50 MB/sec"));
}

void TestDriveTips::doubleClickOrAnyPressCancelsAPendingTip_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double-click") << true;
    QTest::newRow("another press") << false;
}

void TestDriveTips::doubleClickOrAnyPressCancelsAPendingTip()
{
    QFETCH(bool, doubleClick);
    TipRig rig(m_home.path());
    // A release alone schedules the tip; 100 ms later a double-click or a fresh press cancels it,
    // and 800 ms pass in all with no balloon.
    rig.menus.stCtrl_MouseUp(1, TrayIcon::LeftButton);
    QTest::qWait(100);
    if (doubleClick)
        rig.menus.stCtrl_DoubleClick(1);
    else
        rig.menus.stCtrl_ButtonDown(1);
    QTest::qWait(700);
    QVERIFY(rig.icon(1).balloons.isEmpty());
}

void TestDriveTips::driveGoneDuringTheDelayShowsNoTip()
{
    TipRig rig(m_home.path());
    // The tip looks up drive 3 only when it fires; with the list emptied it shows nothing and
    // reports no error.
    rig.menus.TrayDriveIndex = 3;
    rig.ctx.drives.makeEmpty();
    rig.ctx.drives.DriveCount = 0;
    rig.tips.showDriveTip();
    QVERIFY(rig.icon(3).balloons.isEmpty());
    QVERIFY(rig.box().shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestDriveTips)
#include "test_drivetips.moc"
