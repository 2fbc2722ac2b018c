// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterHub.h"

#include "platform/Clock.h"
#include "platform/DriveLetterMap.h"
#include "platform/RemoteTiming.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <utility>

namespace {
QString encodedName(const QString& computer)
{
    // Backslashes and slashes would split the settings section.
    return QString::fromLatin1(QUrl::toPercentEncoding(computer));
}

QString volumeSection(const QString& computer)
{
    return QStringLiteral("RemoteVolumes ") + encodedName(computer);
}

QUrl locationOf(ExporterKind kind, const ComputerAddress& address, const ExportedVolume& volume)
{
    QUrl url;
    url.setHost(address.host);
    if (kind == ExporterKind::Windows) {
        url.setScheme(QStringLiteral("smb"));
        url.setPath(QLatin1Char('/') + volume.mountPoint.left(1) + QLatin1Char('$'));
    } else {
        url.setScheme(QStringLiteral("sftp"));
        url.setPath(volume.mountPoint, QUrl::DecodedMode);
    }
    return url;
}
// Whether the drive's label and file system are those the store got with the last page.
bool isKept(const QList<LetteredVolume>& lastPage, const LetteredVolume& d)
{
    return std::any_of(lastPage.begin(), lastPage.end(), [&](const LetteredVolume& kept) {
        return kept.letter == d.letter && kept.volume.label == d.volume.label &&
               kept.volume.fileSystem == d.volume.fileSystem;
    });
}
} // namespace

ExporterHub::ExporterHub(const Clock& clock, SettingsStore& letterStore)
    : m_clock(clock)
    , m_worker(new ExporterWorker(clock, m_exchange,
                                  [this] {
                                      // News is told on the GUI thread, where the error log
                                      // is written, outside any sampling cycle.
                                      QMetaObject::invokeMethod(
                                          this, [this] { collect(true); }, Qt::QueuedConnection);
                                  }))
    , m_letterStore(letterStore)
{
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &ExporterHub::writeWhenDue);
    m_thread.setObjectName(QStringLiteral("exporters"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The thread starts with the first question: most users watch no other computer, and
    // a thread costs its stack and, with its first allocation, a malloc arena.
}

ExporterHub::~ExporterHub()
{
    // What the last pages brought is not lost with the program's end.
    writeLetters();
    // The worker aborts the requests in flight on its own thread as it goes; answers it
    // posted before are dropped with this object.
    if (!m_thread.isRunning()) {
        delete m_worker;
        return;
    }
    m_thread.quit();
    m_thread.wait();
}

QString ExporterHub::letterSection(const QString& computer)
{
    return QStringLiteral("DriveLetters ") + encodedName(computer);
}

ExporterHub::Entry& ExporterHub::entry(const QString& computer)
{
    return m_entries[computer];
}

const ExporterReport& ExporterHub::poll(const QString& computer)
{
    collect(false);
    Entry& e = entry(computer);
    // Polls come from every sampling cycle: most of them only read what is there.
    if (!std::exchange(e.asking, true))
        ask(computer, false);
    return e.report;
}

void ExporterHub::lookUp(const QString& computer)
{
    entry(computer).asking = true;
    ask(computer, true);
}

void ExporterHub::ask(const QString& computer, bool tell)
{
    if (!m_thread.isRunning())
        m_thread.start();
    // One wake of the network thread serves every question asked until it takes them.
    if (m_exchange.ask(computer, tell))
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->takeQuestions(); }, Qt::QueuedConnection);
}

void ExporterHub::collect(bool withNews)
{
    // Polls of every computer's sources come on every tick; most find nothing new.
    if (!withNews && !m_exchange.hasRoutineReports())
        return;
    for (ExporterExchange::Report& r : m_exchange.takeReports(withNews))
        take(r.computer, std::move(r.report), r.news);
}

void ExporterHub::take(const QString& computer, ExporterReport report, bool news)
{
    Entry& e = entry(computer);
    // A write put off is looked at again as time passes.
    if (m_unsaved)
        scheduleWrite();
    const bool lost = report.state == ExporterClient::State::NotAnswering;
    e.report = std::move(report);
    e.asking = false;
    if (lost) {
        // One report per loss: a computer that stays away fails on every poll.
        if (!std::exchange(e.lossReported, true))
            Q_EMIT failed(computer, e.report.lastFailure);
    } else {
        // A good page ends the loss: the next failure is a new one.
        e.lossReported = false;
    }
    if (news)
        Q_EMIT answered(computer);
}

const QList<LetteredVolume>& ExporterHub::drives(const QString& computer)
{
    Entry& e = entry(computer);
    const ExporterReport& r = e.report;
    if (r.state != e.stateLettered || r.layouts != e.layoutsLettered)
        letter(computer, e);
    else if (r.pages != e.pagesLettered)
        resize(e);
    return e.drives;
}

void ExporterHub::resize(Entry& e)
{
    // Pages come four times a second, and mostly only the free space moves.
    e.pagesLettered = e.report.pages;
    const QList<ExportedVolume>& volumes = e.report.snapshot.volumes;
    for (qsizetype i = 0; i < e.drives.size(); ++i) {
        const ExportedVolume& v = volumes.at(e.driveOnPage.at(i));
        e.drives[i].volume.totalBytes = v.totalBytes;
        e.drives[i].volume.availableBytes = v.availableBytes;
    }
}

void ExporterHub::letter(const QString& computer, Entry& e)
{
    const ExporterReport& r = e.report;
    e.pagesLettered = r.pages;
    e.layoutsLettered = r.layouts;
    e.stateLettered = r.state;
    if (r.state != ExporterClient::State::Answering) {
        e.drives.clear();
        e.driveOnPage.clear();
        return;
    }
    const ExporterSnapshot& page = r.snapshot;
    const ComputerAddress address = ComputerAddress::parse(computer);
    struct Placed {
        QChar letter;
        qsizetype onPage;
    };
    QList<Placed> placed;
    if (page.kind == ExporterKind::Linux) {
        QStringList present;
        for (const ExportedVolume& v : page.volumes)
            present.append(v.identity + QChar::Null + v.mountPoint);
        // A label or file system that changed keeps the volumes their letters.
        if (present != e.presentLettered) {
            QList<DriveLetterMap::Volume> volumes;
            for (const ExportedVolume& v : page.volumes)
                volumes.append({v.identity, v.mountPoint});
            if (!e.letterMap)
                e.letterMap =
                    std::make_unique<DriveLetterMap>(m_letterStore, letterSection(computer));
            e.letters = e.letterMap->assign(volumes);
            e.presentLettered = present;
            m_unsaved = m_unsaved || e.letterMap->hasUnsaved();
        }
        for (qsizetype i = 0; i < page.volumes.size(); ++i) {
            if (!e.letters[i].isNull())
                placed.append({e.letters[i], i});
        }
    } else {
        for (qsizetype i = 0; i < page.volumes.size(); ++i) {
            const QChar letter = page.volumes[i].identity.at(0);
            // A and B are floppy letters, never a fixed disk's.
            if (letter != QLatin1Char('A') && letter != QLatin1Char('B'))
                placed.append({letter, i});
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.letter < b.letter; });
    QList<LetteredVolume> drives;
    QList<qsizetype> driveOnPage;
    for (const Placed& p : placed) {
        LetteredVolume d{p.letter, page.volumes[p.onPage], {}};
        d.location = locationOf(page.kind, address, d.volume);
        // A Linux volume is named by where it is mounted, as this computer's are.
        if (page.kind == ExporterKind::Linux)
            d.volume.label = d.volume.mountPoint;
        drives.append(d);
        driveOnPage.append(p.onPage);
    }
    for (const LetteredVolume& d : drives) {
        if (isKept(e.drives, d))
            continue;
        keep(computer, e, d.letter + QStringLiteral("Label"), d.volume.label);
        keep(computer, e, d.letter + QStringLiteral("FileSystem"), d.volume.fileSystem);
    }
    e.drives = std::move(drives);
    e.driveOnPage = std::move(driveOnPage);
    if (m_unsaved)
        scheduleWrite();
}

void ExporterHub::keep(const QString& computer, Entry& e, const QString& key, const QString& value)
{
    // Writing a value, even the same one, has the store rewrite its file.
    const auto unsaved = e.unsavedVolumeKeys.constFind(key);
    const bool known = unsaved != e.unsavedVolumeKeys.constEnd()
                           ? *unsaved == value
                           : m_letterStore.value(volumeSection(computer), key) == value;
    if (known)
        return;
    e.unsavedVolumeKeys.insert(key, value);
    m_unsaved = true;
}

qint64 ExporterHub::writeWaitMs() const
{
    return m_lastWriteMs
               ? *m_lastWriteMs + RemoteTiming::LetterWriteIntervalMs - m_clock.monotonicMs()
               : 0;
}

void ExporterHub::scheduleWrite()
{
    const qint64 wait = writeWaitMs();
    if (wait <= 0) {
        // Never within the sampling cycle that found the news: the write syncs to the disk.
        if (!m_writeTimer.isActive() || m_writeTimer.remainingTime() > 0)
            m_writeTimer.start(0);
        return;
    }
    if (!m_writeTimer.isActive())
        m_writeTimer.start(int(wait));
}

void ExporterHub::writeWhenDue()
{
    const qint64 wait = writeWaitMs();
    if (wait > 0) {
        m_writeTimer.start(int(wait));
        return;
    }
    writeLetters();
}

void ExporterHub::writeLetters()
{
    if (!std::exchange(m_unsaved, false))
        return;
    m_writeTimer.stop();
    bool written = false;
    for (auto& [computer, e] : m_entries) {
        if (e.letterMap)
            written |= e.letterMap->save();
        const QString section = volumeSection(computer);
        for (auto it = e.unsavedVolumeKeys.cbegin(); it != e.unsavedVolumeKeys.cend(); ++it)
            m_letterStore.setValue(section, it.key(), it.value());
        written |= !e.unsavedVolumeKeys.isEmpty();
        e.unsavedVolumeKeys.clear();
    }
    if (!written)
        return;
    m_letterStore.sync();
    m_lastWriteMs = m_clock.monotonicMs();
}

std::optional<LetteredVolume> ExporterHub::remembered(const QString& computer, QChar letter)
{
    for (const LetteredVolume& d : drives(computer)) {
        if (d.letter == letter)
            return d;
    }
    const QString section = volumeSection(computer);
    const QString labelKey = letter + QStringLiteral("Label");
    const QString fileSystemKey = letter + QStringLiteral("FileSystem");
    // What a page brought lately may not be written yet.
    const QHash<QString, QString>& unsaved = entry(computer).unsavedVolumeKeys;
    const auto kept = [&](const QString& key) {
        return unsaved.contains(key) ? unsaved.value(key) : m_letterStore.value(section, key);
    };
    if (!unsaved.contains(labelKey) && !m_letterStore.contains(section, labelKey))
        return std::nullopt;
    LetteredVolume d;
    d.letter = letter;
    d.volume.label = kept(labelKey);
    d.volume.fileSystem = kept(fileSystemKey);
    return d;
}
