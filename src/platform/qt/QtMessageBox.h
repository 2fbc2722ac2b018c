// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MessageBox.h"

#include <QList>
#include <QPointer>

class QMessageBox;

class QtMessageBox final : public MessageBox {
public:
    Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    void dismissAll() override;

private:
    // The boxes that are up, innermost last: a box's event loop may open another one.
    QList<QPointer<QMessageBox>> m_open;
    bool m_dismissed = false;
};
