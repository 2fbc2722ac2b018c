#pragma once

#include <QObject>

class AppContext;

// The click handling of the option boxes that the tray menu toggles as well: the Options page
// calls the _Click handlers with a box's new state, the tray menu the toggles. A handler
// changes the preference and announces it; whoever owns the effect (the table rebuild, the
// on-screen display, the Scroll Lock check) listens.
class OptionToggles : public QObject {
    Q_OBJECT
public:
    explicit OptionToggles(AppContext& ctx);

    // Ticked becomes unticked, anything else ticked, and the box's click handling runs.
    void toggleOSD();
    void toggleOSDSticky();
    void toggleTrayIcons();
    void toggleFlashScrollLock();

    void setOSD(bool ticked);
    void setOSDSticky(bool ticked);
    void setTrayIcons(bool ticked);
    void setFlashScrollLock(bool ticked);

Q_SIGNALS:
    void osdChanged();
    void osdStickyChanged();
    // The tray elements must be rebuilt.
    void trayIconsChanged();
    void flashScrollLockChanged();

private:
    AppContext& m_ctx;
};
