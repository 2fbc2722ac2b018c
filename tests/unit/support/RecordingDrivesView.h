// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drives/DrivesView.h"

#include <QList>
#include <QMap>
#include <QPair>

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
    int columnWidth(List list, int column) const override
    {
        return (list == List::Available ? available : watched).value(column);
    }
    // Eight pixels a character.
    int textWidth(const QString& text) const override { return 8 * int(text.size()); }
    void showViewStyle(int style, bool press) override { styles.append({style, press}); }
    void popUpDrivesMenu(const QString& caption, bool checked) override
    {
        drivesMenus.append({caption, checked});
    }
    void popUpSelDrivesMenu(bool checked) override { selDrivesMenus.append(checked); }
    void showComputers() override { ++computersShown; }
    // What the view was shown as it was set: a test then reads what came after.
    void forget()
    {
        busy.clear();
        available.clear();
        watched.clear();
        styles.clear();
        computersShown = 0;
    }

    QList<bool> busy;
    QMap<int, int> available;
    QMap<int, int> watched;
    QList<QPair<int, bool>> styles;
    QList<QPair<QString, bool>> drivesMenus;
    QList<bool> selDrivesMenus;
    int computersShown = 0;
};
