// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Modal message boxes. Timers keep ticking while one is up, as the event loop runs.
class MessageBox {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBox() = default;
    virtual Answer show(const QString& text, const QString& caption, Icon icon = Icon::None,
                        Buttons buttons = Buttons::Ok) = 0;
    // The program is ending: every box that is up closes as if the user had said no (or OK),
    // and every later show() returns that answer at once without showing anything.
    virtual void dismissAll() = 0;
};
