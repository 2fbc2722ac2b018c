// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskWriter.h"

#include "RunTool.h"

DiskWriter::DiskWriter()
{
    // Each dd exit starts the next one while m_writing holds. stop() clears the flag before
    // killing dd, so the exit from that kill starts nothing.
    QObject::connect(&m_dd, &QProcess::finished, &m_dd, [this] {
        if (m_writing)
            startDd();
    });
}

bool DiskWriter::start(const QString& folder)
{
    m_folder = folder;
    m_writing = true;
    startDd();
    // True once the first dd has started within 10 s.
    return m_dd.waitForStarted(10000);
}

void DiskWriter::startDd()
{
    // Each run writes 400 × 64 KiB = 25 MiB and rewrites the same fill.bin.
    m_dd.start(QStringLiteral("dd"),
               {QStringLiteral("if=/dev/zero"),
                QStringLiteral("of=") + m_folder + QStringLiteral("/fill.bin"),
                QStringLiteral("bs=64k"), QStringLiteral("count=400"),
                QStringLiteral("oflag=direct"), QStringLiteral("status=none")});
}

void DiskWriter::stop()
{
    m_writing = false;
    stopProcess(m_dd);
}
