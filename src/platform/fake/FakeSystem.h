// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileBrowser.h"
#include "platform/InstanceLock.h"

#include <QStringList>

// Hands out whatever outcome a test sets; only Failed comes with a failure text.
class FakeInstanceLock final : public InstanceLock {
public:
    Outcome acquire() override { return outcome; }
    QString failure() const override
    {
        return outcome == Outcome::Failed ? QStringLiteral("no lock here") : QString();
    }
    Outcome outcome = Outcome::Taken;
};

// Records each path or location asked to open, in call order; locations are stored fully encoded.
class FakeFileBrowser final : public FileBrowser {
public:
    void open(const QString& path) override { opened.append(path); }
    void openLocation(const QUrl& location) override
    {
        opened.append(location.toString(QUrl::FullyEncoded));
    }
    QStringList opened;
};
