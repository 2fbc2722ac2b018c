// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextRig.h"
#include "app/Composition.h"
#include "core/SystemHelpers.h"
#include "indicators/TrayControls.h"
#include "shell/CommandLine.h"
#include "ui/AppWindows.h"
#include "ui/MainForm.h"

#include <QAbstractItemView>
#include <QTest>

#include <functional>

// The real main form and its logic over a fake platform whose volume sources the test lays
// out (`setUp` runs before anything takes them), loaded and shown; the form is built as the
// program builds it, once loaded, when it is first shown. Settings live in `home`, so a
// second one made on the same home is the program started again. The settings file is the
// home's glintora.ini, where a test can open a volume source's store on the same file.
struct DrivesProgram : ContextRig {
    DrivesProgram(const QString& home, const std::function<void(Platform&)>& setUp)
        : ContextRig(home, prepared(setUp), QStringLiteral("glintora.ini"))
        , tray(*platform.trayIcons)
        , parts(ctx, windows, tray)
    {
        form.show();
        form.resize(form.sizeHint());
        loaded = QTest::qWaitForWindowExposed(&form);
    }

    // Loaded as the program loads, with the form not yet there.
    MainForm& load()
    {
        ctx.LocalComputer = "\\\\" + SystemHelpers::LocalHostName();
        ctx.computers.entries = {ctx.LocalComputer};
        ctx.computers.selected = 0;
        ctx.computers.text = ctx.LocalComputer;
        windows.attach(parts.formLogic());
        controller.Form_Load(CommandLine::parse({"glintora"}));
        return windows.dialog();
    }

    static Platform prepared(const std::function<void(Platform&)>& setUp)
    {
        Platform p = makeFakePlatform();
        setUp(p);
        return p;
    }

    template <typename T> T* child(const char* name) { return form.findChild<T*>(name); }
    DriveLists& lists() { return parts.driveLists; }
    QStringList watched()
    {
        QStringList out;
        for (int r = 0; r < lists().lvSelDrives.rowCount(); ++r)
            out.append(lists().lvSelDrives.row(r).text);
        return out;
    }
    // Space on a row of the current view of the available drives: the user's tick.
    void tickAvailable(QAbstractItemView* view, int row)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Space);
    }
    // Delete on a row of the watched drives.
    void deleteWatched(QAbstractItemView* view, int row)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Delete);
    }

    TrayControls tray;
    AppWindows windows;
    Composition parts;
    MainController& controller = parts.controller;
    MainForm& form = load();
    bool loaded = false;
};
