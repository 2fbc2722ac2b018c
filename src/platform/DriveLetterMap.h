#pragma once

#include <QChar>
#include <QList>
#include <QString>

class SettingsStore;

// Drive letters for the volumes of this computer, given once and kept in the settings store
// (section "DriveLetters", key = letter, value = the volume's identity), the way Windows
// keeps them: a volume seen again gets its letter back and no other volume takes it.
class DriveLetterMap {
public:
    struct Volume {
        QString identity; // "uuid=..." or "device=<source> at <mount point>"
        QString mountPoint;
    };

    // Another computer's letters are kept in a section of their own.
    explicit DriveLetterMap(SettingsStore& store, QString section = Section)
        : m_store(store)
        , m_section(std::move(section))
    {
    }

    // One letter per volume, in the order given; a null QChar when none is left. "/" gets C
    // when it is first seen; the others get the next free letters from D in mount-point
    // order. When all 24 letters belong to known volumes, the lowest letter of a volume that
    // is not present is handed on (A and B are never used).
    QList<QChar> assign(const QList<Volume>& present);

    static const QString Section;

private:
    SettingsStore& m_store;
    QString m_section;
};
