/*
 * Builds the program's shared context over fake platform services for one test, with settings and
 * the error log kept under the given home. Members are built in the order they are declared, not
 * the order of the initialiser list. That order lets the error report use the platform's message
 * box, the log use the clock and the report, and the context take all of them. The accessors give
 * tests the fake types behind the platform's services, so a test can script them and read what
 * they recorded.
 */
#pragma once

#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSystem.h"
#include "shell/AppContext.h"
#include "shell/ErrorLog.h"
#include "shell/ErrorReport.h"

#include <QFile>

#include <memory>

// The program's shared state over fakes, in a temporary home.
struct ContextRig {
    // The settings file sits at config/glintora/glintora.ini under the home, and the error log at
    // errorLog.txt.
    explicit ContextRig(const QString& home)
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home + "/config/glintora/glintora.ini"))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, *settings, report, log)
    {
        // The context's application folder is the same temporary home.
        ctx.appFolder = home;
    }

    // Each cast is valid only while the platform holds the fake type named here.
    FakeMessageBox& box() { return static_cast<FakeMessageBox&>(*platform.messageBox); }
    FakeInstanceLock& lock() { return static_cast<FakeInstanceLock&>(*platform.instanceLock); }
    FakeFileBrowser& browser() { return static_cast<FakeFileBrowser&>(*platform.fileBrowser); }
    FakeLocalVolumes& volumes() { return static_cast<FakeLocalVolumes&>(*platform.localVolumes); }
    QString logText() const
    {
        QFile f(log.filePath());
        // Read afresh from disk on each call. Gives an empty string when the file cannot be
        // opened, for example before anything was logged.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // Declared first so it exists before the log, which is handed it in the initialiser list.
    FakeClock clock;
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
};
