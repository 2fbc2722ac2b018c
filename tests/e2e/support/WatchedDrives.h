#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

class VirtualDesktop;

// Letters as the program's drive discovery assigns them, keyed by mount point.
QHash<QString, QString> driveLetters(const VirtualDesktop& desktop);

// The program's settings watch `letters` of this computer, merged or not, without the Scroll
// Lock light; the hint about the hidden dialog was dismissed once already.
void watchDrives(const VirtualDesktop& desktop, const QStringList& letters, bool merged);

// Writes past the page cache into a folder until it is stopped, far more than a test waits for.
class DiskWriter {
public:
    ~DiskWriter() { stop(); }
    bool start(const QString& folder);
    void stop();
    bool isRunning() const { return m_dd.state() != QProcess::NotRunning; }

private:
    QProcess m_dd;
};
