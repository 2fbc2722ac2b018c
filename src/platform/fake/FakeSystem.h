#pragma once

#include "platform/FileBrowser.h"
#include "platform/InstanceLock.h"

#include <QStringList>

class FakeInstanceLock final : public InstanceLock {
public:
    bool acquire() override { return !otherInstanceRunning; }
    bool otherInstanceRunning = false;
};

class FakeFileBrowser final : public FileBrowser {
public:
    void open(const QString& path) override { opened.append(path); }
    void openLocation(const QUrl& location) override
    {
        opened.append(location.toString(QUrl::FullyEncoded));
    }
    QStringList opened;
};
