// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AppendFiles.h"

// Files opened with O_APPEND; every append is written at once, and a sync is fdatasync.
class SyncedAppendFiles final : public AppendFiles {
public:
    std::unique_ptr<AppendFile> open(const QString& path) override;
};
