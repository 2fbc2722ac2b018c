// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DrivesApi.h"

#include "core/DriveTable.h"
#include "drives/DriveNames.h"

using DriveNames::parseRoot;

namespace {
QString labelRule(const QString& label)
{
    // Cut at the first NUL, then trimmed; nothing left gives "(no label)". Only remote labels use
    // this; an empty local label is replaced by the mount point instead.
    const QString cut = DriveNames::CutAtNul(label).trimmed();
    return cut.isEmpty() ? QStringLiteral("(no label)") : cut;
}
} // namespace

DrivesApi::DrivesApi(LocalVolumes& local, RemoteVolumes& remote)
    : m_local(local)
    , m_remote(remote)
{
}

QStringList DrivesApi::LogicalDriveRoots()
{
    // Each call replaces the snapshot, so later lookups by letter match this listing.
    m_snapshot = m_local.volumes();
    m_listed = true;
    QStringList roots;
    for (const LocalVolume& v : m_snapshot)
        roots.append(QString(v.letter) + QStringLiteral(":\\"));
    return roots;
}

std::optional<LocalVolume> DrivesApi::localVolume(QChar letter)
{
    // The first lookup lists once if nothing was listed; after that the snapshot is reused, and a
    // volume mounted since is found only after the next LogicalDriveRoots.
    if (!m_listed)
        LogicalDriveRoots();
    for (const LocalVolume& v : m_snapshot) {
        if (v.letter == letter)
            return v;
    }
    return std::nullopt;
}

std::optional<RemoteVolume> DrivesApi::remoteVolume(const QString& computer, QChar letter)
{
    // The volume's letter is upper-cased before the comparison, while parseRoot already hands over
    // an upper-case letter.
    for (const RemoteVolume& v : m_remote.volumes(computer)) {
        if (v.letter.toUpper() == letter)
            return v;
    }
    return std::nullopt;
}

bool DrivesApi::canListRoot(const QString& root)
{
    const auto r = parseRoot(root);
    // A local root gives false even when the drive exists, and a remembered volume does not count,
    // only the computer's last answer.
    return r.isValid() && !r.isLocal() && remoteVolume(r.computer, r.letter).has_value();
}

VolumeInfo DrivesApi::ReadVolumeInfo(const QString& root)
{
    // The blank result: a label of 14 spaces and a file system of 32.
    VolumeInfo failed{QString(14, QLatin1Char(' ')), QString(32, QLatin1Char(' '))};
    const auto r = parseRoot(root);
    if (!r.isValid())
        return failed;
    if (r.isLocal()) {
        const auto v = localVolume(r.letter);
        if (!v)
            return failed;
        // A volume without a label is named by where it is mounted.
        const QString label = DriveNames::CutAtNul(v->label).trimmed();
        return {label.isEmpty() ? v->mountPoint : label, DriveNames::CutAtNul(v->fileSystem)};
    }
    // Before its computer answers, a saved drive is called what it was called last time.
    auto v = remoteVolume(r.computer, r.letter);
    // Only the label and file system fall back to the remembered volume; space and browsePath find
    // nothing for such a drive.
    if (!v)
        v = m_remote.remembered(r.computer, r.letter);
    if (!v)
        return failed;
    return {labelRule(v->label), DriveNames::CutAtNul(v->fileSystem)};
}

std::optional<VolumeSpace> DrivesApi::space(const QString& root)
{
    const auto r = parseRoot(root);
    if (!r.isValid())
        return std::nullopt;
    if (r.isLocal()) {
        const auto v = localVolume(r.letter);
        // A local drive's space is queried through the local source; a remote drive's comes from
        // the figures already in its volume record.
        return v ? m_local.space(*v) : std::nullopt;
    }
    const auto v = remoteVolume(r.computer, r.letter);
    if (!v)
        return std::nullopt;
    return VolumeSpace{v->totalBytes, v->availableBytes};
}

double DrivesApi::DriveTotalSize(const QString& root)
{
    const auto s = space(root);
    // A failed query and an empty drive both give 0 here; freeSpaceQuery keeps them apart.
    return s ? double(s->totalBytes) : 0.0;
}

double DrivesApi::DriveFreeSpace(const QString& root)
{
    return freeSpaceQuery(root).value_or(0.0);
}

std::optional<double> DrivesApi::freeSpaceQuery(const QString& root)
{
    const auto s = space(root);
    if (!s)
        return std::nullopt;
    return double(s->availableBytes);
}

QString DrivesApi::browsePath(const QString& root)
{
    const auto r = parseRoot(root);
    if (!r.isValid())
        return {};
    if (!r.isLocal()) {
        const auto v = remoteVolume(r.computer, r.letter);
        // The address in its fully percent-encoded form.
        return v ? v->location.toString(QUrl::FullyEncoded) : QString();
    }
    const auto v = localVolume(r.letter);
    return v ? v->mountPoint : QString();
}
