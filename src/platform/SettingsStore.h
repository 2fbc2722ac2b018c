// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

class QFileSystemWatcher;

// Text values addressed by application, section and key, kept in
// $XDG_CONFIG_HOME/<application>/<application>.ini. Other processes may write the same
// file (the show-dialog request); reload() picks their changes up.
class SettingsStore {
public:
    explicit SettingsStore(const QString& applicationName);
    // Writes what is pending, as sync() does.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    // For tests and tools: a store in an explicit file.
    static std::unique_ptr<SettingsStore> atPath(const QString& iniPath);

    static QString defaultPath(const QString& applicationName);
    // A value from another program's settings in our layout, read fresh from its file and
    // never written back: no lock file, no copy of a file that is no settings file (it holds
    // no values), no folder. The empty text when it is absent.
    static QString readValue(const QString& applicationName, const QString& section,
                             const QString& key);
    QString path() const { return m_settings->fileName(); }

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& absent = {}) const;
    // A value set to the text it already holds, or a key removed that is not there, is no
    // change: it leaves nothing pending.
    void setValue(const QString& section, const QString& key, const QString& text);
    void remove(const QString& section, const QString& key);
    void removeSection(const QString& section);
    // Something was changed since the last sync() that wrote the file.
    bool hasPendingChanges() const { return m_pending; }

    // Writes pending changes (through a temporary file and a rename) and reads what other
    // processes wrote since. False when the file could not be written. A file that is no
    // settings file of ours (not UTF-8 text, or text the INI reader refuses) is first kept
    // beside it as "<file>.unreadable", so that writing over it loses nothing.
    bool sync();
    bool reload() { return sync(); }
    // reload() only when the file changed since the last look, as the file system announced
    // it: no system call when nothing changed, so it is cheap enough for every monitor tick.
    // The announcement arrives through the event loop. True when the file was read again.
    // Pending changes of this process wait for the next sync().
    bool reloadIfChanged();
    // Called from the event loop whenever the file system announces a change of the file,
    // also while nothing asks reloadIfChanged() (no tick runs). The folder is made if missing.
    void setChangeHandler(std::function<void()> handler);

private:
    struct PathTag {};
    SettingsStore(const QString& iniPath, PathTag);
    static QString keyOf(const QString& section, const QString& key);
    // Whether the file is UTF-8 text without NUL characters, as every file this store writes;
    // true when it is absent or cannot be read.
    static bool holdsText(const QString& path);
    void keepIfUnreadable();

    bool watch();
    void noteChange();

    std::unique_ptr<QSettings> m_settings;
    bool m_pending = false;
    bool m_unreadable = false;
    // The file and its folder: a save replaces the file by renaming a new one over it, which
    // only the folder sees; the file's own watch then starts again on the new file.
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    bool m_changed = false;
    std::function<void()> m_changeHandler;
};
