// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// A drive of another computer, as its performance source reports it.
struct RemoteVolume {
    QChar letter;
    QString label;
    QString fileSystem;
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
    QUrl location; // where a file browser opens it (sftp://HOST/mount/point, smb://HOST/C$)
};

// The drives of other computers, reached by their computer name ("\\SERVER"). Nothing here
// waits for the network: answers arrive later, through answered().
class RemoteVolumes : public QObject {
    Q_OBJECT
public:
    enum class Reach { NotAsked, Answering, NotAnswering };

    // The drives of the computer's last answer; empty while it does not answer or when it
    // offers none. Asks again in the background when that answer is getting old.
    virtual QList<RemoteVolume> volumes(const QString& computer) = 0;
    virtual Reach reach(const QString& computer) = 0;
    // The computer answers and lists a drive of that letter: cheap enough for every drive on
    // every sampling cycle (no network wait, no allocation); asks again in the background
    // when the answer is getting old.
    virtual bool available(const QString& computer, QChar letter) = 0;
    // Asks the computer now (unless a question is already on its way); answered() follows,
    // never from within this call.
    virtual void lookUp(const QString& computer) = 0;
    // The label and file system the drive had when the computer last answered, in this run
    // or an earlier one: what a saved drive is called before its computer answers.
    virtual std::optional<RemoteVolume> remembered(const QString& computer, QChar letter) = 0;

Q_SIGNALS:
    // The computer answered a lookUp() or gave up answering it, or began or ceased
    // answering; later answers with nothing new reach volumes() and available() silently.
    void answered(const QString& computer);
    // Why a computer stopped answering, for the error log: once per loss.
    void failed(const QString& computer, const QString& reason);
};
