// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <optional>

struct AppContext;
class DriveLists;

// The Computer box: Enter or a choice from its history lists the drives of the computer it
// names. Another computer's drives arrive later; only the latest choice's answer counts. A
// name that yields none is reported, leaves the history and gives way to this computer, unless
// the user has typed another name since.
class ComputerSelection : public QObject {
    Q_OBJECT
public:
    ComputerSelection(AppContext& ctx, DriveLists& lists);

    // The box's text was confirmed (Enter, or an entry chosen from the history).
    void chooseComputer();
    // A chosen computer whose drives are still on their way.
    bool choosing() const { return m_choosing.has_value(); }

private:
    void confirmChoice(const QString& computer);

    AppContext& m_ctx;
    DriveLists& m_lists;
    std::optional<QString> m_choosing;
};
