#pragma once

#include "platform/Platform.h"

// The one place that chooses implementations: the real desktop, or recorders when
// GLINTORA_PLATFORM=fake is set (demos and tests).
Platform makePlatform(const QString& applicationName);
