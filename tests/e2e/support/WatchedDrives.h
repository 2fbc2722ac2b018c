#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class VirtualDesktop;

// Letters as the program's drive discovery assigns them, keyed by mount point.
QHash<QString, QString> driveLetters(const VirtualDesktop& desktop);

// The program's settings watch `letters` of this computer, merged or not, without the Scroll
// Lock light; the hint about the hidden dialog was dismissed once already.
void watchDrives(const VirtualDesktop& desktop, const QStringList& letters, bool merged);
