// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "Version.h"
#include "app/Composition.h"
#include "app/PlatformFactory.h"
#include "core/AppContext.h"
#include "core/AppPaths.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/SystemHelpers.h"
#include "core/Translations.h"
#include "drives/DriveListing.h"
#include "drives/DrivesApi.h"
#include "indicators/TrayControls.h"
#include "platform/Clock.h"
#include "platform/DesktopSession.h"
#include "platform/InstanceLock.h"
#include "platform/RemoteTiming.h"
#include "platform/SettingsStore.h"
#include "platform/wayland/LayerShellProbe.h"
#include "shell/CommandLine.h"
#include "shell/IdleTrim.h"
#include "ui/AppWindows.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace {
// Another computer answers through the network: its answer (or its silence, after the
// exporters' time limits) is waited for here, where nothing else has to go on.
void awaitAnswer(RemoteVolumes& remote, const QString& computer, QTextStream& err)
{
    QEventLoop loop;
    QObject::connect(&remote, &RemoteVolumes::answered, &loop, [&](const QString& c) {
        if (c == computer)
            loop.quit();
    });
    QObject::connect(
        &remote, &RemoteVolumes::failed, &loop,
        [&](const QString&, const QString& reason) { err << "glintora: " << reason << '\n'; });
    QTimer::singleShot(RemoteTiming::ListWaitMs, &loop, &QEventLoop::quit);
    remote.lookUp(computer);
    loop.exec();
}

int listDrives(const CommandLine& cl, int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const QString appName = QString::fromLatin1(AppPaths::ApplicationName);
    // No platform here: the listing's own store and clock, one of each, as the program has.
    SettingsStore settings(appName);
    const SystemClock clock;
    const auto local = makeLocalVolumes(settings);
    const auto remote = makeRemoteVolumes(clock, settings);
    DrivesApi api(*local, *remote);
    const QString localComputer = QStringLiteral("\\\\") + SystemHelpers::LocalHostName();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString computer = computerArgument(cl.listComputer, localComputer);
    if (computer != localComputer)
        awaitAnswer(*remote, computer, err);
    return printDriveList(api, computer, localComputer, isatty(STDOUT_FILENO) == 1, out, err);
}

// What the session cannot give, and why: the options show it too, the log keeps it.
void logUnavailableFeatures(DesktopBackend& desktop, ErrorLog& log)
{
    QStringList missing;
    // The Scroll Lock light tells its own reason, and only where it is asked to flash.
    for (const DesktopFeature feature : {DesktopFeature::OnScreenDisplay,
                                         DesktopFeature::StickyDisplay, DesktopFeature::AltDrag}) {
        const QString why = desktop.whyUnavailable(feature);
        if (!why.isEmpty() && !missing.contains(why))
            missing.append(why);
    }
    if (missing.isEmpty())
        return;
    log.LogError(desktop.description() + QStringLiteral(". Not available: ") +
                     missing.join(QStringLiteral("; ")),
                 ErrorLog::Error);
}

QString helpText(const QString& program)
{
    // No application object yet: the executable's own folder comes from the kernel.
    const QString exeFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString appName = QString::fromLatin1(AppPaths::ApplicationName);
    return CommandLine::helpText(program,
                                 {SettingsStore::defaultPath(appName),
                                  AppPaths::applicationFolder(), AppPaths::helpFolder(exeFolder)});
}

// Answers that need no display: they must work on a console and in scripts.
int answerWithoutDisplay(const CommandLine& cl, const QString& program, int argc, char** argv)
{
    if (cl.showHelp) {
        std::fputs(qPrintable(helpText(program)), stdout);
        return 0;
    }
    if (cl.showVersion) {
        std::printf("Glintora %s\n", GLINTORA_VERSION);
        return 0;
    }
    if (cl.usageError.isEmpty())
        return listDrives(cl, argc, argv);
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(cl.usageError), qPrintable(program));
    return 2;
}
} // namespace

int Application::run(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = CommandLine::parse(arguments);
    const QString program = QFileInfo(arguments.value(0)).fileName();
    if (commandLine.showHelp || commandLine.showVersion || commandLine.listDrives ||
        !commandLine.usageError.isEmpty())
        return answerWithoutDisplay(commandLine, program, argc, argv);

    // A Wayland compositor with the layer shell gives the display its own surface: the program
    // runs natively there; without it, on XWayland where it can. What a session cannot give is
    // told below.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QByteArray platformName = DesktopSession::qtPlatform(
        env, DesktopSession::isWayland(env) && LayerShellProbe::offered());
    if (!platformName.isEmpty())
        qputenv("QT_QPA_PLATFORM", platformName);
    // The windows repainted often are small: tray icons of 16 to 48 px and the on-screen
    // display. Handed over through shared memory, each repaint waits for the X server's answer
    // before the next; sent in the request itself, it costs a third less CPU with busy drives.
    // Whoever sets the variable keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    app.setApplicationName(QString::fromLatin1(AppPaths::ApplicationName));
    app.setApplicationVersion(QStringLiteral(GLINTORA_VERSION));
    Translations::install(app, AppPaths::translationsFolder(QCoreApplication::applicationDirPath()),
                          QLocale::system());
    // The dialog is hidden most of the time; only "Exit" ends the program.
    app.setQuitOnLastWindowClosed(false);

    const QString appName = QString::fromLatin1(AppPaths::ApplicationName);
    SettingsStore settings(appName); // before the platform, whose volume sources write to it
    Platform platform = makePlatform(appName, settings);
    ErrorReport report(*platform.messageBox);
    const QString appFolder = AppPaths::applicationFolder();
    ErrorLog log(appFolder + QStringLiteral("/errorLog.txt"), *platform.clock, report);
    AppContext ctx(platform, settings, report, log);
    ctx.appFolder = appFolder;

    TrayControls tray(*platform.trayIcons);
    AppWindows windows;
    Composition parts(ctx, windows, tray);
    windows.attach(parts.formLogic());
    // The menus' commands act on the logic the windows were just given.
    parts.trayMenus.offerHostMenus(tray);
    MainController& controller = parts.controller;

    // Not quit(): it asks every window to close first, and the dialog refuses any close.
    QObject::connect(&controller, &MainController::finished, &app,
                     [] { QCoreApplication::exit(0); });
    QObject::connect(platform.termination.get(), &Termination::requested, &controller,
                     &MainController::exit);
    // A screen added, removed or resized is a display change.
    OnScreenDisplay& osd = parts.osd;
    auto watchScreen = [&osd](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &osd,
                         &OnScreenDisplay::onDisplayChange);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &osd, [&](QScreen* screen) {
        watchScreen(screen);
        osd.onDisplayChange();
    });
    QObject::connect(&app, &QGuiApplication::screenRemoved, &osd,
                     &OnScreenDisplay::onDisplayChange);
    // The session manager also asks for the data when it saves a session that goes on, and
    // asks applications not to quit there: the program saves and runs on. The end of the
    // session comes as SIGTERM or as the application quitting.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &controller,
                     &MainController::commitData);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller, &MainController::exit);
    // The autostart entry starts the program at login, hidden; a restored session would start
    // a second instance, and with the command line of this one.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });

    // A second instance, or an exit that came during the start-up and has run already: the
    // loop would never see its end.
    switch (controller.Form_Load(commandLine)) {
    case MainController::LoadResult::Running:
        break;
    case MainController::LoadResult::LockFailed:
        // Shown in a box as well; a terminal or a script hears it here.
        std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                     qPrintable(platform.instanceLock->failure()));
        return 1;
    case MainController::LoadResult::SecondInstance:
    case MainController::LoadResult::Ended:
        return 0;
    }
    // Once per run, after Form_Load has switched the log on as the command line asked.
    logUnavailableFeatures(*platform.desktop, log);
    // Hidden, the program only samples and paints: what the start-up and the windows touched
    // goes back once the user has left them.
    IdleTrim idleTrim(*platform.memoryTrim);
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, &idleTrim,
                     [&idleTrim](QWindow* focus) {
                         if (focus)
                             idleTrim.userCame();
                         else
                             idleTrim.userLeft();
                     });
    idleTrim.userLeft();
    if (commandLine.startHidden)
        parts.trayMenus.DoHide();
    else
        windows.dialog().show();
    const int status = app.exec();
    controller.exit();
    return status;
}
