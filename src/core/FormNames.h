// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The form names that error reports carry after "in Form.".
namespace FormNames {
inline const QString Main = QStringLiteral("frmMain");
inline const QString Osd = QStringLiteral("frmOSD");
} // namespace FormNames
