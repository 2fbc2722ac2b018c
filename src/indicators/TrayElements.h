// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct AppContext;
class TrayControls;

// The rules of the tray elements that the mouse and the hiding of the dialog rely on: which
// elements are the blank margins, and when the application's own icon is needed.
class TrayElements {
public:
    TrayElements(AppContext& ctx, TrayControls& tray);

    // With margins on, element 0 and the last element are blank ends that ignore the mouse.
    bool isMargin(int index) const;

    // The application's icon is in the tray exactly when neither the on-screen display nor
    // the tray icons are on, or no drive is watched: there is always a way back to the dialog.
    void SetCtrlIcon();

private:
    AppContext& m_ctx;
    TrayControls& m_tray;
};
