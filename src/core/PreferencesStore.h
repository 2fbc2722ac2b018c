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
    // Writes every key, the start-with-session entry, "Drives" and "Computers", then flushes
    // the store once.
    void SavePreferences();
    // "Reset to Default Settings": the defaults go back into memory only; the next save
    // stores them.
    void resetToDefaults();

private:
    template <typename T> void load(int step, const QString& key, T& field, const T& absent);
    template <typename T> void save(const QString& key, const T& value);
    void Check4Tapstrike();
    void writeSessionAutostart();

    AppContext& m_ctx;
    bool m_writeFailureShown = false;
};
