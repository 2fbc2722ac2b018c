// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class MemoryTrim;

// Trims the program's memory once the user has left it: a while after the start-up, and a
// while after its windows lost the focus (the dialog hidden, a menu closed). Trimming while
// the user works in a window would only make its next repaints fault the pages back in.
class IdleTrim : public QObject {
    Q_OBJECT
public:
    static constexpr int SettleMs = 5000;

    explicit IdleTrim(MemoryTrim& trim, int settleMs = SettleMs);

    // The start-up is over, or the program's windows have lost the focus.
    void userLeft();
    // One of the program's windows has the focus.
    void userCame();

private:
    MemoryTrim& m_trim;
    QTimer m_settle;
};
