#pragma once

#include "platform/FileBrowser.h"

// The desktop's own file browser, through xdg-open.
class DesktopFileBrowser final : public FileBrowser {
public:
    void open(const QString& folder) override;
    void openLocation(const QUrl& location) override;
};
