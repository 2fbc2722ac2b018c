// SPDX-License-Identifier: GPL-3.0-or-later
// /proc/self/mountinfo: the mounted filesystems the drive list is made of.
#include "FuzzInput.h"
#include "platform/linux/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = FuzzInput::bytes(data, size);
    const QList<MountEntry> entries = MountTable::parse(text);
    FuzzInput::require(entries.size() <= text.count('\n') + 1);
    // A field without an escape comes through as it was.
    if (!text.contains('\\'))
        FuzzInput::require(MountTable::unescape(text) == QString::fromUtf8(text));
    return 0;
}
