// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/StatvfsDriveProbe.h"

#include "platform/DeviceChanges.h"
#include "platform/LocalVolumes.h"

#include <sys/statvfs.h>

namespace {
// Upper-cases the letter and counts from A, so 'c' gives slot 2; anything outside A to Z gives -1,
// which every caller skips.
int slotOf(QChar letter)
{
    const char16_t c = letter.toUpper().unicode();
    return c >= u'A' && c <= u'Z' ? int(c - u'A') : -1;
}

// A volume with no size at all is not a usable drive.
bool probe(const QByteArray& path, unsigned long& fsid)
{
    struct statvfs st {};
    // An empty path, the mark of a slot no volume filled, answers false without a statvfs; fsid is
    // written only on success.
    if (path.isEmpty() || ::statvfs(path.constData(), &st) != 0 || st.f_blocks == 0)
        return false;
    fsid = st.f_fsid;
    return true;
}
} // namespace

StatvfsDriveProbe::StatvfsDriveProbe(LocalVolumes& volumes, DeviceChanges& changes)
    : m_volumes(volumes)
    , m_changes(QObject::connect(&changes, &DeviceChanges::changed, [this] {
        for (Mount& mount : m_mounts)
            mount.stale = true;
    }))
{
}

StatvfsDriveProbe::~StatvfsDriveProbe()
{
    // The lambda captures this, so the connection must end before the object does.
    QObject::disconnect(m_changes);
}

void StatvfsDriveProbe::rescan()
{
    // Resets all 26 slots, so a letter that lost its volume ends with an empty path and answers
    // false.
    m_mounts = {};
    for (const LocalVolume& volume : m_volumes.volumes()) {
        const int slot = slotOf(volume.letter);
        if (slot < 0)
            continue;
        Mount& mount = m_mounts[size_t(slot)];
        mount.path = volume.mountPoint.toLocal8Bit();
        if (!probe(mount.path, mount.fsid)) {
            // Back to the defaults, stale included: a later available() probes the empty path and
            // answers false.
            mount = {};
            continue;
        }
        // A fresh probe: its fsid is the baseline that later checks compare against.
        mount.stale = false;
        mount.available = true;
    }
}

bool StatvfsDriveProbe::available(QChar letter)
{
    const int slot = slotOf(letter);
    if (slot < 0)
        return false;
    Mount& mount = m_mounts[size_t(slot)];
    if (mount.stale) {
        unsigned long fsid = 0;
        // A statvfs that succeeds on another filesystem, such as the directory left after an
        // unmount, reports a different fsid and counts as unavailable.
        mount.available = probe(mount.path, fsid) && fsid == mount.fsid;
        mount.stale = false;
    }
    return mount.available;
}
