// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyboardLight.h"

#include <QAbstractNativeEventFilter>

#include <memory>

struct _XDisplay;

// The X keyboard's named indicator "Scroll Lock", driven on Qt's own connection to the
// display. Its state is read once, then followed through the XKB indicator events that the
// server sends on every change (the user's key, another program, our own requests), so
// lit() never asks the server anything. The indicator is left as it was found when the light
// goes (the program's exit).
class XkbKeyboardLight final : public KeyboardLight, public QAbstractNativeEventFilter {
public:
    // Null, with the reason in `whyNot`, when there is no X display, no XKB or no indicator of
    // that name. Needs the QGuiApplication.
    static std::unique_ptr<XkbKeyboardLight> open(QString* whyNot);
    ~XkbKeyboardLight() override;

    bool available() const override { return true; }
    QString description() const override;
    bool lit() const override { return m_lit; }
    bool setLit(bool on) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    XkbKeyboardLight(_XDisplay* display, unsigned long name, int index, int eventBase, bool lit);

    _XDisplay* m_display;
    unsigned long m_name; // the atom "Scroll Lock"
    unsigned int m_bit;   // the indicator's bit in the events' state masks
    int m_eventBase;
    bool m_found;
    bool m_lit;
};
