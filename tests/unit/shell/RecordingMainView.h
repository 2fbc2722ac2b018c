/*
 * Stands in for the main dialog and does nothing but store what it was asked, in public fields a
 * test reads: the caption, the number of placements, whether it is visible, and every tray menu
 * popped up. Its icon is a fixed 16 by 16 blue image, so a test can check that tray icons use it.
 */
#pragma once

#include "shell/MainView.h"

#include <QList>

// A main dialog that only records what the logic asked of it.
class RecordingMainView final : public MainView {
public:
    void setCaption(const QString& c) override { caption = c; }
    void placeOnScreen() override { ++placed; }
    QImage applicationIcon() const override
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        return icon;
    }
    bool showAndFocus() override
    {
        visible = true;
        // Showing always succeeds here, so callers never take their failure path.
        return true;
    }
    void hideDialog() override { visible = false; }
    bool isDialogVisible() const override { return visible; }
    void popUpTrayMenu(const TrayMenu& menu) override { menus.append(menu); }

    QString caption;
    // Counts calls to placeOnScreen, so a test can tell a single placement from a repeated one.
    int placed = 0;
    bool visible = false;
    QList<TrayMenu> menus;
};
