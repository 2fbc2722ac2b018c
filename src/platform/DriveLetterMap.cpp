// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveLetterMap.h"

#include "platform/SettingsStore.h"

#include <algorithm>

const QString DriveLetterMap::Section = QStringLiteral("DriveLetters");

namespace {
QString key(QChar letter)
{
    return QString(letter);
}
} // namespace

DriveLetterMap::DriveLetterMap(SettingsStore& store, QString section)
    : m_store(store)
    , m_section(std::move(section))
{
    // Only C to Z are read, and empty values leave a letter free. Should two letters hold one
    // identity, the later letter wins in m_letterOf.
    for (char c = 'C'; c <= 'Z'; ++c) {
        const QString identity = m_store.value(m_section, key(QLatin1Char(c)));
        if (identity.isEmpty())
            continue;
        m_identityOf.insert(QLatin1Char(c), identity);
        m_letterOf.insert(identity, QLatin1Char(c));
    }
}

QList<QChar> DriveLetterMap::assign(const QList<Volume>& present)
{
    // Every slot starts as a null QChar, which a volume that gets no letter keeps.
    QList<QChar> letters(present.size());
    QList<qsizetype> newcomers;
    QSet<QString> isPresent;
    for (qsizetype i = 0; i < present.size(); ++i) {
        isPresent.insert(present[i].identity);
        const auto known = m_letterOf.constFind(present[i].identity);
        if (known != m_letterOf.constEnd())
            letters[i] = *known;
        else
            newcomers.append(i);
    }
    // Newcomers are lettered in mount-point order; equal mount points keep the given order.
    std::stable_sort(newcomers.begin(), newcomers.end(), [&](qsizetype a, qsizetype b) {
        return present[a].mountPoint < present[b].mountPoint;
    });

    // The old holder loses its reverse entry, so it gets a new letter when seen again, and the
    // letter is marked for save().
    auto take = [&](qsizetype i, QChar letter) {
        letters[i] = letter;
        // The volume that had the letter before gives it up.
        m_letterOf.remove(m_identityOf.value(letter));
        m_identityOf.insert(letter, present[i].identity);
        m_letterOf.insert(present[i].identity, letter);
        m_unsaved.insert(letter);
    };
    // A letter never held comes first. Only when D to Z are all held does the letter of an absent
    // volume go, lowest first. Volumes lettered earlier in this call are present, so their letters
    // are never taken again.
    auto nextFree = [&]() -> QChar {
        for (char c = 'D'; c <= 'Z'; ++c) {
            if (!m_identityOf.contains(QLatin1Char(c)))
                return QLatin1Char(c);
        }
        for (char c = 'D'; c <= 'Z'; ++c) {
            if (!isPresent.contains(m_identityOf.value(QLatin1Char(c))))
                return QLatin1Char(c);
        }
        return QChar();
    };

    for (qsizetype i : newcomers) {
        // "/" gets C only while no volume holds C; otherwise it takes the next free letter like
        // any other.
        if (present[i].mountPoint == QLatin1String("/") &&
            !m_identityOf.contains(QLatin1Char('C'))) {
            take(i, QLatin1Char('C'));
            continue;
        }
        const QChar letter = nextFree();
        if (letter.isNull())
            continue;
        take(i, letter);
    }
    return letters;
}

bool DriveLetterMap::save()
{
    // Only letters changed since the last save are written, so an unchanged map leaves the store
    // alone.
    if (m_unsaved.isEmpty())
        return false;
    for (QChar letter : std::as_const(m_unsaved))
        m_store.setValue(m_section, key(letter), m_identityOf.value(letter));
    m_unsaved.clear();
    return true;
}
