// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TapstrikeCheck.h"

#include "base/LeadingNumber.h"
#include "core/AppContext.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "core/SystemHelpers.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace {
const QString Application = QStringLiteral("Tapstrike");
const QString Section = QStringLiteral("Preferences");
// Compared with the number at the start of Tapstrike's ShortcutKey value.
constexpr double ScrollLockKey = 145;
} // namespace

bool TapstrikeCheck::TapstrikeUsesScrollLock(AppContext& ctx)
{
    const double modifier = leadingNumber(
        SystemHelpers::GetRegistryValue(Application, Section, QStringLiteral("ShortcutAltKey")));
    const double key = leadingNumber(
        SystemHelpers::GetRegistryValue(Application, Section, QStringLiteral("ShortcutKey")));
    // A conflict exists only with no modifier and the ScrollLock key. For example, modifier 0 with
    // key 145 is reported, while modifier 2 with key 145 is not.
    if (modifier != 0 || key != ScrollLockKey)
        return false;
    ctx.platform.messageBox->show(
        QCoreApplication::translate("TapstrikeCheck",
                                    "Flashing the ScrollLock led cannot be used when Tapstrike's "
                                    "hotkey is configured to respond to the ScrollLock key.\r\n"
                                    "Either disable this option or change the hotkey for "
                                    "Tapstrike"),
        QCoreApplication::translate("TapstrikeCheck", "Tapstrike conflict"),
        MessageBox::Icon::Information, MessageBox::Buttons::Ok);
    // True tells the caller that flashing must be turned off.
    return true;
}

void TapstrikeCheck::Check4Tapstrike(AppContext& ctx, const std::function<void()>& untickBox)
{
    // While flashing is off nothing can conflict, so neither the other program's settings nor the
    // box are consulted.
    if (!ctx.prefs.FlashScrollLock)
        return;
    // A failure is reported with step 20 or 30, whichever was reached. FlashScrollLock is cleared
    // only after the conflict box and untickBox have both returned.
    ctx.report.guard(FormNames::Main, QStringLiteral("Check4Tapstrike"), [&](int& step) {
        step = 20;
        if (!TapstrikeUsesScrollLock(ctx))
            return;
        step = 30;
        // untickBox is empty when preferences load before the dialog exists; then only the option
        // in memory changes.
        if (untickBox)
            untickBox();
        ctx.prefs.FlashScrollLock = false;
    });
}
