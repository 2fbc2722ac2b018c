// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/AvailableDrivesModel.h"
#include "drives/DrivesApi.h"
#include "drives/WatchedDrivesModel.h"

#include <QImage>
#include <QObject>

#include <memory>

struct AppContext;
struct ComputerList;
class ComputerSelection;
class DrivesView;

// The two drive lists of the Drives tab and the drive table rebuilt from them: listing the
// drives of a computer (restoring the saved watched drives at start-up), watching,
// unwatching, logging and deleting drives, the context menus, column widths and view style.
class DriveLists : public QObject {
    Q_OBJECT
public:
    explicit DriveLists(AppContext& ctx);
    ~DriveLists() override;

    // The tab's widgets; until one is set, geometry reads 0 and nothing is shown. A view set
    // is shown the lists' state at once.
    void setView(DrivesView* view);
    // The icon of the available drives' rows until their own is known.
    void setApplicationIcon(const QImage& icon) { m_applicationIcon = icon; }
    DrivesView& view() { return *m_view; }
    ComputerSelection& selection() { return *m_selection; }

    DrivesApi& api() { return m_api; }
    // The Computer box's history and text, which the tab shows and edits.
    ComputerList& computers();
    AvailableDrivesModel lvDrives;
    WatchedDrivesModel lvSelDrives;

    // Another computer's drives are listed when its answer arrives: the busy pointer shows
    // until then, and drivesListed() tells when the list is complete.
    void ListDrives(bool loadSaved);
    void AddDrive2UI(const QString& letter, const QString& label, const QString& computer,
                     bool selected, bool logging, const QString& fileSystem);
    bool DriveIsSelected(const QString& driveText, const QString& computer);

    void applyAvailableTick(int row);
    void applyLoggingTick(int row);
    void offerDrivesMenu(Qt::MouseButton button);
    void offerWatchedDrivesMenu(Qt::MouseButton button);
    void toggleMonitoringOfSelected();
    // The Delete key and the menu's "Stop": a drive of the listed computer is unticked there.
    void removeSelectedWatchedDrive();
    void toggleLoggingOfSelected();

    void RefreshDrivesList();
    void OrganizeDrives();
    void ResizeColumns();
    void SetViewStyle(bool updateButtons);
    void chooseViewStyle(const QString& key);

    // The column width of a list of `width` pixels holding `rows` rows: a quarter of the
    // width, less the scroll bar once the rows reach `scrollRows`, less 6 pixels.
    static int columnWidth(int width, int rows, int scrollRows, int scrollBarWidth);

Q_SIGNALS:
    // The AvailableDrivesList now shows every drive of `computer` that could be found.
    void drivesListed(const QString& computer);
    // Steps of the rebuild that the main form runs: monitoring stops before the table is
    // emptied, the counters are bound once it is whole again.
    void stopMonitoringDue();
    void bindCountersDue();
    // The dialog's drive information is to be renewed soon.
    void driveInfoDue();

private:
    // Per-volume rates, not only whole-disk totals.
    bool givesVolumeRates(const QString& computer) const;
    void listDrivesOf(const QString& computer);
    void onRemoteAnswer(const QString& computer);
    void showBusy(bool busy);

    AppContext& m_ctx;
    QImage m_applicationIcon;
    DrivesApi m_api;
    std::unique_ptr<DrivesView> m_nullView;
    DrivesView* m_view;
    std::unique_ptr<ComputerSelection> m_selection;
    QString m_awaited; // the other computer whose answer the list waits for
    bool m_awaiting = false;
    bool m_busy = false; // a listing is under way
};
