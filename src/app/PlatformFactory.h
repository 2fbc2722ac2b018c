// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

class SettingsStore;

// The one place that chooses implementations: the real desktop, or recorders when
// GLINTORA_PLATFORM=fake is set (demos and tests). The volume sources keep their drive letters
// in the program's one settings store, which outlives what is made here.
Platform makePlatform(const QString& applicationName, SettingsStore& settings);
// The volume sources alone, for answers that need no desktop (glintora --list).
std::unique_ptr<LocalVolumes> makeLocalVolumes(SettingsStore& settings);
std::unique_ptr<RemoteVolumes> makeRemoteVolumes(const Clock& clock, SettingsStore& settings);
