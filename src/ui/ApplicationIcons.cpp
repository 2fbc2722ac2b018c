// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ApplicationIcons.h"

#include "Version.h"

#include <QDir>

namespace {
QString bundledIcon(int size)
{
    return QStringLiteral(":/icons/hicolor/%1x%1/apps/" GLINTORA_APP_ID ".png").arg(size);
}
} // namespace

QIcon ApplicationIcons::windowIcon()
{
    QIcon bundled;
    // Each folder under the icons root is named by its size, such as "16x16"; the text before the
    // 'x' gives 16, and that size's bundled file is added to the set.
    for (const QString& size : QDir(QStringLiteral(":/icons/hicolor")).entryList())
        bundled.addFile(bundledIcon(size.section(QLatin1Char('x'), 0, 0).toInt()));
    // The installed theme's icon is used when it has one, and the bundled set only when it has
    // none.
    return QIcon::fromTheme(QStringLiteral(GLINTORA_APP_ID), bundled);
}

QImage ApplicationIcons::trayPicture()
{
    return QImage(bundledIcon(16));
}
