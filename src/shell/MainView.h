#pragma once

#include <QImage>
#include <QString>

// What the main dialog offers to the logic behind it. The form implements it; tests use
// a recorder.
class MainView {
public:
    struct TrayMenu {
        // Empty: the menu has no "Open" item and no separator under it.
        QString openDriveCaption;
        bool openDriveIsDefault = false;
    };

    virtual ~MainView() = default;

    virtual void setCaption(const QString& caption) = 0;
    // Sizes the dialog to its pages and centres it on the screen.
    virtual void placeOnScreen() = 0;
    virtual QImage applicationIcon() const = 0;
    // False when another modal dialog keeps the focus.
    virtual bool showAndFocus() = 0;
    virtual void hideDialog() = 0;
    virtual bool isDialogVisible() const = 0;
    // Shows the tray menu at the pointer and returns once it has closed.
    virtual void popUpTrayMenu(const TrayMenu& menu) = 0;
};
