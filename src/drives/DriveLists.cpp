// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveLists.h"

#include "core/FormNames.h"

#include "core/AppContext.h"
#include "core/DrivesSetting.h"
#include "core/ErrorReport.h"
#include "drives/ComputerSelection.h"
#include "drives/DriveDiscovery.h"
#include "drives/DriveIcon.h"
#include "drives/DriveNames.h"
#include "drives/DriveOrder.h"
#include "drives/DrivesView.h"
#include "drives/SizeText.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Stands in until the tab's widgets are attached (and in tests of the logic alone).
class NoDrivesView final : public DrivesView {
public:
    void setBusy(bool) override {}
    // All widths are 0, so columnWidth() clamps them to 0 and ResizeColumns() does no harm before
    // a tab is attached.
    int listWidth(List) const override { return 0; }
    int scrollBarWidth() const override { return 0; }
    void setColumnWidth(List, int, int) override {}
    int columnWidth(List, int) const override { return 0; }
    int textWidth(const QString&) const override { return 0; }
    void showViewStyle(int, bool) override {}
    void popUpDrivesMenu(const QString&, bool) override {}
    void popUpSelDrivesMenu(bool) override {}
    void showComputers() override {}
};

// A watched drive's status text follows its logging flag.
QString statusText(bool logging)
{
    return logging ? QStringLiteral("Logging") : QStringLiteral("Monitoring");
}

// Each step of the listing goes on when the one before it failed.
template <typename Step> void ignoringFailure(Step&& step)
{
    // Only std::exception is caught; anything else still propagates to the caller.
    try {
        step();
    } catch (const std::exception&) {
    }
}
} // namespace

DriveLists::DriveLists(AppContext& ctx)
    : m_ctx(ctx)
    , m_api(*ctx.platform.localVolumes, *ctx.platform.remoteVolumes)
    , m_nullView(std::make_unique<NoDrivesView>())
    , m_view(m_nullView.get())
    , m_selection(std::make_unique<ComputerSelection>(ctx, *this))
{
    // Answers about other computers arrive later and in any order; onRemoteAnswer keeps only the
    // one awaited.
    connect(ctx.platform.remoteVolumes.get(), &RemoteVolumes::answered, this,
            &DriveLists::onRemoteAnswer);
    // A tick in the available list adds or removes a watched drive; a tick in the watched list
    // switches that drive's logging.
    connect(&lvDrives, &AvailableDrivesModel::userChecked, this, &DriveLists::applyAvailableTick);
    connect(&lvSelDrives, &WatchedDrivesModel::userChecked, this, &DriveLists::applyLoggingTick);
}

DriveLists::~DriveLists() = default;

ComputerList& DriveLists::computers()
{
    return m_ctx.computers;
}

void DriveLists::setView(DrivesView* view)
{
    // A null view returns to the do-nothing view, which has nothing to catch up on.
    m_view = view ? view : m_nullView.get();
    if (!view)
        return;
    // The tab may come long after the start-up (the dialog is built when first shown): it
    // shows what it would show had it been there from the start.
    m_view->setBusy(m_busy);
    m_view->showViewStyle(m_ctx.prefs.ViewStyle, true);
    m_view->showComputers();
    ResizeColumns();
}

void DriveLists::showBusy(bool busy)
{
    m_busy = busy;
    m_view->setBusy(busy);
}

void DriveLists::ListDrives(bool loadSaved)
{
    // Busy is switched on here and off only in listDrivesOf(), so while another computer's answer
    // is pending the view stays busy.
    ignoringFailure([&] { showBusy(true); });
    ignoringFailure([&] { lvDrives.clear(); });
    if (loadSaved) {
        ignoringFailure([&] {
            // When the setting is absent, the default names this computer's C drive.
            const QString text =
                m_ctx.settings.value(QStringLiteral("Preferences"), QStringLiteral("Drives"),
                                     m_ctx.LocalComputer + QStringLiteral(">C>0|"));
            // From the last entry back to the first: each one is added at the end of the
            // watched list, which thus shows them the other way round.
            const QList<SavedDrive> saved = decodeDrives(text);
            for (auto it = saved.crbegin(); it != saved.crend(); ++it) {
                const VolumeInfo info = m_api.ReadVolumeInfo(
                    DriveNames::DriveRoot(it->letter, it->computer, m_ctx.LocalComputer));
                // With selected true, AddDrive2UI adds the row even when its text is already
                // listed and ticks it, and that tick puts the drive into the watched list.
                AddDrive2UI(it->letter, info.label, it->computer, true, it->logging,
                            info.fileSystem);
            }
        });
        // The available rows made for the saved drives are dropped again; the watched list keeps
        // them, and the listing that follows ticks the ones it finds through DriveIsSelected.
        ignoringFailure([&] { lvDrives.clear(); });
    }
    // Icons restart from the application icon, so the drive icons of each listing begin at index
    // 2.
    ignoringFailure([&] { lvDrives.resetIcons(m_applicationIcon); });
    const QString computer = m_ctx.computers.text;
    // For this computer the drives are listed at once; for another computer the list stays empty
    // until onRemoteAnswer.
    m_awaiting = computer != m_ctx.LocalComputer;
    if (!m_awaiting) {
        listDrivesOf(computer);
        return;
    }
    // Never waits for the network: the answer lists the drives (onRemoteAnswer).
    m_awaited = computer;
    ignoringFailure([&] { m_ctx.platform.remoteVolumes->lookUp(computer); });
}

void DriveLists::onRemoteAnswer(const QString& computer)
{
    // Answers for another computer, or ones that come when nothing is awaited, change nothing.
    if (!m_awaiting || computer != m_awaited)
        return;
    m_awaiting = false;
    ignoringFailure([&] { lvDrives.clear(); });
    listDrivesOf(computer);
}

void DriveLists::listDrivesOf(const QString& computer)
{
    // A failure during discovery keeps the drives added up to that point.
    ignoringFailure([&] {
        for (const FoundDrive& d : discoverDrives(m_api, computer, m_ctx.LocalComputer))
            AddDrive2UI(d.letter, d.info.label, computer, false, false, d.info.fileSystem);
    });
    ignoringFailure([&] { showBusy(false); });
    // drivesListed is emitted even when no drive was found, so ComputerSelection can report a
    // computer that has none.
    Q_EMIT drivesListed(computer);
}

void DriveLists::AddDrive2UI(const QString& letter, const QString& label, const QString& computer,
                             bool selected, bool logging, const QString& fileSystem)
{
    // Each step number marks how far the work got, for the guard to report with a failure.
    m_ctx.report.guard(FormNames::Main, QStringLiteral("AddDrive2UI"), [&](int& step) {
        step = 10;
        const QString text = DriveNames::DriveText(letter, label);
        step = 20;
        // A drive whose text is already listed is skipped, unless it is a saved drive being
        // restored.
        if (selected || lvDrives.find(text) < 0) {
            step = 30;
            AvailableDrivesModel::Row row;
            row.text = text;
            row.computer = computer;
            row.logging = logging;
            // The row is appended with its text alone, so a later failure still leaves it shown;
            // each setRow then fills in more of it.
            const int r = lvDrives.append(row);
            step = 40;
            const QString root = DriveNames::DriveRoot(letter, computer, m_ctx.LocalComputer);
            step = 50;
            // appendIcon's result is the 1-based index that data() expects in row.icon.
            row.icon = lvDrives.appendIcon(DrawShellIcon(root, 32));
            lvDrives.setRow(r, row);
            step = 60;
            row.fileSystem = fileSystem;
            const double total = m_api.DriveTotalSize(root);
            const double free = m_api.DriveFreeSpace(root);
            row.size = SizeText(total);
            row.free = SizeText(free);
            lvDrives.setRow(r, row);
            step = 70;
            // A zero total skips the tool tip and the division. Example: 25 free of 100 gives
            // "(25% free)"; qint64 truncates 33.9 to 33.
            if (total != 0) {
                row.toolTip = QStringLiteral("%1 / %2 (%3% free)")
                                  .arg(row.free, row.size)
                                  .arg(qint64(free / total * 100));
                lvDrives.setRow(r, row);
            }
            step = 80;
            // The row is ticked when it is being restored or when it is already in the watched
            // list.
            lvDrives.setChecked(r, selected || DriveIsSelected(text, computer));
            step = 90;
            // A ticked row takes the same path as a user's tick; for a drive already watched that
            // path ends at once.
            if (lvDrives.row(r).checked)
                applyAvailableTick(r);
        }
        step = 100;
        // Column widths depend on the row count, since a scroll bar appears past a fixed number of
        // rows, so they are redone after each drive.
        ResizeColumns();
    });
}

bool DriveLists::DriveIsSelected(const QString& driveText, const QString& computer)
{
    bool found = false;
    m_ctx.report.guard(FormNames::Main, QStringLiteral("DriveIsSelected"), [&](int& step) {
        step = 10;
        // A watched drive is found by its computer and text together.
        found = lvSelDrives.find(computer, driveText) >= 0;
    });
    return found;
}

void DriveLists::applyAvailableTick(int row)
{
    // No report of its own: a failure just ends it.
    try {
        // The ticked row becomes the selected one, as a click on it would.
        lvDrives.select(row);
        const AvailableDrivesModel::Row r = lvDrives.row(row);
        if (r.checked) {
            // An already watched drive is not added twice, and nothing is refreshed.
            if (DriveIsSelected(r.text, r.computer))
                return;
            // A row without free-space text cannot be watched: the tick is taken back.
            if (r.free.isEmpty()) {
                lvDrives.setChecked(row, false);
                return;
            }
            // The row's logging flag sets both the status text and the new watched row's last
            // field.
            lvSelDrives.append({r.text, r.computer, statusText(r.logging), QString(), r.logging});
        } else {
            // Unticking removes the matching watched drive, if there is one.
            const int watched = lvSelDrives.find(r.computer, r.text);
            if (watched >= 0)
                lvSelDrives.remove(watched);
        }
        // After each change the drive records are rebuilt from the watched list.
        RefreshDrivesList();
    } catch (const std::exception&) {
    }
}

void DriveLists::applyLoggingTick(int row)
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("lvSelDrives_ItemCheck"), [&](int& step) {
        step = 10;
        lvSelDrives.select(row);
        step = 20;
        // In the watched list the check mark means logging, and the status text follows it.
        WatchedDrivesModel::Row r = lvSelDrives.row(row);
        r.status = statusText(r.checked);
        lvSelDrives.setRow(row, r);
        step = 30;
        RefreshDrivesList();
    });
}

void DriveLists::removeSelectedWatchedDrive()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("lvSelDrives_KeyUp"), [&](int& step) {
        step = 10;
        const int selected = lvSelDrives.selected();
        if (selected < 0)
            return;
        const WatchedDrivesModel::Row watched = lvSelDrives.row(selected);
        step = 20;
        // A drive of the listed computer is unticked above, which removes it below.
        if (m_ctx.computers.text.compare(watched.computer, Qt::CaseInsensitive) == 0) {
            bool found = false;
            for (int r = 0; r < lvDrives.rowCount(); ++r) {
                // Only ticked rows with the same text count; when none exists, the watched row is
                // removed directly below.
                if (lvDrives.row(r).text != watched.text || !lvDrives.row(r).checked)
                    continue;
                found = true;
                lvDrives.setChecked(r, false);
                applyAvailableTick(r);
            }
            if (found)
                return;
        }
        step = 30;
        // The index is still valid, since nothing was removed on the way here.
        lvSelDrives.remove(selected);
        RefreshDrivesList();
    });
}

void DriveLists::offerDrivesMenu(Qt::MouseButton button)
{
    const int selected = lvDrives.selected();
    if (button != Qt::RightButton || selected < 0)
        return;
    const AvailableDrivesModel::Row& r = lvDrives.row(selected);
    // The title names the drive as computer, a backslash, then the row's text.
    m_view->popUpDrivesMenu(
        tr("Toggle Monitoring of %1").arg(m_ctx.computers.text + QLatin1Char('\\') + r.text),
        r.checked);
}

void DriveLists::offerWatchedDrivesMenu(Qt::MouseButton button)
{
    const int selected = lvSelDrives.selected();
    if (button != Qt::RightButton || selected < 0)
        return;
    m_view->popUpSelDrivesMenu(lvSelDrives.row(selected).checked);
}

void DriveLists::toggleMonitoringOfSelected()
{
    const int selected = lvDrives.selected();
    if (selected < 0)
        return;
    // setChecked emits no userChecked, so the tick is applied here directly.
    lvDrives.setChecked(selected, !lvDrives.row(selected).checked);
    applyAvailableTick(selected);
}

void DriveLists::toggleLoggingOfSelected()
{
    const int selected = lvSelDrives.selected();
    if (selected < 0)
        return;
    WatchedDrivesModel::Row r = lvSelDrives.row(selected);
    r.checked = !r.checked;
    lvSelDrives.setRow(selected, r);
    // The flipped row is applied directly, as a user's logging tick would be.
    applyLoggingTick(selected);
}

bool DriveLists::givesVolumeRates(const QString& computer) const
{
    // This computer and every computer that answers through an exporter give per-volume
    // rates; a computer that does not answer is as one that cannot be asked.
    if (computer == m_ctx.LocalComputer)
        return true;
    return m_ctx.platform.remoteVolumes->reach(computer) == RemoteVolumes::Reach::Answering;
}

void DriveLists::RefreshDrivesList()
{
    // The table is empty between the stop and the binding, and events run in between.
    const BusyWork::Scope busy(m_ctx.busy);
    // Up to 10 attempts; a failed attempt processes pending events and starts again from the top,
    // and the tenth failure is reported with the step it reached.
    for (int failures = 0;;) {
        int step = 0;
        try {
            step = 10;
            // Each attempt starts by emitting stopMonitoringDue, then adds one record per watched
            // row.
            Q_EMIT stopMonitoringDue();
            step = 20;
            for (int r = 0; r < lvSelDrives.rowCount(); ++r) {
                const WatchedDrivesModel::Row& row = lvSelDrives.row(r);
                DriveRecord& rec = m_ctx.drives[m_ctx.drives.append()];
                rec.Letter = row.text.left(1);
                rec.DriveText = row.text;
                rec.VerticalText = DriveNames::Text2Vertical(row.text);
                // Every record starts its scroll position at 16.
                rec.ScrollX = 16;
                rec.Computer = row.computer;
                rec.XPBased = givesVolumeRates(row.computer);
                rec.Logging = row.checked;
            }
            step = 30;
            // The count is kept as a 16-bit value.
            m_ctx.drives.DriveCount = qint16(m_ctx.drives.size());
            step = 40;
            ResizeColumns();
            // The records are put in order before the counters are bound to them.
            OrganizeDrives();
            step = 50;
            Q_EMIT bindCountersDue();
            return;
        } catch (const std::exception& e) {
            if (++failures < 10) {
                QCoreApplication::processEvents();
                continue;
            }
            // A GlintoraError gives its own code and description; any other exception is reported
            // as InvalidCall with its what() text.
            const auto* g = dynamic_cast<const GlintoraError*>(&e);
            m_ctx.report.show(g ? g->code() : int(GlintoraError::InvalidCall), step,
                              g ? g->description() : QString::fromLocal8Bit(e.what()),
                              FormNames::Main, QStringLiteral("RefreshDrivesList"));
            return;
        }
    }
}

void DriveLists::OrganizeDrives()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("OrganizeDrives"), [&](int& step) {
        step = 10;
        DriveOrder::OrganizeDrives(m_ctx.drives, m_ctx.LocalComputer);
    });
}

int DriveLists::columnWidth(int width, int rows, int scrollRows, int scrollBarWidth)
{
    // The form's 15 twips of frame and 90 twips of margin are 1 and 6 pixels.
    const int reserve = rows < scrollRows ? 0 : scrollBarWidth + 1;
    return std::max(0, (width - reserve) / 4 - 6);
}

void DriveLists::ResizeColumns()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("ResizeColumns"), [&](int& step) {
        step = 10;
        const int scrollBar = m_view->scrollBarWidth();
        const int available = columnWidth(m_view->listWidth(DrivesView::List::Available),
                                          lvDrives.rowCount(), 6, scrollBar);
        // The loop stops before FileSystem, so that column keeps its own width.
        for (int c = AvailableDrivesModel::Label; c < AvailableDrivesModel::FileSystem; ++c)
            m_view->setColumnWidth(DrivesView::List::Available, c, available);
        step = 20;
        const int watched = columnWidth(m_view->listWidth(DrivesView::List::Watched),
                                        lvSelDrives.rowCount(), 8, scrollBar);
        // Every column of the watched list gets the same width.
        for (int c = 0; c < WatchedDrivesModel::ColumnCount; ++c)
            m_view->setColumnWidth(DrivesView::List::Watched, c, watched);
    });
}

void DriveLists::SetViewStyle(bool updateButtons)
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("SetViewStyle"), [&](int& step) {
        step = 10;
        m_view->showViewStyle(m_ctx.prefs.ViewStyle, updateButtons);
        step = 20;
        // driveInfoDue follows once the style is shown.
        Q_EMIT driveInfoDue();
    });
}

void DriveLists::chooseViewStyle(const QString& key)
{
    // An unknown key leaves ViewStyle as it was, yet the style is still shown again; this method
    // never sets 1.
    if (key == QLatin1String("View Large Icons"))
        m_ctx.prefs.ViewStyle = 0;
    else if (key == QLatin1String("View List"))
        m_ctx.prefs.ViewStyle = 2;
    else if (key == QLatin1String("View Details"))
        m_ctx.prefs.ViewStyle = 3;
    // false: the view's style buttons are not updated.
    SetViewStyle(false);
}
