// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrivesProgram.h"
#include "leds/ColourValue.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDiskCounters.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeTrayIcon.h"
#include "ui/OptionsPage.h"

#include <QCheckBox>
#include <QSlider>
#include <QTabWidget>

// The real main form over fakes with the Options tab in front: this computer has C and D,
// both offered by the performance data, and the stored preferences are whatever the test
// wrote into the settings file before.
struct OptionsProgram : DrivesProgram {
    // `missing`: what the desktop cannot give, by feature, and why.
    explicit OptionsProgram(const QString& home, const QMap<DesktopFeature, QString>& missing = {})
        : DrivesProgram(home, [&](Platform& platform) {
            twoDisks(platform);
            static_cast<FakeDesktop&>(*platform.desktop).unavailable = missing;
        })
    {
        form.tsTabs().setCurrentWidget(&form.optionsPage());
    }

    static void twoDisks(Platform& platform)
    {
        auto& local = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
        local.list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1},
                      {'D', "/home", "/dev/sda2", "ext4", "Home", 8, 2}};
        local.spaces = {{"/", {VolumeSpace{1000000, 500000}}},
                        {"/home", {VolumeSpace{1000000, 500000}}}};
        auto& counters = static_cast<FakeDiskCounters&>(*platform.localCounters);
        for (const char* letter : {"C:", "D:"})
            counters.set(CounterKind::VolumeRate, letter, 0.0, 0.0);
    }

    QCheckBox* checkBox(const char* name) { return child<QCheckBox>(name); }
    // A click on the box's indicator: a box may be far wider than its caption.
    void click(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    QSlider* slider(const char* name) { return child<QSlider>(name); }

    // The drive icons in the tray now, in creation order.
    QList<FakeTrayIcon*> trayIcons()
    {
        QList<FakeTrayIcon*> shown;
        for (FakeTrayIcon* icon : static_cast<FakeTrayIconFactory&>(*platform.trayIcons).alive()) {
            if (icon->inTray() && icon != &tray.stCtrlApp())
                shown.append(icon);
        }
        return shown;
    }
};
