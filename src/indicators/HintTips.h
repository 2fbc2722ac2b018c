// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MainView;
class SettingsStore;

// Tells the user something once in a while, until they ask it to stop: the hint that shows how
// to bring the hidden dialog back. Remembers "do not show again" per hint in the settings
// section "TipsSystem", which the preferences reset deletes.
class HintTips {
public:
    static constexpr const char* Section = "TipsSystem";

    HintTips(SettingsStore& settings, MainView& view);

    void setTitle(const QString& title) { m_title = title; }
    // The name under which the hints' state is kept.
    void setAppName(const QString& name) { m_appName = name; }

    // True offers the "do not show again" choice with the hint.
    bool option = false;
    QString heading;
    QString message;

    // Shows the current hint unless the user asked not to see it again.
    void show();

private:
    QString key() const;

    SettingsStore& m_settings;
    MainView& m_view;
    QString m_title;
    QString m_appName;
};
