// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/RemoteVolumes.h"

#include <QHash>
#include <QStringList>

// Other computers that a test lays out by hand, by computer name. A computer answers when
// it has an entry in `computers`; lookUp() answers on the next turn of the event loop
// unless `holdAnswers` keeps the answers back until answerNow().
class FakeRemoteVolumes final : public RemoteVolumes {
    Q_OBJECT
public:
    QList<RemoteVolume> volumes(const QString& computer) override
    {
        return computers.value(computer);
    }
    Reach reach(const QString& computer) override
    {
        return computers.contains(computer) ? Reach::Answering : Reach::NotAnswering;
    }
    bool available(const QString& computer, QChar letter) override
    {
        return remembered(computer, letter).has_value();
    }
    void lookUp(const QString& computer) override;
    std::optional<RemoteVolume> remembered(const QString& computer, QChar letter) override
    {
        for (const RemoteVolume& v : computers.value(computer)) {
            if (v.letter == letter)
                return v;
        }
        return std::nullopt;
    }
    // Answers every held lookup.
    void answerNow();

    QHash<QString, QList<RemoteVolume>> computers;
    QStringList lookedUp; // every computer asked, in order
    bool holdAnswers = false;

private:
    QStringList m_held;
};
