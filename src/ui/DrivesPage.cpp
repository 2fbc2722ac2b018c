// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DrivesPage.h"

#include "core/ComputerList.h"
#include "drives/ComputerSelection.h"
#include "drives/DriveLists.h"
#include "ui/HistoryComboBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

namespace {
// A flat tree used as a list with columns. The last column does not stretch, so the widths that
// setColumnWidth sets stay as given. Context menus are suppressed because the page's menus come
// from mouse releases that the event filter passes to the lists.
QTreeView* makeDetailsView(const QString& name)
{
    auto* view = new QTreeView;
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setIconSize(QSize(16, 16));
    view->setTextElideMode(Qt::ElideRight);
    view->header()->setStretchLastSection(false);
    view->setContextMenuPolicy(Qt::PreventContextMenu);
    return view;
}

// Uses the theme's icon of that name, or the style's standard picture when the theme has none.
QIcon viewIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle* style)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), style->standardIcon(fallback));
}
} // namespace

DrivesPage::DrivesPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picDrives"));

    auto* label = new QLabel(tr("Co&mputer"));
    label->setObjectName(QStringLiteral("Label5"));
    m_cmbHostName = new HistoryComboBox;
    m_cmbHostName->setObjectName(QStringLiteral("cmbHostName"));
    m_cmbHostName->setEditable(true);
    m_cmbHostName->setInsertPolicy(QComboBox::NoInsert);
    // px converts twips for the current font. With an average character width of 5, this gives
    // 1545 * 5 / 60 = 128 pixels after integer division.
    m_cmbHostName->setMinimumWidth(px(1545));
    label->setBuddy(m_cmbHostName);
    m_cmbHostName->setAccessibleName(tr("Computer"));

    m_tbViewStyle = new QToolBar;
    m_tbViewStyle->setObjectName(QStringLiteral("tbViewStyle"));
    m_tbViewStyle->setIconSize(QSize(16, 16));
    m_viewButtons = new QActionGroup(this);
    // The order here fixes the action indexes 0, 1 and 2 that showViewStyle presses. Each action's
    // object name is the untranslated key, which attach passes to chooseViewStyle whatever the
    // language.
    const struct {
        const char* key;
        const char* theme;
        QStyle::StandardPixmap fallback;
    } buttons[] = {
        {QT_TR_NOOP("View Large Icons"), "view-list-icons", QStyle::SP_FileDialogListView},
        {QT_TR_NOOP("View List"), "view-list-text", QStyle::SP_FileDialogContentsView},
        {QT_TR_NOOP("View Details"), "view-list-details", QStyle::SP_FileDialogDetailedView}};
    for (const auto& b : buttons) {
        QAction* action =
            m_tbViewStyle->addAction(viewIcon(b.theme, b.fallback, style()), tr(b.key));
        action->setObjectName(QString::fromLatin1(b.key));
        action->setCheckable(true);
        m_viewButtons->addAction(action);
    }

    // One list view serves both the large-icon and the list styles, and the tree serves the
    // details style. Both show the same model, and the stack shows one of them at a time.
    m_iconView = new QListView;
    m_iconView->setObjectName(QStringLiteral("lvDrivesIcons"));
    m_iconView->setAccessibleName(tr("Drives that can be watched"));
    m_iconView->setMovement(QListView::Static);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setWordWrap(true);
    m_iconView->setContextMenuPolicy(Qt::PreventContextMenu);
    m_detailsView = makeDetailsView(QStringLiteral("lvDrivesDetails"));
    m_detailsView->setAccessibleName(tr("Drives that can be watched"));
    m_lvDrives = new QStackedWidget;
    m_lvDrives->setObjectName(QStringLiteral("lvDrives"));
    m_lvDrives->addWidget(m_iconView);
    m_lvDrives->addWidget(m_detailsView);
    m_lvDrives->setMinimumSize(px(5400), px(2100));

    m_lvSelDrives = makeDetailsView(QStringLiteral("lvSelDrives"));
    m_lvSelDrives->setAccessibleName(tr("Watched drives"));
    m_lvSelDrives->setMinimumSize(px(5400), px(2145));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(px(45), px(15), px(45), px(45));
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_cmbHostName, 0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(m_tbViewStyle, 0, 3);
    layout->addWidget(m_lvDrives, 1, 0, 1, 4);
    layout->addWidget(m_lvSelDrives, 2, 0, 1, 4);
    m_cmdHistory = new QPushButton(tr("&Activity History…"));
    m_cmdHistory->setObjectName(QStringLiteral("cmdHistory"));
    m_cmdHistory->setAutoDefault(false);
    layout->addWidget(m_cmdHistory, 3, 3, Qt::AlignRight);
    connect(m_cmdHistory, &QPushButton::clicked, this, &DrivesPage::cmdHistory_Clicked);

    m_mnuCtxDrives = new QMenu(this);
    m_mnuCtxDrives->setObjectName(QStringLiteral("mnuCtxDrives"));
    m_mnuCtxDrivesMonitor = m_mnuCtxDrives->addAction(tr("Monitor"));
    m_mnuCtxDrivesMonitor->setObjectName(QStringLiteral("mnuCtxDrivesMonitor"));
    m_mnuCtxDrivesMonitor->setCheckable(true);
    m_mnuCtxSelDrives = new QMenu(this);
    m_mnuCtxSelDrives->setObjectName(QStringLiteral("mnuCtxSelDrives"));
    m_mnuCtxSelDrivesStop = m_mnuCtxSelDrives->addAction(tr("Stop Monitoring"));
    m_mnuCtxSelDrivesStop->setObjectName(QStringLiteral("mnuCtxSelDrivesStop"));
    m_mnuCtxSelDrivesLog = m_mnuCtxSelDrives->addAction(tr("Toggle Logging"));
    m_mnuCtxSelDrivesLog->setObjectName(QStringLiteral("mnuCtxSelDrivesLog"));
    m_mnuCtxSelDrivesLog->setCheckable(true);

    // Mouse events reach a view's viewport rather than the view itself, so the filters sit on the
    // viewports. Key events go to the focused view, so the watched list is also filtered directly.
    m_iconView->viewport()->installEventFilter(this);
    m_detailsView->viewport()->installEventFilter(this);
    m_lvSelDrives->viewport()->installEventFilter(this);
    m_lvSelDrives->installEventFilter(this);
    // The look of a ViewStyle never set, until the preferences are applied.
    showViewStyle(0, true);
}

// The lists may outlive the page. Taking the view away keeps them from calling into a destroyed
// widget. m_lists is already null if the lists went first.
DrivesPage::~DrivesPage()
{
    if (m_lists)
        m_lists->setView(nullptr);
}

void DrivesPage::attach(DriveLists& lists)
{
    m_lists = &lists;
    m_iconView->setModel(&lists.lvDrives);
    m_detailsView->setModel(&lists.lvDrives);
    // Set after the details view has its model, because the width is never made smaller than the
    // column's content, and the content is measured through that model.
    setColumnWidth(List::Available, AvailableDrivesModel::FileSystem, px(1200));
    m_lvSelDrives->setModel(&lists.lvSelDrives);

    connect(m_viewButtons, &QActionGroup::triggered, this,
            [this](QAction* a) { m_lists->chooseViewStyle(a->objectName()); });
    // m_lists can be null once the lists are destroyed, because it is a QPointer.
    connect(m_cmbHostName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (m_lists)
            m_lists->computers().text = text;
    });
    // A picked entry stores its text and index before choosing. Confirming only chooses, with
    // whatever text was typed.
    connect(m_cmbHostName, &HistoryComboBox::picked, this, &DrivesPage::cmbHostName_Click);
    connect(m_cmbHostName, &HistoryComboBox::confirmed, this, [this] {
        if (m_lists)
            m_lists->selection().chooseComputer();
    });
    connect(m_mnuCtxDrivesMonitor, &QAction::triggered, &lists,
            &DriveLists::toggleMonitoringOfSelected);
    connect(m_mnuCtxSelDrivesStop, &QAction::triggered, &lists,
            &DriveLists::removeSelectedWatchedDrive);
    connect(m_mnuCtxSelDrivesLog, &QAction::triggered, &lists,
            &DriveLists::toggleLoggingOfSelected);

    // The lists keep the selected row; the views follow it and report the user's choice.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView),
                                    static_cast<QAbstractItemView*>(m_detailsView)}) {
        // setModel gives each view a new selection model, so these connections must come after it.
        // Made earlier, they would be attached to the discarded selection models.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { m_lists->lvDrives.select(current.row()); });
    }
    connect(m_lvSelDrives->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_lists->lvSelDrives.select(current.row()); });
    connect(&lists.lvDrives, &AvailableDrivesModel::selectedChanged, this,
            &DrivesPage::followSelection);
    connect(&lists.lvSelDrives, &WatchedDrivesModel::selectedChanged, this,
            &DrivesPage::followSelection);
    // The lists may have been filled and chosen from long before the page came.
    followSelection();
    // Registered last, so the lists call back only into a page whose views and connections are all
    // in place.
    lists.setView(this);
}

// twips * average character width / 60. An exact 15 twips per pixel at 5 pixels per character
// would divide by 75, so dividing by 60 gives 25% more room. For example, 1500 twips at width 5
// gives 125 px, not 100. Multiplying first keeps integer division from losing precision.
int DrivesPage::px(int twips) const
{
    return twips * fontMetrics().averageCharWidth() / (15 * 4);
}

// Moves each view's current row to the row the lists have selected. Both drive views follow the
// same row, so switching the view style keeps the selection.
void DrivesPage::followSelection()
{
    const auto follow = [](QAbstractItemView* view, int row) {
        const QModelIndex index = view->model()->index(row, 0);
        // Without this early return, setting the current index would report the row back through
        // currentRowChanged, the lists would announce it again, and this would repeat.
        if (view->currentIndex().row() == row)
            return;
        // An invalid index, such as for row -1 or a row past the end, clears the view's selection
        // instead.
        if (index.isValid())
            view->setCurrentIndex(index);
        else
            view->selectionModel()->clear();
    };
    follow(m_iconView, m_lists->lvDrives.selected());
    follow(m_detailsView, m_lists->lvDrives.selected());
    follow(m_lvSelDrives, m_lists->lvSelDrives.selected());
}

void DrivesPage::showComputers()
{
    const ComputerList& computers = m_lists->computers();
    // Blocked so that refilling neither writes the box's passing text back into ComputerList nor
    // reports a pick.
    const QSignalBlocker blocker(m_cmbHostName);
    m_cmbHostName->clear();
    m_cmbHostName->addItems(computers.entries);
    // The stored text goes in after the index, because setting the index replaces the edit text
    // with that entry's text. The stored text may differ from the selected entry.
    m_cmbHostName->setCurrentIndex(computers.selected);
    m_cmbHostName->setEditText(computers.text);
}

void DrivesPage::cmbHostName_Click(int index)
{
    // Only acts once attached.
    if (!m_lists)
        return;
    ComputerList& computers = m_lists->computers();
    computers.text = m_cmbHostName->itemText(index);
    computers.selected = index;
    m_lists->selection().chooseComputer();
}

void DrivesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The box is refilled from ComputerList on every showing, so it reflects changes made while
    // the page was hidden.
    if (m_lists)
        showComputers();
}

void DrivesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lists fit their columns again to the new width.
    if (m_lists)
        m_lists->ResizeColumns();
}

bool DrivesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_lists)
        return false;
    // The lists decide from the button whether to show a menu. The filter always returns false, so
    // the views still handle the click themselves, including moving the selection.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (watched == m_iconView->viewport() || watched == m_detailsView->viewport())
            m_lists->offerDrivesMenu(button);
        else if (watched == m_lvSelDrives->viewport())
            m_lists->offerWatchedDrivesMenu(button);
    } else if (event->type() == QEvent::KeyRelease && watched == m_lvSelDrives) {
        // A held key repeats as releases marked auto-repeat; one press removes one drive.
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases marked as auto-repeat, and only the first release
        // counts.
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat())
            m_lists->removeSelectedWatchedDrive();
    }
    return false;
}

void DrivesPage::setBusy(bool busy)
{
    // The override cursor is a stack. This guard pairs each set with exactly one restore, so two
    // calls of setBusy(true) push only one wait cursor.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int DrivesPage::listWidth(List list) const
{
    // This is the stack's width, whichever of the icon or details views it is showing.
    return list == List::Available ? m_lvDrives->width() : m_lvSelDrives->width();
}

int DrivesPage::scrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void DrivesPage::setColumnWidth(List list, int column, int width)
{
    QTreeView* view = list == List::Available ? m_detailsView : m_lvSelDrives;
    // Never narrower than the heading and the widest cell: a cut-off size or label would
    // tell the user nothing.
    const int content = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                                 view->header()->sectionSizeHint(column));
    view->setColumnWidth(column, std::max(width, content));
}

int DrivesPage::columnWidth(List list, int column) const
{
    return (list == List::Available ? m_detailsView : m_lvSelDrives)->columnWidth(column);
}

int DrivesPage::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

void DrivesPage::showViewStyle(int style, bool pressButton)
{
    // 3 shows the details tree. 0 shows 32 px icons in a grid. Any other value shows 16 px icons
    // in list mode.
    if (style == 3) {
        m_lvDrives->setCurrentWidget(m_detailsView);
    } else {
        const bool icons = style == 0;
        m_iconView->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
        m_iconView->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
        m_iconView->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
        m_iconView->setWrapping(true);
        // At an average character width of 5, the grid cell is 125 by 87 pixels. An empty size
        // removes the grid in list mode.
        m_iconView->setGridSize(icons ? QSize(px(1500), px(1050)) : QSize());
        m_lvDrives->setCurrentWidget(m_iconView);
    }
    if (!pressButton)
        return;
    // Maps a style to its button's index in the order the actions were added. Style 1 and unknown
    // values press none.
    const int button = style == 0 ? 0 : style == 2 ? 1 : style == 3 ? 2 : -1;
    if (button >= 0) {
        m_viewButtons->actions().at(button)->setChecked(true);
        return;
    }
    // Another value presses none; a click still presses exactly one.
    m_viewButtons->setExclusive(false);
    for (QAction* action : m_viewButtons->actions())
        action->setChecked(false);
    m_viewButtons->setExclusive(true);
}

void DrivesPage::popUpDrivesMenu(const QString& monitorCaption, bool monitorChecked)
{
    // The caption and check mark are set before exec, which blocks at the cursor until the menu
    // closes.
    m_mnuCtxDrivesMonitor->setText(monitorCaption);
    m_mnuCtxDrivesMonitor->setChecked(monitorChecked);
    m_mnuCtxDrives->exec(QCursor::pos());
}

void DrivesPage::popUpSelDrivesMenu(bool loggingChecked)
{
    m_mnuCtxSelDrivesLog->setChecked(loggingChecked);
    m_mnuCtxSelDrives->exec(QCursor::pos());
}
