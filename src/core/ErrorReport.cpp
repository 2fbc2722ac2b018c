// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorReport.h"

#include "platform/MessageBox.h"

QString ErrorReport::text(int code, int step, const QString& description, const QString& form,
                          const QString& procedure)
{
    return QStringLiteral("Error %1 in line %2: \r\n%3 in Form.%4.%5")
        .arg(code)
        .arg(step)
        .arg(description, form, procedure);
}

void ErrorReport::show(int code, int step, const QString& description, const QString& form,
                       const QString& procedure)
{
    m_box.show(text(code, step, description, form, procedure), QStringLiteral("Glintora"));
}
