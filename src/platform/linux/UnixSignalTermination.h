// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Termination.h"

#include <QSocketNotifier>

#include <memory>

// SIGTERM, SIGINT and SIGHUP reach the event loop through a self-pipe, so the shutdown runs on the
// GUI thread like "Exit".
class UnixSignalTermination final : public Termination {
    Q_OBJECT
public:
    UnixSignalTermination();
    ~UnixSignalTermination() override;

private:
    void onReadable();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
