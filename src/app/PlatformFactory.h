#pragma once

#include "platform/Platform.h"

// The one place that chooses implementations: the real desktop, or recorders when
// GLINTORA_PLATFORM=fake is set (demos and tests).
Platform makePlatform(const QString& applicationName);
// The volume sources alone, for answers that need no desktop (glintora --list).
std::unique_ptr<LocalVolumes> makeLocalVolumes(const QString& applicationName);
std::unique_ptr<RemoteVolumes> makeRemoteVolumes(const QString& applicationName);
