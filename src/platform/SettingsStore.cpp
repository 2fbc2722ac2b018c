#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include <sys/stat.h>

#include <utility>

SettingsStore::SettingsStore(const QString& applicationName)
    : SettingsStore(defaultPath(applicationName), PathTag{})
{
}

SettingsStore::SettingsStore(const QString& iniPath, PathTag)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    m_settings->setAtomicSyncRequired(true);
    m_localPath = QFile::encodeName(m_settings->fileName());
    m_unreadable = m_settings->status() == QSettings::FormatError || !holdsText();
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

QString SettingsStore::value(const QString& section, const QString& key,
                             const QString& absent) const
{
    const QVariant v = m_settings->value(keyOf(section, key));
    if (!v.isValid())
        return absent;
    // A hand-edited value with unquoted commas comes back as a list; keep it as the text it was.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SettingsStore::setValue(const QString& section, const QString& key, const QString& text)
{
    m_settings->setValue(keyOf(section, key), text);
}

void SettingsStore::remove(const QString& section, const QString& key)
{
    m_settings->remove(keyOf(section, key));
}

void SettingsStore::removeSection(const QString& section)
{
    m_settings->remove(section);
}

bool SettingsStore::sync()
{
    keepIfUnreadable();
    m_settings->sync();
    // A format error is about what was read: what this process holds was written all the same.
    return m_settings->status() != QSettings::AccessError;
}

bool SettingsStore::holdsText() const
{
    QFile file(path());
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
    struct stat st {};
    FileStamp now;
    if (::stat(m_localPath.constData(), &st) == 0)
        now = {qint64(st.st_ino), qint64(st.st_size),
               qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    if (now == m_seen)
        return false;
    m_seen = now;
    // Another process may have put anything there.
    m_unreadable = m_unreadable || !holdsText();
    reload();
    return true;
}
