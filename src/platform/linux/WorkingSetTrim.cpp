// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/WorkingSetTrim.h"

#include <QFile>
#include <QList>

#include <malloc.h>
#include <sys/mman.h>

namespace {
struct Mapping {
    WorkingSetTrim::Range range;
    bool readOnlyFile = false;
    bool resident = false;
    // Pages that exist nowhere but in this process: copies written on write, or their swap.
    bool ownPages = false;
};

// "55d0c0a00000-55d0c0a21000 r-xp 00000000 fe:01 1234   /usr/lib/libfoo.so"
bool parseHeader(const QByteArray& line, Mapping* mapping)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5)
        return false;
    const QList<QByteArray> bounds = fields[0].split('-');
    const QByteArray& perms = fields[1];
    if (bounds.size() != 2 || perms.size() != 4)
        return false;
    bool startOk = false;
    bool endOk = false;
    mapping->range = {bounds[0].toULongLong(&startOk, 16), bounds[1].toULongLong(&endOk, 16)};
    if (!startOk || !endOk || mapping->range.end <= mapping->range.start)
        return false;
    const QByteArray path = fields.size() >= 6 ? line.mid(line.indexOf(fields[5])) : QByteArray();
    mapping->readOnlyFile = perms[1] != 'w' && path.startsWith('/') && !path.endsWith("(deleted)");
    mapping->resident = false;
    mapping->ownPages = false;
    return true;
}

// "Rss:                 148 kB"
qint64 fieldKb(const QByteArray& line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    bool ok = false;
    const qint64 kb = fields.value(1).toLongLong(&ok);
    return ok ? kb : -1;
}
} // namespace

std::vector<WorkingSetTrim::Range> WorkingSetTrim::trimmableRanges(const QByteArray& smaps)
{
    std::vector<Range> ranges;
    Mapping mapping;
    bool inMapping = false;
    auto close = [&] {
        if (inMapping && mapping.readOnlyFile && mapping.resident && !mapping.ownPages)
            ranges.push_back(mapping.range);
    };
    for (const QByteArray& line : smaps.split('\n')) {
        const int colon = line.indexOf(':');
        const int space = line.indexOf(' ');
        // A mapping's header has its address range before the first space; a field's name
        // ends with a colon before any space.
        if (colon < 0 || (space >= 0 && space < colon)) {
            if (line.isEmpty())
                continue;
            close();
            inMapping = parseHeader(line, &mapping);
            continue;
        }
        if (!inMapping)
            continue;
        const QByteArray name = line.left(colon);
        if (name == "Rss") {
            mapping.resident = fieldKb(line) > 0;
        } else if (name == "Anonymous" || name == "Swap" || name == "Locked") {
            // An unreadable count is taken as pages of its own: better kept than lost.
            if (fieldKb(line) != 0)
                mapping.ownPages = true;
        }
    }
    close();
    return ranges;
}

void WorkingSetTrim::trim()
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const Range& range : trimmableRanges(file.readAll()))
        madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED);
    malloc_trim(0);
}
