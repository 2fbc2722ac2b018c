// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>

// Where an end-to-end test leaves what a person looks at afterwards (screenshots, enlarged
// icons): the artefacts folder of the build, made on first use.
inline QString artefact(const QString& name)
{
    QDir().mkpath(QStringLiteral(GLINTORA_ARTIFACTS));
    return QStringLiteral(GLINTORA_ARTIFACTS "/") + name;
}
