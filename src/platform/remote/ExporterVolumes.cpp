// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExporterVolumes.h"

#include "platform/remote/ExporterHub.h"

namespace {
// Copies a lettered drive into the form RemoteVolumes callers take: its letter, then the volume's
// label, file system, total and available bytes, and the drive's location.
RemoteVolume remoteVolume(const LetteredVolume& d)
{
    return {d.letter,
            d.volume.label,
            d.volume.fileSystem,
            d.volume.totalBytes,
            d.volume.availableBytes,
            d.location};
}
} // namespace

ExporterVolumes::ExporterVolumes(std::shared_ptr<ExporterHub> hub)
    : m_hub(std::move(hub))
{
    // Each answer or failure the hub signals is passed on as this object's own signal, so
    // listeners of RemoteVolumes hear of it without knowing the hub.
    connect(m_hub.get(), &ExporterHub::answered, this, &ExporterVolumes::answered);
    connect(m_hub.get(), &ExporterHub::failed, this, &ExporterVolumes::failed);
}

// Lists the drives the hub holds for the computer right after asking it to poll, in the hub's
// order.
QList<RemoteVolume> ExporterVolumes::volumes(const QString& computer)
{
    m_hub->poll(computer);
    QList<RemoteVolume> result;
    for (const LetteredVolume& d : m_hub->drives(computer))
        result.append(remoteVolume(d));
    return result;
}

RemoteVolumes::Reach ExporterVolumes::reach(const QString& computer)
{
    return m_hub->report(computer).state;
}

// Polls like volumes(), then answers true as soon as a held drive carries the letter; false when
// the hub holds none for the computer.
bool ExporterVolumes::available(const QString& computer, QChar letter)
{
    m_hub->poll(computer);
    for (const LetteredVolume& d : m_hub->drives(computer)) {
        if (d.letter == letter)
            return true;
    }
    return false;
}

void ExporterVolumes::lookUp(const QString& computer)
{
    // A request in flight is not doubled: its answer is on the way.
    m_hub->lookUp(computer);
}

// Empty when the hub remembers no drive under that letter for the computer.
std::optional<RemoteVolume> ExporterVolumes::remembered(const QString& computer, QChar letter)
{
    const auto d = m_hub->remembered(computer, letter);
    if (!d)
        return std::nullopt;
    return remoteVolume(*d);
}
