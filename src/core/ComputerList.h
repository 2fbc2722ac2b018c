// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The history of the computer box: its entries, the selected one and the box's text.
struct ComputerList {
    QStringList entries;
    int selected = -1; // index into entries; -1 when none is selected
    QString text;
};
