// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/LayerShellProbe.h"

#include <wayland-client.h>

#include <cstring>

namespace {
// Sets the bool handed in as listener data when the layer shell global is announced; other globals
// are ignored.
void global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0)
        *static_cast<bool*>(data) = true;
}

// Removals do not matter to a probe that lasts one round trip, but the listener needs the slot
// filled.
void globalRemove(void*, wl_registry*, uint32_t) {}
} // namespace

bool LayerShellProbe::offered()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool found = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener{global, globalRemove};
    wl_registry_add_listener(registry, &listener, &found);
    // The round trip returns after the compositor has announced its current globals; a failed
    // connection answers false even if the global was seen.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && found;
}
