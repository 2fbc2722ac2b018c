// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MemoryTrim.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Unmaps the process's clean file pages (MADV_DONTNEED) and returns freed heap (malloc_trim).
// The pages stay in the page cache: touching them again is a minor fault, not a disk read.
class WorkingSetTrim final : public MemoryTrim {
public:
    struct Range {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        bool operator==(const Range&) const = default;
    };

    // The mappings of /proc/self/smaps that can be dropped without losing a byte: read-only
    // mappings of files with pages resident and no page of their own (written, as relocations
    // are, or swapped out). Dropping anything else would lose what the process wrote.
    static std::vector<Range> trimmableRanges(const QByteArray& smaps);

    void trim() override;
};
