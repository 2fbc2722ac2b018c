// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileBrowser.h"

// The desktop's own file browser and web browser, through xdg-open.
class DesktopFileBrowser final : public FileBrowser {
public:
    void open(const QString& path) override;
    void openLocation(const QUrl& location) override;
};
