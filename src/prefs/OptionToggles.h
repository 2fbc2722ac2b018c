// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

struct AppContext;

// The click handling of the option boxes that the tray menu toggles as well: the Options page
// calls the _Click handlers with a box's new state, the tray menu the toggles. A handler
// changes the preference and announces it; whoever owns the effect (the table rebuild, the
// on-screen display, the Scroll Lock check) listens.
class OptionToggles : public QObject {
    Q_OBJECT
public:
    explicit OptionToggles(AppContext& ctx);

    // While one lives, the preferences are being copied into the boxes, and the click
    // handling that would feed them back is left out.
    class [[nodiscard]] ApplyingPreferences {
    public:
        explicit ApplyingPreferences(OptionToggles& toggles)
            : m_toggles(toggles)
        {
            ++m_toggles.m_applying;
        }
        ~ApplyingPreferences() { --m_toggles.m_applying; }
        ApplyingPreferences(const ApplyingPreferences&) = delete;
        ApplyingPreferences& operator=(const ApplyingPreferences&) = delete;

    private:
        OptionToggles& m_toggles;
    };
    bool applyingPreferences() const { return m_applying > 0; }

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
    int m_applying = 0;
};
