// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class SettingsStore;

// Drive letters for the volumes of this computer, given once and kept in the settings store
// (section "DriveLetters", key = letter, value = the volume's identity), the way Windows
// keeps them: a volume seen again gets its letter back and no other volume takes it.
// Letters are given in memory; save() hands the new ones to the store, so that its owner
// decides when the file is written.
class DriveLetterMap {
public:
    struct Volume {
        QString identity; // "uuid=..." or "device=<source> at <mount point>"
        QString mountPoint;
    };

    // Another computer's letters are kept in a section of their own. Reads the letters the
    // store holds.
    explicit DriveLetterMap(SettingsStore& store, QString section = Section);

    // One letter per volume, in the order given; a null QChar when none is left. "/" gets C
    // when it is first seen; the others get the next free letters from D in mount-point
    // order. When all 24 letters belong to known volumes, the lowest letter of a volume that
    // is not present is handed on (A and B are never used).
    QList<QChar> assign(const QList<Volume>& present);

    bool hasUnsaved() const { return !m_unsaved.isEmpty(); }
    // Puts the letters given since the last save into the store; false when there were none.
    bool save();

    static const QString Section;

private:
    SettingsStore& m_store;
    QString m_section;
    QHash<QChar, QString> m_identityOf;
    QHash<QString, QChar> m_letterOf;
    QSet<QChar> m_unsaved;
};
