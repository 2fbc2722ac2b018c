// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextRig.h"
#include "RecordingDrivesView.h"
#include "base/GlintoraError.h"
#include "drives/DriveLists.h"

#include <QImage>
#include <QSignalSpy>
#include <QStringList>

// The drive lists over fake volumes: this computer \\PC with C, D and E, and \\SRV with
// C and D.
struct DrivesRig : ContextRig {
    static constexpr quint64 GB = 1073741824;

    explicit DrivesRig(const QString& home)
        : ContextRig(home)
    {
        ctx.LocalComputer = R"(\\PC)";
        ctx.computers.text = R"(\\PC)";
        volumes().list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1},
                          {'D', "/home", "/dev/sda2", "ext4", "", 8, 2},
                          {'E', "/data", "/dev/sdb1", "xfs", "  DATA  ", 8, 17}};
        volumes().spaces = {{"/", {VolumeSpace{quint64(37.25 * GB), quint64(12.34 * GB)}}},
                            {"/home", {VolumeSpace{100 * GB, 0}}}}; // full; E answers nothing
        remote().computers[R"(\\SRV)"] = {{'A', "FLOPPY", "FAT", 1, 1, {}},
                                          {'C', "SrvSys", "NTFS", 40 * GB, 10 * GB, {}},
                                          {'D', "", "NTFS", 80 * GB, 20 * GB, {}}};
        lists = std::make_unique<DriveLists>(ctx);
        QObject::connect(lists.get(), &DriveLists::stopMonitoringDue, lists.get(), [this] {
            ++stops;
            if (failStops > 0) {
                --failStops;
                throw GlintoraError(GlintoraError::DeviceIoError, "device busy");
            }
            ctx.drives.makeEmpty();
        });
        QObject::connect(lists.get(), &DriveLists::bindCountersDue, lists.get(),
                         [this] { ++binds; });
        QObject::connect(lists.get(), &DriveLists::driveInfoDue, lists.get(),
                         [this] { ++uiInfoStarts; });
        lists->setApplicationIcon(QImage(16, 16, QImage::Format_ARGB32));
        lists->setView(&view);
        view.forget();
    }

    // ListDrives, and for another computer the wait (bounded) for its answer to be listed.
    void listDrives(bool loadSaved = false)
    {
        QSignalSpy listed(lists.get(), &DriveLists::drivesListed);
        lists->ListDrives(loadSaved);
        for (int i = 0; i < 50 && listed.isEmpty(); ++i)
            listed.wait(20);
    }

    // The watched list as "text @ computer [x]" lines, [x] when logged.
    QStringList watched() const
    {
        QStringList out;
        for (int r = 0; r < lists->lvSelDrives.rowCount(); ++r) {
            const auto& row = lists->lvSelDrives.row(r);
            out.append(row.text + " @ " + row.computer + (row.checked ? " [x]" : ""));
        }
        return out;
    }
    // The available list as "text" lines, with " [x]" when ticked.
    QStringList available() const
    {
        QStringList out;
        for (int r = 0; r < lists->lvDrives.rowCount(); ++r) {
            const auto& row = lists->lvDrives.row(r);
            out.append(row.text + (row.checked ? " [x]" : ""));
        }
        return out;
    }
    // The drive table in table order as "computer letter" ("C" alone for this computer).
    QStringList table() const
    {
        QStringList out;
        for (int i = 1; i <= ctx.drives.size(); ++i) {
            const auto& r = ctx.drives[i];
            out.append(r.Computer == ctx.LocalComputer ? r.Letter : r.Computer + ' ' + r.Letter);
        }
        return out;
    }
    int availableRow(const QString& text) const { return lists->lvDrives.find(text); }
    // A tick or untick as the user makes it through the list.
    void tick(int row, bool on)
    {
        auto& m = lists->lvDrives;
        m.setData(m.index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    RecordingDrivesView view;
    std::unique_ptr<DriveLists> lists;
    int stops = 0;
    int binds = 0;
    int uiInfoStarts = 0;
    int failStops = 0;
};
