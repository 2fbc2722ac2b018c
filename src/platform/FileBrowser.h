#pragma once

#include <QString>

// Opens a folder in the user's file browser.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;
    virtual void open(const QString& folder) = 0;
};
