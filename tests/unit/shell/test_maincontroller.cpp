// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "RecordingDrivesView.h"
#include "RecordingMainView.h"
#include "TempHome.h"
#include "Version.h"
#include "app/Composition.h"
#include "core/PreferencesStore.h"
#include "core/SystemHelpers.h"
#include "drives/DriveLists.h"
#include "indicators/TrayControls.h"
#include "monitor/ActivityMonitor.h"
#include "platform/InstanceLock.h"
#include "platform/fake/FakeTrayIcon.h"
#include "shell/CommandLine.h"
#include "shell/MainController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {
// One program put together over fakes, in a temporary home.
struct Rig : ContextRig {
    explicit Rig(const QString& home)
        : ContextRig(home)
        , tray(*platform.trayIcons)
        , parts(ctx, view, tray)
    {
        // No drive watched (a fresh store would watch C of this computer).
        settings->setValue("Preferences", "Drives", QString());
    }

    TrayControls tray;
    RecordingMainView view;
    Composition parts;
    MainController& controller = parts.controller;
};

// Drive C of \\PC watched, with its volume offered by the performance data.
void watchDriveC(Rig& rig)
{
    rig.ctx.LocalComputer = "\\\\PC";
    rig.offerVolumes({"C"});
    rig.addDrive("C", "System");
}

// C of this computer stored as watched and logged, as a start-up restores it.
void storeDriveC(Rig& rig)
{
    rig.volumes().list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1}};
    rig.volumes().spaces = {{"/", {VolumeSpace{100 << 20, 50 << 20}}}};
    rig.settings->setValue("Preferences", "Drives",
                           "\\\\" + SystemHelpers::LocalHostName() + ">C>1|");
}

// Every key of the section as the file holds it.
QMap<QString, QString> storedPreferences(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    QMap<QString, QString> values;
    file.beginGroup("Preferences");
    for (const QString& key : file.childKeys())
        values[key] = file.value(key).toString();
    return values;
}

// A request that waits for the cycle it was made in never returns: the test ends loudly
// instead of hanging.
class CycleWatchdog {
public:
    CycleWatchdog()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [] { qFatal("the request waited for the cycle it was made in"); });
    }
    void arm() { m_timer.start(3000); }
    void disarm() { m_timer.stop(); }

private:
    QTimer m_timer;
};

// The file as it is on disk: stores of one process share what is not written yet.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every write renames a new file over the old one.
ino_t inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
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
    void lockThatCannotBeTakenIsReported();
    void changeReachesTheFileWithoutAnExit();
    void quietProgramWritesNothing();
    void requestReachesAnInstanceWithoutTick();
    void standbyNotices();
    void unreachableComputerIsLoggedWithItsReason();
    void deviceChangesAreDebounced();
    void exitClosesTheLogOnce();
    void applicationIconMenuAndDoubleClick();
    void hideTellsHowToComeBack();
    void iconsUseTheDialogBackground();
    void refreshAskedDuringACycleRunsAfterIt();
    void monitorTimerRunsTheCycle();
    void bindingShowsEachDrivesStatus();
    void preferencesAreLoadedAtStartAndSavedAtExit();
    void exitInsideAStartUpReportSavesNothing();
    void exitDuringAFullRefreshWaitsForIt_data();
    void exitDuringAFullRefreshWaitsForIt();
    void requestsInsideACycleReportRunAfterIt_data();
    void requestsInsideACycleReportRunAfterIt();
    void refreshInsideARefreshRunsAfterIt();
    void sessionSaveKeepsRunning_data();
    void sessionSaveKeepsRunning();
    void unwritableSettingsAreReportedOnce();
    void unwritableDataFolderIsReportedOnce();
    void settingsFileOfRandomBytes_data();
    void settingsFileOfRandomBytes();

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
    QVERIFY(!rig.controller.monitoring());
}

void TestMainController::secondInstanceOnlyLeavesARequest()
{
    Rig rig(home());
    rig.lock().outcome = InstanceLock::Outcome::HeldElsewhere;
    QCOMPARE(rig.controller.Form_Load(line({"/min"})), MainController::LoadResult::SecondInstance);
    QVERIFY(!rig.tray.stCtrlApp().inTray());
    QVERIFY(rig.view.caption.isEmpty());
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QVERIFY(fresh->value("Preferences", "SafeSL", "0").toInt() != 0);
}

void TestMainController::lockThatCannotBeTakenIsReported()
{
    Rig rig(home());
    rig.lock().outcome = InstanceLock::Outcome::Failed;
    QCOMPARE(rig.controller.Form_Load(line({"/min"})), MainController::LoadResult::LockFailed);
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(rig.box().shown.first().text,
             ErrorReport::text(75, 20, "no lock here", "frmMain", "Form_Load"));
    // No other instance was asked for its dialog, and nothing of this one runs.
    QVERIFY(!fileText(rig.settings->path()).contains("SafeSL"));
    QVERIFY(!rig.tray.stCtrlApp().inTray());
    QVERIFY(!rig.controller.saveChangesBeat().isActive());
}

void TestMainController::changeReachesTheFileWithoutAnExit()
{
    // Nothing watched: no tick, no refresh runs that would save on the way.
    Rig rig(home());
    QCOMPARE(rig.controller.Form_Load(line({"/min"})), MainController::LoadResult::Running);
    // Two options, changed as the Options page changes them.
    rig.ctx.prefs.RefreshSpeed = 40;
    rig.ctx.prefs.ReadON = 0x123456;
    QTRY_VERIFY(fileText(rig.settings->path()).contains("RefreshSpeed=40"));
    QVERIFY(fileText(rig.settings->path()).contains("ReadON=1193046"));
    QVERIFY(rig.box().shown.isEmpty());
}

void TestMainController::quietProgramWritesNothing()
{
    Rig rig(home());
    QCOMPARE(rig.controller.Form_Load(line({"/min"})), MainController::LoadResult::Running);
    const QTimer& beat = rig.controller.saveChangesBeat();
    // A change is in the file within a second.
    QVERIFY(beat.isActive());
    QVERIFY(beat.interval() <= 1000);
    QSignalSpy beats(&beat, &QTimer::timeout);
    // The first beat writes what a first start holds; later ones find nothing to write.
    QTRY_VERIFY(beats.count() >= 1);
    const ino_t written = inode(rig.settings->path());
    QVERIFY(written != 0);
    QTRY_VERIFY(beats.count() >= 4);
    QCOMPARE(inode(rig.settings->path()), written);
    rig.controller.exit();
    QVERIFY(!beat.isActive());
}

void TestMainController::requestReachesAnInstanceWithoutTick()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/min"}));
    QVERIFY(!rig.controller.monitoring());
    QVERIFY(!rig.view.visible);
    // A second start writes its request through a store of its own.
    auto second = SettingsStore::atPath(rig.settings->path());
    second->setValue("Preferences", "SafeSL", "1");
    QVERIFY(second->sync());
    QTRY_VERIFY(rig.view.visible);
    QVERIFY(second->reload());
    QVERIFY(!second->contains("Preferences", "SafeSL"));
    // Once ending, a request no longer brings the dialog back.
    rig.view.visible = false;
    rig.controller.Form_QueryUnload();
    second->setValue("Preferences", "SafeSL", "1");
    QVERIFY(second->sync());
    QTest::qWait(300);
    QVERIFY(!rig.view.visible);
}

void TestMainController::standbyNotices()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/log=messages"}));
    Q_EMIT rig.platform.power->prepareForSleep(true);
    QVERIFY(rig.parts.monitor.inStandby());
    Q_EMIT rig.platform.power->prepareForSleep(false);
    QVERIFY(!rig.parts.monitor.inStandby());
    const QString text = rig.logText();
    QVERIFY(text.contains("\tMSG: System is entering standby mode\r\n"));
    QVERIFY(text.indexOf("entering") <
            text.indexOf("\tMSG: System is resuming from standby mode\r\n"));
}

void TestMainController::unreachableComputerIsLoggedWithItsReason()
{
    Rig rig(home());
    rig.controller.Form_Load(line({"/log=errors"}));
    Q_EMIT rig.remote().failed("\\\\NAS", "\\\\NAS: did not answer within 2 s");
    QVERIFY2(rig.logText().contains(
                 "\tERR: Glintora cannot reach \\\\NAS: did not answer within 2 s\r\n"),
             qPrintable(rig.logText()));
}

void TestMainController::deviceChangesAreDebounced()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.controller.deviceChangeDelay().interval(), 5000);
    rig.controller.setDeviceChangeDelay(60);
    for (int i = 0; i < 3; ++i) {
        Q_EMIT rig.platform.deviceChanges->changed();
        QTest::qWait(20);
    }
    QVERIFY(rig.controller.deviceChangeDelay().isActive());
    QSignalSpy fired(&rig.controller.deviceChangeDelay(), &QTimer::timeout);
    QVERIFY(fired.wait(1000));
    QTest::qWait(150);
    QCOMPARE(fired.size(), 1);
    QVERIFY(!rig.controller.deviceChangeDelay().isActive());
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
    rig.parts.trayMenus.DoHide();
    QVERIFY(rig.tray.stCtrlApp().inTray());
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::LeftButton);
    QVERIFY(rig.view.menus.isEmpty());
    Q_EMIT rig.tray.stCtrlApp().mouseUp(TrayIcon::RightButton);
    QCOMPARE(rig.view.menus.size(), 1);
    QVERIFY(rig.view.menus[0].openDriveCaption.isEmpty());
    Q_EMIT rig.tray.stCtrlApp().doubleClick();
    QVERIFY(rig.view.visible);
    QVERIFY(!rig.tray.stCtrlApp().inTray());
    QVERIFY(rig.parts.dialogRefresher.refreshPending());
}

void TestMainController::hideTellsHowToComeBack()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    rig.view.visible = true;
    rig.parts.trayMenus.DoHide();
    QVERIFY(!rig.view.visible);
    QCOMPARE(rig.view.hints.size(), 1);
    QCOMPARE(rig.view.hints[0].title, QStringLiteral("Glintora Tips"));
    QCOMPARE(rig.view.hints[0].heading, QStringLiteral("Restoring the Glintora dialog"));
    // Asking not to see it again is kept under the program's own name.
    rig.view.lastDontShowAgain();
    const QString key = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                        QStringLiteral("_RestoringtheGlintoradialog");
    QCOMPARE(rig.settings->value("TipsSystem", key), QStringLiteral("1"));
    rig.parts.trayMenus.DoHide();
    QCOMPARE(rig.view.hints.size(), 1);
}

void TestMainController::iconsUseTheDialogBackground()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.parts.painter.background(), Colour(0xF0F0F0));
    rig.ctx.prefs.ReadOFF = 0x6000;
    rig.parts.painter.DrawLeds(rig.parts.painter.picTrayIcon);
    rig.tray.create(1);
    rig.tray.setPicture(1, rig.parts.painter.picture());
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
    rig.parts.monitor.binding.BindCounters();
    QVERIFY(rig.controller.monitoring());

    // The cycle fails on the missing element and shows a report; behind it the device-change
    // timer asks for a full refresh, which must wait for the cycle to end.
    rig.tray.destroy(1);
    int tableSizeInside = -1;
    rig.box().whileShown = [&] {
        rig.controller.DoFullRefresh();
        tableSizeInside = rig.ctx.drives.size();
    };
    rig.parts.monitor.cycle.DoGlintora(false);
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(tableSizeInside, 1);
    QVERIFY(!rig.parts.monitor.cycle.running());
    QCOMPARE(rig.ctx.drives.size(), 0); // StopMonitoring ran once the cycle was over
    QVERIFY(rig.parts.monitor.state.counterSources.empty());
}

void TestMainController::monitorTimerRunsTheCycle()
{
    Rig rig(home());
    rig.controller.Form_Load(line({}));
    watchDriveC(rig);
    rig.ctx.prefs.RefreshSpeed = 5;
    rig.parts.monitor.binding.BindCounters();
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
    rig.parts.driveLists.setView(&drivesView);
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
    QVERIFY(QFile::exists(home() + "/config/autostart/" GLINTORA_APP_ID ".desktop"));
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
    WatchedDrivesModel& list = rig.parts.driveLists.lvSelDrives;
    list.append({"D: Data", "\\\\PC", QString(), QString(), false});
    list.append({"C: System", "\\\\PC", QString(), QString(), true});

    rig.parts.monitor.binding.BindCounters();
    QCOMPARE(rig.ctx.drives[1].ListRow, 1);
    QCOMPARE(list.row(1).status, QString("Logging"));
    QCOMPARE(rig.ctx.drives[2].ListRow, 0);
    QCOMPARE(list.row(0).status, QString("Unavailable"));
}

void TestMainController::exitInsideAStartUpReportSavesNothing()
{
    const QString path = home() + "/config/glintora/glintora.ini";
    {
        auto stored = SettingsStore::atPath(path);
        stored->setValue("Preferences", "RefreshSpeed", "word");
        stored->setValue("Preferences", "FontName", "Dot Matrix");
        stored->setValue("Preferences", "FlashScrollLock", "0");
        stored->setValue("Preferences", "MergeIcons", "1");
        stored->setValue("Preferences", "Drives", "\\\\PC>C>1|\\\\PC>D>0|");
        stored->setValue("Preferences", "Computers", "\\\\PC|\\\\SERVER|");
        QVERIFY(stored->sync());
    }
    const QMap<QString, QString> before = storedPreferences(path);
    {
        Rig rig(home());
        rig.settings->setValue("Preferences", "Drives", before["Drives"]);
        QSignalSpy finished(&rig.controller, &MainController::finished);
        // The end of the session (SIGTERM) arrives while the report of the bad value is up.
        rig.box().whileShown = [&] { rig.controller.exit(); };
        QCOMPARE(rig.controller.Form_Load(line({"/log=both"})), MainController::LoadResult::Ended);
        QCOMPARE(rig.box().shown.size(), 1);
        QVERIFY(rig.box().shown[0].text.endsWith("in Form.frmMain.LoadPreferences"));
        QVERIFY(rig.box().dismissed);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!rig.controller.monitoring());
        QVERIFY(!rig.tray.stCtrlApp().inTray());
        rig.controller.exit();
        QCOMPARE(finished.size(), 1);
    }
    // Nothing was saved over what the file held, not even once the store went away.
    QCOMPARE(storedPreferences(path), before);
}

void TestMainController::exitDuringAFullRefreshWaitsForIt_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Exit") << true;
    QTest::newRow("SIGTERM") << false;
}

void TestMainController::exitDuringAFullRefreshWaitsForIt()
{
    QFETCH(bool, fromMenu);
    Rig rig(home());
    storeDriveC(rig);
    rig.controller.Form_Load(line({"/log=both"}));
    QCOMPARE(rig.ctx.drives.size(), 1);
    const QString drives = rig.ctx.LocalComputer + ">C>1|";
    QSignalSpy finished(&rig.controller, &MainController::finished);
    // The request arrives while the refresh lets events run, with the table emptied.
    int tableSizeAtRequest = -1;
    QMetaObject::invokeMethod(
        &rig.controller,
        [&] {
            tableSizeAtRequest = rig.ctx.drives.size();
            fromMenu ? rig.controller.mnuContextExit_Click() : rig.controller.exit();
        },
        Qt::QueuedConnection);
    rig.controller.DoFullRefresh();
    QCOMPARE(tableSizeAtRequest, 0);
    QCOMPARE(finished.size(), 1);
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "Drives"), drives);
    // Nothing of the refresh comes after the shutdown: no drive icon, no sampling.
    QCOMPARE(rig.tray.count(), 1);
    QVERIFY(!rig.controller.monitoring());
}

void TestMainController::requestsInsideACycleReportRunAfterIt_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("SIGTERM") << "SIGTERM";
    QTest::newRow("Tray Icons") << "Tray Icons";
}

void TestMainController::requestsInsideACycleReportRunAfterIt()
{
    QFETCH(QString, request);
    Rig rig(home());
    storeDriveC(rig);
    rig.offerVolumes({"C"});
    rig.controller.Form_Load(line({}));
    QVERIFY(rig.controller.monitoring());
    QSignalSpy finished(&rig.controller, &MainController::finished);

    // The cycle fails on the missing element and shows its report; the request comes in it.
    rig.tray.destroy(1);
    CycleWatchdog watchdog;
    bool cycleRunningAtRequest = false;
    rig.box().whileShown = [&] {
        cycleRunningAtRequest = rig.parts.monitor.cycle.running();
        watchdog.arm();
        if (request == "Exit")
            rig.controller.mnuContextExit_Click();
        else if (request == "SIGTERM")
            rig.controller.exit();
        else
            rig.parts.toggles.toggleTrayIcons();
        watchdog.disarm();
    };
    rig.parts.monitor.cycle.DoGlintora(false);
    QVERIFY(cycleRunningAtRequest);
    QVERIFY(!rig.parts.monitor.cycle.running());
    if (request == "Tray Icons") {
        // Rebuilt once the cycle was over: the drive is back in the table, without icons.
        QCOMPARE(finished.size(), 0);
        QVERIFY(!rig.ctx.prefs.ShowTrayIcons);
        QCOMPARE(rig.ctx.drives.size(), 1);
        QVERIFY(rig.controller.monitoring());
        return;
    }
    QCOMPARE(finished.size(), 1);
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "Drives"), rig.ctx.LocalComputer + ">C>1|");
}

void TestMainController::refreshInsideARefreshRunsAfterIt()
{
    Rig rig(home());
    storeDriveC(rig);
    rig.controller.Form_Load(line({}));
    const QString drives = rig.ctx.LocalComputer + ">C>1|";
    // The device-change timer fires while the first refresh lets events run.
    QMetaObject::invokeMethod(
        &rig.controller, [&] { rig.controller.DoFullRefresh(); }, Qt::QueuedConnection);
    rig.controller.DoFullRefresh();
    QCOMPARE(rig.ctx.drives.size(), 1);
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "Drives"), drives);
}

void TestMainController::sessionSaveKeepsRunning_data()
{
    QTest::addColumn<bool>("duringRefresh");
    QTest::newRow("idle") << false;
    QTest::newRow("during a full refresh") << true;
}

void TestMainController::sessionSaveKeepsRunning()
{
    QFETCH(bool, duringRefresh);
    Rig rig(home());
    storeDriveC(rig);
    rig.controller.Form_Load(line({"/log=both"}));
    QSignalSpy finished(&rig.controller, &MainController::finished);
    rig.ctx.prefs.RefreshSpeed = 70;
    if (duringRefresh) {
        QMetaObject::invokeMethod(
            &rig.controller, [&] { rig.controller.commitData(); }, Qt::QueuedConnection);
        rig.controller.DoFullRefresh();
    } else {
        rig.controller.commitData();
    }
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "RefreshSpeed"), QStringLiteral("70"));
    QCOMPARE(fresh->value("Preferences", "Drives"), rig.ctx.LocalComputer + ">C>1|");
    // Saving a session is not its end: the program runs on and the log stays open.
    QCOMPARE(finished.size(), 0);
    QVERIFY(rig.controller.monitoring());
    QCOMPARE(rig.ctx.drives.size(), 1);
    QVERIFY(!rig.logText().endsWith("\tMSG: \r\n"));
}

void TestMainController::unwritableSettingsAreReportedOnce()
{
    // A folder where the file should be: the new file can never replace it.
    QVERIFY(QDir().mkpath(home() + "/config/glintora/glintora.ini"));
    Rig rig(home());
    storeDriveC(rig);
    rig.controller.Form_Load(line({}));
    QCOMPARE(rig.ctx.drives.size(), 1);
    for (int i = 0; i < 3; ++i)
        rig.controller.DoFullRefresh();
    QSignalSpy finished(&rig.controller, &MainController::finished);
    rig.controller.exit();

    QCOMPARE(rig.box().shown.size(), 1);
    QVERIFY(rig.box().shown[0].text.startsWith("Error 75 in line 0: \r\n"));
    QVERIFY(rig.box().shown[0].text.endsWith(" in Form.frmMain.SavePreferences"));
    // Monitoring went on through every refresh, and the end was orderly.
    QCOMPARE(rig.ctx.drives.size(), 0);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!rig.controller.monitoring());
}

void TestMainController::unwritableDataFolderIsReportedOnce()
{
    // Neither the error log nor the activity-log folder can be made.
    QVERIFY(QDir().mkpath(home() + "/errorLog.txt"));
    Rig rig(home());
    QFile blocker(home() + "/data");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig.ctx.appFolder = blocker.fileName();
    storeDriveC(rig);
    rig.controller.Form_Load(line({"/log=both"}));
    for (int i = 0; i < 3; ++i)
        rig.controller.DoFullRefresh();
    QSignalSpy finished(&rig.controller, &MainController::finished);
    rig.controller.exit();

    QCOMPARE(rig.box().shown.size(), 1);
    QVERIFY(rig.box().shown[0].text.endsWith(" in Form.frmMain.LogError"));
    QCOMPARE(finished.size(), 1);
    auto fresh = SettingsStore::atPath(rig.settings->path());
    QCOMPARE(fresh->value("Preferences", "Drives"), rig.ctx.LocalComputer + ">C>1|");
}

void TestMainController::settingsFileOfRandomBytes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("reported"); // the keys whose values are bad
    QTest::addColumn<bool>("unreadable");
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        QByteArray bytes(4096, Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (char& b : bytes)
            b = char(random.bounded(256));
        QTest::addRow("random bytes, seed %u", seed) << bytes << QStringList() << true;
    }
    // Text the reader takes, with bad values among good ones.
    QTest::newRow("bad values") << QByteArray("[Preferences]\nRefreshSpeed=fast\nOSDSize=70000\n"
                                              "FontName=Dot\nFontBold=maybe\nLedsType=1\n")
                                << QStringList{"RefreshSpeed", "OSDSize", "FontBold"} << false;
}

void TestMainController::settingsFileOfRandomBytes()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, reported);
    QFETCH(bool, unreadable);
    const QString path = home() + "/config/glintora/glintora.ini";
    QVERIFY(QDir().mkpath(home() + "/config/glintora"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    {
        Rig rig(home());
        rig.controller.Form_Load(line({}));
        // A value that is there but bad is reported and takes its default.
        QCOMPARE(rig.box().shown.size(), reported.size());
        const AppPreferences absent = PreferencesStore::absentValues();
        if (reported.contains("RefreshSpeed")) {
            QVERIFY(rig.box().shown[0].text.startsWith("Error 13 in line 30: \r\n"));
            QCOMPARE(rig.ctx.prefs.RefreshSpeed, absent.RefreshSpeed);
            QCOMPARE(rig.ctx.prefs.OSDSize, absent.OSDSize);
            QCOMPARE(rig.ctx.prefs.Font.Bold, absent.Font.Bold);
            QCOMPARE(rig.ctx.prefs.Font.Name, QStringLiteral("Dot"));
            QCOMPARE(rig.ctx.prefs.LedsType, 1);
        }
        rig.controller.exit();
        QCOMPARE(rig.box().shown.size(), reported.size());
    }
    // What the file held is kept when the store could not read it, and the file is sound.
    QFile kept(path + ".unreadable");
    QCOMPARE(kept.exists(), unreadable);
    if (unreadable) {
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    QCOMPARE(file.value("Preferences/RefreshSpeed").toString(), QStringLiteral("25"));
}

// Fonts of the drive letters need the GUI application that the program always has.
QTEST_MAIN(TestMainController)
#include "test_maincontroller.moc"
