// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

// The windows of a kind the program has made, each a top-level widget of its own.
template <typename T> QList<T*> topLevelWidgets()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w))
            found.append(t);
    }
    return found;
}
