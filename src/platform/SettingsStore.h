#pragma once

#include <QSettings>
#include <QString>

#include <memory>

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
    QString path() const { return m_settings->fileName(); }

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& absent = {}) const;
    void setValue(const QString& section, const QString& key, const QString& text);
    void remove(const QString& section, const QString& key);
    void removeSection(const QString& section);

    // Writes pending changes (through a temporary file and a rename) and reads what other
    // processes wrote since. False when the file could not be written. A file that is no
    // settings file of ours (not UTF-8 text, or text the INI reader refuses) is first kept
    // beside it as "<file>.unreadable", so that writing over it loses nothing.
    bool sync();
    bool reload() { return sync(); }
    // reload() only when the file moved on disk since the last look (one stat): cheap enough
    // for every monitor tick. True when the file was read again. Pending changes of this
    // process wait for the next sync().
    bool reloadIfChanged();

private:
    struct PathTag {};
    SettingsStore(const QString& iniPath, PathTag);
    static QString keyOf(const QString& section, const QString& key);
    // Whether the file is UTF-8 text without NUL characters, as every file this store writes.
    bool holdsText() const;
    void keepIfUnreadable();

    std::unique_ptr<QSettings> m_settings;
    QByteArray m_localPath;
    bool m_unreadable = false;
    struct FileStamp {
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    } m_seen;
};
