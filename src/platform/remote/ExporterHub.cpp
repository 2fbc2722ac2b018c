#include "platform/remote/ExporterHub.h"

#include "platform/DriveLetterMap.h"
#include "platform/SettingsStore.h"

#include <QNetworkProxy>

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
} // namespace

ExporterHub::ExporterHub(const Clock& clock, std::unique_ptr<SettingsStore> letterStore)
    : m_clock(clock)
    , m_letterStore(std::move(letterStore))
{
    // Exporters sit on the computers' own network: no proxy stands between.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setAutoDeleteReplies(false);
}

ExporterHub::~ExporterHub()
{
    // The clients abort their requests while the manager still exists.
    m_entries.clear();
}

QString ExporterHub::letterSection(const QString& computer)
{
    return QStringLiteral("DriveLetters ") + encodedName(computer);
}

ExporterHub::Entry& ExporterHub::entry(const QString& computer)
{
    auto it = m_entries.find(computer);
    if (it != m_entries.end())
        return it->second;
    Entry& e = m_entries[computer];
    e.client = std::make_unique<ExporterClient>(computer, m_network, m_clock);
    connect(e.client.get(), &ExporterClient::answered, this, [this, computer] {
        Entry& answering = m_entries.at(computer);
        // A good page ends the loss: the next failure is a new one.
        if (answering.client->state() == ExporterClient::State::Answering)
            answering.lossReported = false;
        Q_EMIT answered(computer);
    });
    connect(e.client.get(), &ExporterClient::failed, this, [this, computer](const QString& reason) {
        // One report per loss: a computer that stays away fails on every poll.
        if (std::exchange(m_entries.at(computer).lossReported, true))
            return;
        Q_EMIT failed(computer, reason);
    });
    return e;
}

ExporterClient& ExporterHub::client(const QString& computer)
{
    return *entry(computer).client;
}

const QList<LetteredVolume>& ExporterHub::drives(const QString& computer)
{
    Entry& e = entry(computer);
    const ExporterClient& c = *e.client;
    if (c.pages() != e.pagesLettered || c.state() != e.stateLettered)
        letter(computer, e);
    return e.drives;
}

void ExporterHub::letter(const QString& computer, Entry& e)
{
    const ExporterClient& c = *e.client;
    e.pagesLettered = c.pages();
    e.stateLettered = c.state();
    if (c.state() != ExporterClient::State::Answering) {
        e.drives.clear();
        return;
    }
    const ExporterSnapshot& page = c.snapshot();
    const ComputerAddress address = ComputerAddress::parse(computer);
    QList<LetteredVolume> drives;
    if (page.kind == ExporterKind::Linux) {
        QList<DriveLetterMap::Volume> present;
        for (const ExportedVolume& v : page.volumes)
            present.append({v.identity, v.mountPoint});
        const QList<QChar> letters =
            DriveLetterMap(*m_letterStore, letterSection(computer)).assign(present);
        for (qsizetype i = 0; i < page.volumes.size(); ++i) {
            if (!letters[i].isNull())
                drives.append({letters[i], page.volumes[i], {}});
        }
    } else {
        for (const ExportedVolume& v : page.volumes) {
            const QChar letter = v.identity.at(0);
            // A and B are floppy letters, never a fixed disk's.
            if (letter != QLatin1Char('A') && letter != QLatin1Char('B'))
                drives.append({letter, v, {}});
        }
    }
    std::stable_sort(
        drives.begin(), drives.end(),
        [](const LetteredVolume& a, const LetteredVolume& b) { return a.letter < b.letter; });
    bool changed = false;
    const QString section = volumeSection(computer);
    for (LetteredVolume& d : drives) {
        d.location = locationOf(page.kind, address, d.volume);
        // A Linux volume is named by where it is mounted, as this computer's are.
        if (page.kind == ExporterKind::Linux)
            d.volume.label = d.volume.mountPoint;
        const QString& label = d.volume.label;
        changed |= m_letterStore->value(section, d.letter + QStringLiteral("Label")) != label;
        changed |= m_letterStore->value(section, d.letter + QStringLiteral("FileSystem")) !=
                   d.volume.fileSystem;
        m_letterStore->setValue(section, d.letter + QStringLiteral("Label"), label);
        m_letterStore->setValue(section, d.letter + QStringLiteral("FileSystem"),
                                d.volume.fileSystem);
    }
    if (changed)
        m_letterStore->sync();
    e.drives = std::move(drives);
}

std::optional<LetteredVolume> ExporterHub::remembered(const QString& computer, QChar letter)
{
    for (const LetteredVolume& d : drives(computer)) {
        if (d.letter == letter)
            return d;
    }
    const QString section = volumeSection(computer);
    const QString labelKey = letter + QStringLiteral("Label");
    if (!m_letterStore->contains(section, labelKey))
        return std::nullopt;
    LetteredVolume d;
    d.letter = letter;
    d.volume.label = m_letterStore->value(section, labelKey);
    d.volume.fileSystem = m_letterStore->value(section, letter + QStringLiteral("FileSystem"));
    return d;
}
