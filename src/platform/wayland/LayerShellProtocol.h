// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layer shell's generated client code. Its get_layer_surface has an argument named
// "namespace", as the protocol names it: a C name that C++ reserves. What the generated header
// includes comes first, so that the renaming reaches that header alone.
#include <stddef.h>
#include <stdint.h>
#include <wayland-client.h>

#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
