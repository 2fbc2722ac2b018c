#include "DiskWriter.h"

#include "RunTool.h"

bool DiskWriter::start(const QString& folder)
{
    m_dd.start(QStringLiteral("dd"),
               {QStringLiteral("if=/dev/zero"),
                QStringLiteral("of=") + folder + QStringLiteral("/fill.bin"),
                QStringLiteral("bs=64k"), QStringLiteral("count=1500"),
                QStringLiteral("oflag=direct"), QStringLiteral("status=none")});
    return m_dd.waitForStarted(10000);
}

void DiskWriter::stop()
{
    stopProcess(m_dd);
}
