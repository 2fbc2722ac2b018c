// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include <utility>

SettingsStore::SettingsStore(const QString& applicationName)
    : SettingsStore(defaultPath(applicationName), PathTag{})
{
}

SettingsStore::SettingsStore(const QString& iniPath, PathTag)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->setAtomicSyncRequired(true);
    m_unreadable = m_settings->status() == QSettings::FormatError || !holdsText(path());
}

SettingsStore::~SettingsStore()
{
    // QSettings would write pending changes too, but without keeping an unreadable file first.
    sync();
}

std::unique_ptr<SettingsStore> SettingsStore::atPath(const QString& iniPath)
{
    return std::unique_ptr<SettingsStore>(new SettingsStore(iniPath, PathTag{}));
}

QString SettingsStore::defaultPath(const QString& applicationName)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QLatin1Char('/') + applicationName + QLatin1Char('/') + applicationName +
           QStringLiteral(".ini");
}

QString SettingsStore::keyOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return m_settings->contains(keyOf(section, key));
}

namespace {
QString textOf(const QVariant& v, const QString& absent)
{
    if (!v.isValid())
        return absent;
    // A hand-edited value with unquoted commas comes back as a list; keep it as the text it was.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}
} // namespace

QString SettingsStore::value(const QString& section, const QString& key,
                             const QString& absent) const
{
    return textOf(m_settings->value(keyOf(section, key)), absent);
}

QString SettingsStore::readValue(const QString& applicationName, const QString& section,
                                 const QString& key)
{
    const QString path = defaultPath(applicationName);
    if (!holdsText(path))
        return {};
    // Nothing is set on it, so it has nothing to write when it goes.
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    return textOf(settings.value(keyOf(section, key)), {});
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& text)
{
    // The INI writer rewrites the whole file for any key set, even to the same text.
    if (contains(section, key) && value(section, key) == text)
        return;
    m_settings->setValue(keyOf(section, key), text);
    m_pending = true;
}

void SettingsStore::remove(const QString& section, const QString& key)
{
    if (!contains(section, key))
        return;
    m_settings->remove(keyOf(section, key));
    m_pending = true;
}

void SettingsStore::removeSection(const QString& section)
{
    m_settings->beginGroup(section);
    const bool holdsAny = !m_settings->allKeys().isEmpty();
    m_settings->endGroup();
    if (!holdsAny)
        return;
    m_settings->remove(section);
    m_pending = true;
}

bool SettingsStore::sync()
{
    keepIfUnreadable();
    m_settings->sync();
    // A format error is about what was read: what this process holds was written all the same.
    const bool written = m_settings->status() != QSettings::AccessError;
    m_pending = m_pending && !written;
    return written;
}

bool SettingsStore::holdsText(const QString& path)
{
    QFile file(path);
    // Absent, or not ours to read: there is nothing to keep.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    return !utf8.hasError() && !text.contains(QChar::Null);
}

void SettingsStore::keepIfUnreadable()
{
    if (!std::exchange(m_unreadable, false))
        return;
    const QString kept = path() + QStringLiteral(".unreadable");
    QFile::remove(kept);
    QFile::copy(path(), kept);
}

bool SettingsStore::reloadIfChanged()
{
    // Watched from the first question on; until the folder exists there is no file that
    // could have changed.
    if (!m_watcher && !watch())
        return false;
    if (!m_changed)
        return false;
    m_changed = false;
    // Another process may have put anything there.
    m_unreadable = m_unreadable || !holdsText(path());
    reload();
    return true;
}

bool SettingsStore::watch()
{
    const QString folder = QFileInfo(path()).absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    m_watcher->addPath(folder);
    if (QFileInfo::exists(path()))
        m_watcher->addPath(path());
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { noteChange(); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
                     [this] { noteChange(); });
    // Whatever happened before the watch began is unknown: look once.
    m_changed = true;
    return true;
}

void SettingsStore::setChangeHandler(std::function<void()> handler)
{
    m_changeHandler = std::move(handler);
    if (!m_watcher) {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        watch();
    }
}

void SettingsStore::noteChange()
{
    m_changed = true;
    // A file replaced by a rename lost its watch with the old file.
    if (!m_watcher->files().contains(path()) && QFileInfo::exists(path()))
        m_watcher->addPath(path());
    if (m_changeHandler)
        m_changeHandler();
}
