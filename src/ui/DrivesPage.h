// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/DrivesView.h"

#include <QPointer>
#include <QWidget>

class DriveLists;
class HistoryComboBox;
class QAction;
class QActionGroup;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QTreeView;

// The Drives tab (picDrives): the Computer box, the view-style toolbar, the available
// drives (lvDrives) and the watched drives (lvSelDrives). It only shows the lists of a
// DriveLists and hands the user's clicks and keys to it.
class DrivesPage final : public QWidget, public DrivesView {
    Q_OBJECT
public:
    explicit DrivesPage(QWidget* parent = nullptr);
    ~DrivesPage() override;

    void attach(DriveLists& lists);

    void setBusy(bool busy) override;
    int listWidth(List list) const override;
    int scrollBarWidth() const override;
    void setColumnWidth(List list, int column, int width) override;
    int columnWidth(List list, int column) const override;
    int textWidth(const QString& text) const override;
    void showViewStyle(int style, bool pressButton) override;
    void popUpDrivesMenu(const QString& monitorCaption, bool monitorChecked) override;
    void popUpSelDrivesMenu(bool loggingChecked) override;
    void showComputers() override;

Q_SIGNALS:
    void cmdHistory_Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A length of the classic layout, in twips, for the font in use. The layout was made
    // for a font whose characters average 5 pixels; a little more room keeps our longer
    // labels (mount points among them) whole.
    int px(int twips) const;
    void followSelection();
    void cmbHostName_Click(int index);

    // The main form outlives the logic behind it at shutdown.
    QPointer<DriveLists> m_lists;
    HistoryComboBox* m_cmbHostName = nullptr;
    QToolBar* m_tbViewStyle = nullptr;
    QActionGroup* m_viewButtons = nullptr;
    QStackedWidget* m_lvDrives = nullptr;
    QListView* m_iconView = nullptr;
    QTreeView* m_detailsView = nullptr;
    QTreeView* m_lvSelDrives = nullptr;
    QPushButton* m_cmdHistory = nullptr;
    QMenu* m_mnuCtxDrives = nullptr;
    QAction* m_mnuCtxDrivesMonitor = nullptr;
    QMenu* m_mnuCtxSelDrives = nullptr;
    QAction* m_mnuCtxSelDrivesStop = nullptr;
    QAction* m_mnuCtxSelDrivesLog = nullptr;
    bool m_busy = false;
};
