#pragma once

class AppContext;
class QImage;
class TrayControls;
struct DriveRecord;

// Which tray element shows what: element i the LED icon of drive i (element 1 the merged icon
// in merged mode), element 0 and the last one the blank margins, the application's own icon
// when nothing else would be there.
class TrayElements {
public:
    TrayElements(AppContext& ctx, TrayControls& tray);

    // With margins on, element 0 and the last element are blank ends that ignore the mouse.
    bool isMargin(int index) const;

    // Drive i's icon with its tool-tip ("Logical Disk \\PC\C: System"), put into the tray.
    void showDrive(int index, const QImage& picture, const DriveRecord& drive);
    // Element 1 as the merged icon of all drives.
    void showMerged(const QImage& picture);
    void hide(int index);
    // The blank ends, when tray icons and margins are on.
    void showLeadingMargin();
    void showTrailingMargin();

    // The application's icon is in the tray exactly when neither the on-screen display nor
    // the tray icons are on, or no drive is watched: there is always a way back to the dialog.
    void SetCtrlIcon();

private:
    bool marginsOn() const;

    AppContext& m_ctx;
    TrayControls& m_tray;
};
