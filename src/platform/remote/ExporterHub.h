// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/remote/ExporterExchange.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>
#include <unordered_map>

class Clock;
class DriveLetterMap;
class SettingsStore;

// A fixed volume of another computer with the letter it is known by there.
struct LetteredVolume {
    QChar letter;
    ExportedVolume volume;
    QUrl location; // sftp://HOST/mount/point or smb://HOST/C$
};

// The exporters of all other computers the program talks to, one client each, on a network
// thread of their own with one network access manager; the GUI thread reads what their last
// answers said and keeps the letters of their drives, in the settings store per computer
// like this computer's. Nothing here waits: requests go to the network thread, which keeps
// them apart in time.
class ExporterHub final : public QObject {
    Q_OBJECT
public:
    // The store is the program's own, and outlives the hub: the hub writes to it as it ends.
    ExporterHub(const Clock& clock, SettingsStore& letterStore);
    ~ExporterHub() override;

    // Takes in the pages that came for every computer, then asks for this one's next page
    // unless that is asked already; what its last request ended with.
    const ExporterReport& poll(const QString& computer);
    // What the computer's last request ended with, asking nothing.
    const ExporterReport& report(const QString& computer) { return entry(computer).report; }
    // Asks again now unless a request is in flight; its answer is told by answered().
    void lookUp(const QString& computer);
    // The lettered drives of the computer's last good page, in letter order; empty while
    // it does not answer.
    const QList<LetteredVolume>& drives(const QString& computer);
    // Label and file system of a drive when its computer last answered (kept across runs).
    std::optional<LetteredVolume> remembered(const QString& computer, QChar letter);

    // The settings section that keeps a computer's letters.
    static QString letterSection(const QString& computer);

Q_SIGNALS:
    // A computer answered a lookUp(), or began or ceased answering; never from within a poll.
    void answered(const QString& computer);
    // Why a computer stopped answering: once per loss, not on every failed request of it.
    void failed(const QString& computer, const QString& reason);

private:
    // One computer as the GUI thread knows it.
    struct Entry {
        ExporterReport report;
        bool asking = false; // asked, and no answer taken since
        quint64 pagesLettered = 0;
        quint64 layoutsLettered = 0;
        ExporterClient::State stateLettered = ExporterClient::State::NotAsked;
        QList<LetteredVolume> drives;
        QList<qsizetype> driveOnPage; // where each of `drives` stands in the page's volumes
        QStringList presentLettered;  // the Linux volumes `letters` were given for
        QList<QChar> letters;
        std::unique_ptr<DriveLetterMap> letterMap; // a Linux computer's, from its first page
        QHash<QString, QString> unsavedVolumeKeys; // labels and file systems not yet written
        bool lossReported = false;
    };
    Entry& entry(const QString& computer);
    void letter(const QString& computer, Entry& e);
    void resize(Entry& e);
    void ask(const QString& computer, bool tell);
    void collect(bool withNews);
    void take(const QString& computer, ExporterReport report, bool news);
    // Keeps the value for the next write unless the store has it already.
    void keep(const QString& computer, Entry& e, const QString& key, const QString& value);
    // Writes what is kept in memory once the last write is long enough ago.
    qint64 writeWaitMs() const;
    void scheduleWrite();
    void writeWhenDue();
    void writeLetters();

    const Clock& m_clock;
    ExporterExchange m_exchange;
    QThread m_thread;
    ExporterWorker* m_worker; // lives on m_thread, deleted there when it ends
    SettingsStore& m_letterStore;
    QTimer m_writeTimer;
    bool m_unsaved = false;
    std::optional<qint64> m_lastWriteMs;
    // Looked up twice per computer on every tick.
    std::unordered_map<QString, Entry> m_entries;
};
