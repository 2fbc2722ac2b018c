// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtMessageBox.h"

#include <QMessageBox>

MessageBox::Answer QtMessageBox::show(const QString& text, const QString& caption, Icon icon,
                                      Buttons buttons)
{
    // After dismissAll() no box is shown: a Yes/No question answers No and anything else answers
    // Ok.
    if (m_dismissed)
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    QMessageBox box;
    box.setWindowTitle(caption);
    // Reports carry CRLF line breaks; Qt wants plain newlines.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Plain text, so nothing in the report is read as markup.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setStandardButtons(buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok);
    // Listed while it runs so dismissAll() can end it; the QPointer turns null if the box is
    // destroyed.
    m_open.append(&box);
    const int pressed = box.exec();
    m_open.removeOne(&box);
    // An Ok box answers Ok whatever ended it.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // Anything but Yes, including the No that dismissAll() sends, answers No.
    return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtMessageBox::dismissAll()
{
    // Set first, so any box opened from now on answers at once without showing.
    m_dismissed = true;
    for (const QPointer<QMessageBox>& box : std::as_const(m_open)) {
        if (box)
            box->done(QMessageBox::No);
    }
}
