/*
 * Runs the Drives tab through the real main form and controller over a fake platform whose
 * this-computer has volumes C, D and E. Program builds the whole stack, then loads as if started
 * with no arguments and shows the window. Tests act through named child widgets and actions, then
 * read the watched list and the context's drive table. Each test gets a new temporary directory,
 * so no Drives preference is saved and C is watched by default.
 */
#include "drives/DriveLists.h"
#include "indicators/TrayControls.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePlatform.h"
#include "shell/AppContext.h"
#include "shell/CommandLine.h"
#include "shell/ErrorLog.h"
#include "shell/ErrorReport.h"
#include "shell/MainController.h"
#include "shell/MainForm.h"
#include "shell/SystemHelpers.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {
constexpr quint64 GB = 1073741824;

// The real main form over fake volumes: this computer with C, D and E.
struct Program {
    // The local computer name, the computers box and the fake volumes are set before Form_Load, so
    // the start-up listing sees this computer with C, D and E. The form is attached to the
    // controller before loading, and shown and exposed afterwards.
    explicit Program(const QString& home)
        : platform(makeFakePlatform())
        , settings(SettingsStore::atPath(home + "/glintora.ini"))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, *settings, report, log)
        , tray(*platform.trayIcons)
        , controller(ctx, form, tray)
    {
        ctx.appFolder = home;
        ctx.LocalComputer = "\\\\" + SystemHelpers::LocalHostName();
        ctx.computers.entries = {ctx.LocalComputer};
        ctx.computers.selected = 0;
        ctx.computers.text = ctx.LocalComputer;
        // Relies on makeFakePlatform having put a FakeLocalVolumes behind localVolumes.
        auto& local = static_cast<FakeLocalVolumes&>(*platform.localVolumes);
        local.list = {{'C', "/", "/dev/nvme0n1p2", "ext4", "System", 259, 2},
                      {'D', "/home", "/dev/nvme0n1p3", "btrfs", "Home", 259, 3},
                      {'E', "/srv/backup", "/dev/sda1", "xfs", "Backup 2024", 8, 1}};
        // Sizes are fractions of GB truncated to whole bytes; for example, 37.25 × 1073741824 =
        // 39996882944.
        local.spaces = {{"/", {VolumeSpace{quint64(37.25 * GB), quint64(12.34 * GB)}}},
                        {"/home", {VolumeSpace{quint64(465.76 * GB), quint64(102.5 * GB)}}},
                        {"/srv/backup", {VolumeSpace{quint64(1863.02 * GB), quint64(1500 * GB)}}}};
        form.attach(controller);
        controller.Form_Load(CommandLine::parse({"glintora"}));
        form.show();
        form.resize(form.sizeHint());
        // Waits until the window is really on screen, so widget sizes and grabs reflect a laid-out
        // form.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    template <typename T> T* child(const char* name) { return form.findChild<T*>(name); }
    DriveLists& lists() { return controller.driveLists(); }
    QStringList watched()
    {
        QStringList out;
        for (int r = 0; r < lists().lvSelDrives.rowCount(); ++r)
            out.append(lists().lvSelDrives.row(r).text);
        return out;
    }

    // Members are built in declaration order. The clock comes before the log that uses it, the
    // report before the log and context, and the form before the controller.
    FakeClock clock;
    Platform platform;
    std::unique_ptr<SettingsStore> settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    TrayControls tray;
    MainForm form;
    MainController controller;
};
} // namespace

class TestDrivesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void tickAndDeleteThroughTheWidgets();
    void viewStylesShowEveryColumnWhole();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// After View Details, the lvDrives stack shows the details tree. Row 1 there is D (Home).
void TestDrivesPage::tickAndDeleteThroughTheWidgets()
{
    Program p(m_dir->path());
    QCOMPARE(p.watched(), QStringList{"C: System"}); // no saved drives: C
    p.child<QAction>("View Details")->trigger();
    auto* details = p.child<QTreeView>("lvDrivesDetails");
    QCOMPARE(p.child<QStackedWidget>("lvDrives")->currentWidget(), details);

    // Space on the current row ticks it, as a click on its box would.
    details->setFocus();
    details->setCurrentIndex(details->model()->index(1, 0));
    QTest::keyClick(details, Qt::Key_Space);
    QCOMPARE(p.watched(), QStringList({"C: System", "D: Home"}));
    QCOMPARE(p.ctx.drives.size(), 2);

    auto* selDrives = p.child<QTreeView>("lvSelDrives");
    selDrives->setFocus();
    selDrives->setCurrentIndex(selDrives->model()->index(1, 0));
    // Delete on row 1 of the watched tree removes D. It also clears D's box in the details tree
    // and takes its record out of the drive table.
    QTest::keyClick(selDrives, Qt::Key_Delete);
    QCOMPARE(p.watched(), QStringList{"C: System"});
    QCOMPARE(details->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(p.ctx.drives.size(), 1);
}

void TestDrivesPage::viewStylesShowEveryColumnWhole()
{
    Program p(m_dir->path());
    // GLINTORA_ARTIFACTS names the directory where one screenshot per view style is saved.
    QDir().mkpath(GLINTORA_ARTIFACTS);
    const struct {
        const char* button;
        const char* file;
    } styles[] = {{"View Large Icons", "drives-tab-large-icons.png"},
                  {"View List", "drives-tab-list.png"},
                  {"View Details", "drives-tab-details.png"}};
    for (const auto& s : styles) {
        p.child<QAction>(s.button)->trigger();
        QVERIFY(p.child<QAction>(s.button)->isChecked());
        // A short wait lets the newly chosen style lay out before the form is grabbed.
        QTest::qWait(50);
        QVERIFY(p.form.grab().save(QStringLiteral(GLINTORA_ARTIFACTS "/") + s.file));
    }
    // Every column is as wide as its heading and its widest cell need, and all of them fit.
    for (auto* view : {p.child<QTreeView>("lvDrivesDetails"), p.child<QTreeView>("lvSelDrives")}) {
        // The header's total length may not exceed the visible width, so every column fits without
        // scrolling.
        QVERIFY2(view->header()->length() <= view->viewport()->width(),
                 qPrintable(view->objectName()));
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // QTreeView declares sizeHintForColumn protected. The cast reaches the tree's own
            // override through QAbstractItemView's public declaration. A column must be at least
            // as wide as the larger of its widest cell and its heading.
            const int need =
                std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c),
                         view->header()->sectionSizeHint(c));
            QVERIFY2(view->columnWidth(c) >= need,
                     qPrintable(QString("%1 column %2: %3 < %4")
                                    .arg(view->objectName()).arg(c).arg(view->columnWidth(c)).arg(need)));
        }
    }
}

QTEST_MAIN(TestDrivesPage)
#include "test_drivespage.moc"
