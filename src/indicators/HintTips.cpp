// SPDX-License-Identifier: GPL-3.0-or-later
#include "indicators/HintTips.h"

#include "core/MainView.h"
#include "platform/SettingsStore.h"

HintTips::HintTips(SettingsStore& settings, MainView& view)
    : m_settings(settings)
    , m_view(view)
{
}

QString HintTips::key() const
{
    // Letters and digits only: the heading names the hint, the key must stay a plain word.
    QString word = m_appName + QLatin1Char('_');
    for (QChar c : heading)
        if (c.isLetterOrNumber())
            word += c;
    return word;
}

void HintTips::show()
{
    const QString section = QString::fromLatin1(Section);
    const QString k = key();
    if (m_settings.value(section, k) == QLatin1String("1"))
        return;
    m_view.showHint({m_title, heading, message, option},
                    [this, section, k] { m_settings.setValue(section, k, QStringLiteral("1")); });
}
