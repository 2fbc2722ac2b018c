// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DriveProbe.h"

#include <QSet>

// Every letter answers except those a test takes away.
class FakeDriveProbe final : public DriveProbe {
public:
    void rescan() override { ++rescans; }
    bool available(QChar letter) override { return !unavailable.contains(letter.toUpper()); }

    QSet<QChar> unavailable;
    int rescans = 0;
};
