#pragma once

#include "drives/DriveLists.h"
#include "drives/DrivesView.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteVolumes.h"
#include "shell/AppContext.h"
#include "shell/ErrorLog.h"
#include "shell/ErrorReport.h"

#include <QList>
#include <QMap>

// A Drives tab that records what the list logic asked of it.
class RecordingDrivesView final : public DrivesView {
public:
    void setBusy(bool b) override { busy.append(b); }
    int listWidth(List list) const override { return list == List::Available ? 400 : 420; }
    int scrollBarWidth() const override { return 15; }
    void setColumnWidth(List list, int column, int width) override
    {
        (list == List::Available ? available : watched)[column] = width;
    }
    void showViewStyle(int style, bool press) override { styles.append({style, press}); }
    void popUpDrivesMenu(const QString& caption, bool checked) override
    {
        drivesMenus.append({caption, checked});
    }
    void popUpSelDrivesMenu(bool checked) override { selDrivesMenus.append(checked); }

    QList<bool> busy;
    QMap<int, int> available;
    QMap<int, int> watched;
    QList<QPair<int, bool>> styles;
    QList<QPair<QString, bool>> drivesMenus;
    QList<bool> selDrivesMenus;
};

// The drive lists over fake volumes: this computer \\PC with C, D and E, and \\SRV with
// C and D.
struct DrivesRig {
    static constexpr quint64 GB = 1073741824;

    explicit DrivesRig(const QString& home)
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home + "/glintora.ini"))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, *settings, report, log)
    {
        ctx.LocalComputer = R"(\\PC)";
        ctx.computers.text = R"(\\PC)";
        local().list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1},
                        {'D', "/home", "/dev/sda2", "ext4", "", 8, 2},
                        {'E', "/data", "/dev/sdb1", "xfs", "  DATA  ", 8, 17}};
        local().spaces = {{"/", {VolumeSpace{quint64(37.25 * GB), quint64(12.34 * GB)}}},
                          {"/home", {VolumeSpace{100 * GB, 0}}}}; // full; E answers nothing
        remote().computers[R"(\\SRV)"] = {{'A', "FLOPPY", "FAT", 1, 1},
                                          {'C', "SrvSys", "NTFS", 40 * GB, 10 * GB},
                                          {'D', "", "NTFS", 80 * GB, 20 * GB}};
        lists = std::make_unique<DriveLists>(
            ctx, DriveLists::Hooks{[this] {
                                       ++stops;
                                       if (failStops > 0) {
                                           --failStops;
                                           throw GlintoraError(GlintoraError::DeviceIoError,
                                                               "device busy");
                                       }
                                       ctx.drives.makeEmpty();
                                   },
                                   [this] { ++binds; }, [this] { ++uiInfoStarts; },
                                   [] { return QImage(16, 16, QImage::Format_ARGB32); }});
        lists->setView(&view);
    }

    FakeLocalVolumes& local() { return static_cast<FakeLocalVolumes&>(*platform.localVolumes); }
    FakeRemoteVolumes& remote() { return static_cast<FakeRemoteVolumes&>(*platform.remoteVolumes); }
    FakeMessageBox& box() { return static_cast<FakeMessageBox&>(*platform.messageBox); }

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

    FakeClock clock;
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    RecordingDrivesView view;
    std::unique_ptr<DriveLists> lists;
    int stops = 0;
    int binds = 0;
    int uiInfoStarts = 0;
    int failStops = 0;
};
