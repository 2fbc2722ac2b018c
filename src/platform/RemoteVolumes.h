#pragma once

#include <QChar>
#include <QList>
#include <QString>

// A drive of another computer, as its performance source reports it.
struct RemoteVolume {
    QChar letter;
    QString label;
    QString fileSystem;
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
};

// The drives of other computers, reached by their computer name ("\\SERVER").
class RemoteVolumes {
public:
    virtual ~RemoteVolumes() = default;
    // Empty when the computer cannot be reached or offers no drive.
    virtual QList<RemoteVolume> volumes(const QString& computer) = 0;
};

// No source for other computers is configured: every one of them answers "no drives".
class NoRemoteVolumes final : public RemoteVolumes {
public:
    QList<RemoteVolume> volumes(const QString&) override { return {}; }
};
