#include "ContextRig.h"
#include "RecordingDrivesView.h"
#include "RecordingMainView.h"
#include "TempHome.h"
#include "Version.h"
#include "drives/DriveLists.h"
#include "indicators/TrayControls.h"
#include "monitor/ActivityMonitor.h"
#include "platform/fake/FakeTrayIcon.h"
#include "shell/CommandLine.h"
#include "shell/MainController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {
// One program put together over fakes, in a temporary home.
struct Rig : ContextRig {
    explicit Rig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , controller(ctx, view, tray)
    {
        // No drive watched (a fresh store would watch C of this computer).
        settings->setValue("Preferences", "Drives", QString());
    }

    TrayControls tray;
    RecordingMainView view;
    MainController controller;
};

// Drive C of \\PC watched, with its volume offered by the performance data.
void watchDriveC(Rig& rig)
{
    rig.ctx.LocalComputer = "\\\\PC";
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
}

CommandLine line(QStringList args)
{
    args.prepend("glintora");
    return CommandLine::parse(args);
}
} // namespace

class TestMainController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Rig's settings file and the autostart entry share the home's configuration folder.
    void init() { QVERIFY(m_home.renew(true)); }
    void loadWithNoDriveShowsTheApplicationIcon();
    void secondInstanceOnlyLeavesARequest();
    void standbyNotices();
    void deviceChangesAreDebounced();
    void exitClosesTheLogOnce();
    void applicationIconMenuAndDoubleClick();
    void hideTellsHowToComeBack();
    void iconsUseTheDialogBackground();
    void refreshAskedDuringACycleRunsAfterIt();
    void monitorTimerRunsTheCycle();
    void bindingShowsEachDrivesStatus();
    void preferencesAreLoadedAtStartAndSavedAtExit();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestMainController::loadWithNoDriveShowsTheApplicationIcon()
{
    Rig rig(home());
    QCOMPARE(rig.controller.Form_Load(line({"/log=both"})), MainController::LoadResult::Running);
    QVERIFY(rig.box().shown.isEmpty());
    // The test program carries the version marker as the real one does.
    QCOMPARE(rig.view.caption, QStringLiteral("Glintora " GLINTORA_VERSION));
    QVERIFY(QDir(home() + "/log").exists());
    QCOMPARE(rig.log.mode(), 3);
    QVERIFY(rig.tray.stCtrlApp().inTray());
    QCOMPARE(rig.tray.stCtrlApp().toolTip(), QStringLiteral("Glintora"));
    QCOMPARE(static_cast<FakeTrayIcon&>(rig.tray.stCtrlApp()).icon.pixelColor(0, 0),
             QColor(Qt::blue));
    QVERIFY(!rig.tray.stCtrl(0).inTray());
    QVERIFY(!rig.controller.tmrMonitor.isActive());
}

void TestMainController::secondInstanceOnlyLeavesARequest()
{
    Rig rig(home());
    rig.lock().otherInstanceRunning = true;
    QCOMPARE(rig.controller.Form_Load(line({"/min"})), MainController::LoadResult::SecondInstance);
    QVERIFY(!rig.tray.stCtrlApp().inTray());
    QVERIFY(rig.view.caption.isEmpty());
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QVERIFY(fresh->value("Preferences", "SafeSL", "0").toInt() != 0);
}

void TestMainController::standbyNotices()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/log=messages"}));
    Q_EMIT rig.platform.power->prepareForSleep(true);
    QVERIFY(rig.controller.monitor().inStandby());
    Q_EMIT rig.platform.power->prepareForSleep(false);
    QVERIFY(!rig.controller.monitor().inStandby());
    const QString text = rig.logText();
    QVERIFY(text.contains("\tMSG: System is entering standby mode\r\n"));
    QVERIFY(text.indexOf("entering") <
            text.indexOf("\tMSG: System is resuming from standby mode\r\n"));
}

void TestMainController::deviceChangesAreDebounced()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.controller.tmrDelayLoadDrives.interval(), 5000);
    rig.controller.tmrDelayLoadDrives.setInterval(60);
    for (int i = 0; i < 3; ++i) {
        Q_EMIT rig.platform.deviceChanges->changed();
        QTest::qWait(20);
    }
    QVERIFY(rig.controller.tmrDelayLoadDrives.isActive());
    QSignalSpy fired(&rig.controller.tmrDelayLoadDrives, &QTimer::timeout);
    QVERIFY(fired.wait(1000));
    QTest::qWait(150);
    QCOMPARE(fired.size(), 1);
    QVERIFY(!rig.controller.tmrDelayLoadDrives.isActive());
}

void TestMainController::exitClosesTheLogOnce()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/log=both"}));
    QSignalSpy finished(&rig.controller, &MainController::finished);
    rig.controller.exit();
    rig.controller.exit();
    QCOMPARE(finished.size(), 1);
    const QString text = rig.logText();
    QCOMPARE(text.count("\r\n"), 1);
    QVERIFY(text.endsWith("\tMSG: \r\n"));
}

void TestMainController::applicationIconMenuAndDoubleClick()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/min"}));
    rig.controller.DoHide();
    QVERIFY(rig.tray.stCtrlApp().inTray());
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::LeftButton);
    QVERIFY(rig.view.menus.isEmpty());
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    QVERIFY(rig.view.menus[0].openDriveCaption.isEmpty());
    Q_EMIT rig.tray.stCtrlApp().doubleClick();
    QVERIFY(rig.view.visible);
    QVERIFY(!rig.tray.stCtrlApp().inTray());
    QVERIFY(rig.controller.tmrUpdateUIInfo.isActive());
}

void TestMainController::hideTellsHowToComeBack()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    rig.view.visible = true;
    rig.controller.DoHide();
    QVERIFY(!rig.view.visible);
    QCOMPARE(rig.view.hints.size(), 1);
    QCOMPARE(rig.view.hints[0].title, QStringLiteral("Glintora Tips"));
    QCOMPARE(rig.view.hints[0].heading, QStringLiteral("Restoring the Glintora dialog"));
    // Asking not to see it again is kept under the program's own name.
    rig.view.lastDontShowAgain();
    const QString key = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                        QStringLiteral("_RestoringtheGlintoradialog");
    QCOMPARE(rig.settings->value("TipsSystem", key), QStringLiteral("1"));
    rig.controller.DoHide();
    QCOMPARE(rig.view.hints.size(), 1);
}

void TestMainController::iconsUseTheDialogBackground()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.controller.painter.background(), Colour(0xF0F0F0));
    rig.ctx.prefs.ReadOFF = 0x6000;
    rig.controller.painter.DrawLeds(rig.controller.painter.picTrayIcon);
    rig.tray.create(1);
    rig.tray.setPicture(1, rig.controller.painter.picture());
    const QImage& handed = static_cast<FakeTrayIcon&>(rig.tray.stCtrl(1)).icon;
    QCOMPARE(qAlpha(handed.pixel(8, 3)), 0);
    QCOMPARE(handed.pixel(3, 12), qRgb(0, 0x60, 0));
}

void TestMainController::refreshAskedDuringACycleRunsAfterIt()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    rig.ctx.prefs.ShowTrayIcons = true;
    watchDriveC(rig);
    rig.controller.BindCounters();
    QVERIFY(rig.controller.tmrMonitor.isActive());

    // The cycle fails on the missing element and shows a report; behind it the device-change
    // timer asks for a full refresh, which must wait for the cycle to end.
    rig.tray.destroy(1);
    int tableSizeInside = -1;
    rig.box().whileShown = [&] {
        rig.controller.DoFullRefresh();
        tableSizeInside = rig.ctx.drives.size();
    };
    rig.controller.monitor().cycle.DoGlintora(false);
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(tableSizeInside, 1);
    QVERIFY(!rig.controller.monitor().cycle.running());
    QCOMPARE(rig.ctx.drives.size(), 0); // StopMonitoring ran once the cycle was over
    QVERIFY(rig.controller.monitor().state.counterSources.empty());
}

void TestMainController::monitorTimerRunsTheCycle()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    watchDriveC(rig);
    rig.ctx.prefs.RefreshSpeed = 5;
    rig.controller.BindCounters();
    QTRY_VERIFY(rig.counters().refreshes >= 2);
}

void TestMainController::preferencesAreLoadedAtStartAndSavedAtExit()
{
    {
        auto stored = SettingsStore::atPath(home() + "/config/glintora/glintora.ini");
        stored->setValue("Preferences", "RefreshSpeed", "60");
        stored->setValue("Preferences", "ViewStyle", "3");
        QVERIFY(stored->sync());
    }
    Rig rig(home());
    RecordingDrivesView drivesView;
    rig.controller.driveLists().setView(&drivesView);
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.ctx.prefs.RefreshSpeed, 60);
    // The drive lists come up in the stored view, with its toolbar button pressed.
    QVERIFY(drivesView.styles.contains(qMakePair(3, true)));
    QCOMPARE(rig.ctx.computers.text, rig.ctx.LocalComputer);
    rig.ctx.prefs.RefreshSpeed = 70;
    rig.controller.exit();

    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "RefreshSpeed"), QStringLiteral("70"));
    QCOMPARE(fresh->value("Preferences", "Computers"), rig.ctx.LocalComputer + "|");
    QVERIFY(QFile::exists(home() + "/config/autostart/glintora.desktop"));
    QVERIFY(rig.box().shown.isEmpty());
}

void TestMainController::bindingShowsEachDrivesStatus()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    watchDriveC(rig);
    rig.addDrive("D", "Data", false);
    rig.ctx.drives[1].Logging = true;
    rig.probe().unavailable.insert('D');
    WatchedDrivesModel& list = rig.controller.driveLists().lvSelDrives;
    list.append({"D: Data", "\\\\PC", QString(), QString(), false});
    list.append({"C: System", "\\\\PC", QString(), QString(), true});

    rig.controller.BindCounters();
    QCOMPARE(rig.ctx.drives[1].ListRow, 1);
    QCOMPARE(list.row(1).status, QString("Logging"));
    QCOMPARE(rig.ctx.drives[2].ListRow, 0);
    QCOMPARE(list.row(0).status, QString("Unavailable"));
}

QTEST_GUILESS_MAIN(TestMainController)
#include "test_maincontroller.moc"
