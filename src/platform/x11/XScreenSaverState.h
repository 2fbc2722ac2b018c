// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScreenSaver.h"

#include <QAbstractNativeEventFilter>

#include <memory>

struct _XDisplay;

// The X server's own screen saver (MIT-SCREEN-SAVER) on Qt's connection: its state is read
// once, then followed through the extension's notify events.
class XScreenSaverState final : public ScreenSaver, public QAbstractNativeEventFilter {
public:
    // Null when there is no X display or it lacks the extension. Needs the QGuiApplication.
    static std::unique_ptr<XScreenSaverState> open();
    ~XScreenSaverState() override;

    bool running() const override { return m_running; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    XScreenSaverState(int eventBase, bool running);

    int m_eventBase;
    bool m_running;
};
