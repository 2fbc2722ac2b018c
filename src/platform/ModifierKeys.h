// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The state of the keyboard's ALT key, whichever window has the focus.
class ModifierKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool altHeld() const = 0;

Q_SIGNALS:
    void altChanged(bool held);
};
