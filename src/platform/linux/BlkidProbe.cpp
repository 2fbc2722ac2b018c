// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/BlkidProbe.h"

#include <blkid.h>

#include <memory>

namespace {
struct ProbeDeleter {
    void operator()(blkid_struct_probe* p) const { blkid_free_probe(p); }
};

QString lookup(blkid_probe probe, const char* name)
{
    const char* value = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe, name, &value, &length) != 0 || !value)
        return {};
    return QString::fromUtf8(value).trimmed();
}
} // namespace

std::optional<VolumeIdentity> BlkidProbe::probe(const QString& devicePath)
{
    const QByteArray path = devicePath.toLocal8Bit();
    std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(
        blkid_new_probe_from_filename(path.constData()));
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    // Only the label and UUID are asked of the superblock probe.
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID);
    // Safe probing gives a nonzero result both when no filesystem is found and when the result is
    // ambiguous, so either case gives no identity.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    return VolumeIdentity{lookup(probe.get(), "LABEL"), lookup(probe.get(), "UUID")};
}
