// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

struct AppContext;

// The conflict with the sibling hot-key program Tapstrike: flashing the Scroll Lock light is
// refused while Tapstrike reacts to the bare Scroll Lock key, which every flash would press.
namespace TapstrikeCheck {
// True when Tapstrike's settings name Scroll Lock (145) without a modifier; then the user is
// told so in a message box. Missing settings mean no conflict.
bool TapstrikeUsesScrollLock(AppContext& ctx);
// With flashing on and the conflict present: `untickBox` unticks the option's check box
// (whose own click handling then runs), and flashing goes off. Reports its own failures and
// leaves the option as it was then.
void Check4Tapstrike(AppContext& ctx, const std::function<void()>& untickBox);
} // namespace TapstrikeCheck
