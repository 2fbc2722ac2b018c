// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrayText.h"

#include <QTextDocument>

QString trayToolTipText(const QString& tip)
{
    // Tips that look plain pass unchanged; tips that look like markup are escaped, with their
    // whitespace kept, so they show literally.
    return Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpacePre) : tip;
}

QString trayBalloonLines(const QString& text)
{
    // The replacement works on a copy; a lone carriage return is left as it is.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
