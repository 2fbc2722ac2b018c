// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

// A platform made of recorders only: for tests and for demos without a real desktop.
Platform makeFakePlatform();
