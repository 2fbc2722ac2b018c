// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class VirtualDesktop;

// The program's settings watch `letters` of this computer, merged or not, without the Scroll
// Lock light; the hint about the hidden dialog was dismissed once already.
void watchDrives(const VirtualDesktop& desktop, const QStringList& letters, bool merged);
