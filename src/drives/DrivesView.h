// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the Drives tab offers to the list logic: geometry, the busy pointer, the view style
// and the pop-up menus. The tab's widgets implement it; tests use a recorder.
class DrivesView {
public:
    enum class List { Available, Watched };

    virtual ~DrivesView() = default;

    virtual void setBusy(bool busy) = 0;
    // Pixels.
    virtual int listWidth(List list) const = 0;
    virtual int scrollBarWidth() const = 0;
    virtual void setColumnWidth(List list, int column, int width) = 0;
    virtual int columnWidth(List list, int column) const = 0;
    // The width of a text in the dialog's font.
    virtual int textWidth(const QString& text) const = 0;
    // 0 large icons, 2 list, 3 details; the toolbar shows the matching button pressed only
    // when pressButton is set.
    virtual void showViewStyle(int style, bool pressButton) = 0;
    // mnuCtxDrives with "Monitor" under the given caption and check mark.
    virtual void popUpDrivesMenu(const QString& monitorCaption, bool monitorChecked) = 0;
    // mnuCtxSelDrives with "Stop Monitoring" and "Toggle Logging" (check mark as given).
    virtual void popUpSelDrivesMenu(bool loggingChecked) = 0;
    // The Computer box shows the history and text of the computer list again.
    virtual void showComputers() = 0;
};
