// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the Wayland compositor of the session offers the layer shell (zwlr_layer_shell_v1).
// Asked once before the toolkit starts, on a connection of its own that is closed at once:
// the answer decides which platform Qt is to use.
namespace LayerShellProbe {
bool offered();
} // namespace LayerShellProbe
