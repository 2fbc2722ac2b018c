// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPreferences.h"

#include <QString>

struct AppContext;

// Reads and writes the one preferences record, the version marker, the computer history,
// the watched drives and the start-with-session entry through the settings store.
class PreferencesStore {
public:
    explicit PreferencesStore(AppContext& ctx);

    // The value each key takes when the store does not hold it.
    static AppPreferences absentValues();

    void LoadPreferences();
    // Writes every key, "Drives" and "Computers", then flushes the store once. Start with
    // session is the autostart entry's state: a change made here is written to the entry, a
    // change the desktop made to the entry is taken over.
    void SavePreferences();
    // What SavePreferences() does for what changed in memory since; the file and the entry are
    // not touched when nothing did. Cheap enough to be asked often.
    void saveChanges();
    // Takes over what the desktop made of the autostart entry since it was last seen, unless
    // the option was changed here since. True when AutoStart changed.
    bool followSessionAutostart();
    // "Reset to Default Settings": the defaults go back into memory only; the next save
    // stores them.
    void resetToDefaults();

private:
    template <typename T> void load(int step, const QString& key, T& field, const T& absent);
    template <typename T> void save(const QString& key, const T& value);
    void Check4Tapstrike();
    void putIntoStore();
    void writeStore();
    bool loadSessionAutostart(bool absent);
    void writeSessionAutostart();

    AppContext& m_ctx;
    bool m_writeFailureShown = false;
    // The autostart entry is on, as last seen or made by this program.
    bool m_entryOn = false;
};
