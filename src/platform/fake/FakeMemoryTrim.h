// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MemoryTrim.h"

// Counts trim requests and releases no memory, so tests can check them.
class FakeMemoryTrim final : public MemoryTrim {
public:
    void trim() override { ++trims; }

    int trims = 0;
};
