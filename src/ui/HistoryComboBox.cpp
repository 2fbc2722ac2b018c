// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryComboBox.h"

#include <QKeyEvent>
#include <QTimer>

#include <utility>

HistoryComboBox::HistoryComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!std::exchange(m_listOpen, false))
            return;
        Q_EMIT picked(index);
    });
}

void HistoryComboBox::showPopup()
{
    m_listOpen = true;
    QComboBox::showPopup();
}

void HistoryComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The list closes first and reports its pick right after, in the same event; closed
    // without a pick, it is closed for good once that event is over.
    QTimer::singleShot(0, this, [this] { m_listOpen = false; });
}

void HistoryComboBox::keyPressEvent(QKeyEvent* event)
{
    // The box has the focus for its line edit and hands it the keys it does not use itself;
    // Enter is kept from it, which would report a text equal to an entry as activated too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT confirmed();
        return;
    }
    QComboBox::keyPressEvent(event);
}
