#include "platform/DriveLetterMap.h"

#include "platform/SettingsStore.h"

#include <QHash>

#include <algorithm>

const QString DriveLetterMap::Section = QStringLiteral("DriveLetters");

namespace {
QString key(QChar letter)
{
    return QString(letter);
}
} // namespace

QList<QChar> DriveLetterMap::assign(const QList<Volume>& present)
{
    QHash<QChar, QString> identityOf;
    QHash<QString, QChar> letterOf;
    for (char c = 'C'; c <= 'Z'; ++c) {
        const QString identity = m_store.value(m_section, key(QLatin1Char(c)));
        if (identity.isEmpty())
            continue;
        identityOf.insert(QLatin1Char(c), identity);
        letterOf.insert(identity, QLatin1Char(c));
    }

    QList<QChar> letters(present.size());
    QList<qsizetype> newcomers;
    QHash<QString, bool> isPresent;
    for (qsizetype i = 0; i < present.size(); ++i) {
        isPresent.insert(present[i].identity, true);
        const auto known = letterOf.constFind(present[i].identity);
        if (known != letterOf.constEnd())
            letters[i] = *known;
        else
            newcomers.append(i);
    }
    std::stable_sort(newcomers.begin(), newcomers.end(), [&](qsizetype a, qsizetype b) {
        return present[a].mountPoint < present[b].mountPoint;
    });

    auto take = [&](qsizetype i, QChar letter) {
        letters[i] = letter;
        identityOf.insert(letter, present[i].identity);
        m_store.setValue(m_section, key(letter), present[i].identity);
    };
    auto nextFree = [&]() -> QChar {
        for (char c = 'D'; c <= 'Z'; ++c) {
            if (!identityOf.contains(QLatin1Char(c)))
                return QLatin1Char(c);
        }
        for (char c = 'D'; c <= 'Z'; ++c) {
            if (!isPresent.contains(identityOf.value(QLatin1Char(c))))
                return QLatin1Char(c);
        }
        return QChar();
    };

    for (qsizetype i : newcomers) {
        if (present[i].mountPoint == QLatin1String("/") && !identityOf.contains(QLatin1Char('C'))) {
            take(i, QLatin1Char('C'));
            continue;
        }
        const QChar letter = nextFree();
        if (letter.isNull())
            continue;
        take(i, letter);
    }
    if (!newcomers.isEmpty())
        m_store.sync();
    return letters;
}
