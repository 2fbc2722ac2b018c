// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBox.h"

#include <QList>

#include <functional>

// Records every message box instead of showing it, and answers with a preset answer. Once
// dismissed, it records nothing more, as the real boxes then show nothing more.
class FakeMessageBox final : public MessageBox {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };

    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override
    {
        if (dismissed)
            return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
        shown.append({text, caption, icon, buttons});
        if (whileShown)
            whileShown();
        return buttons == Buttons::YesNo ? answer : Answer::Ok;
    }

    void dismissAll() override { dismissed = true; }

    QList<Shown> shown;
    bool dismissed = false;
    Answer answer = Answer::Yes;
    // Runs while the box is "up", as timers and other events do behind a real one.
    std::function<void()> whileShown;
};
