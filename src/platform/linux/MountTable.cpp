// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/MountTable.h"

#include <QFile>

// A backslash followed by three octal digits becomes the byte they encode, and any other backslash
// is kept as it is: for example \040 gives 0*64 + 4*8 + 0 = 32, a space.
QString MountTable::unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    // The bytes are decoded as UTF-8 only once every escape is resolved, so a name that mixes
    // escapes with UTF-8 comes out as one text.
    return QString::fromUtf8(out);
}

QList<MountEntry> MountTable::parse(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // id parent major:minor root mountpoint options [optional...] - fstype source superopts
        const qsizetype dash = f.indexOf("-");
        // The dash must come after the six fixed fields and be followed by at least the file
        // system and source fields; any other shape drops the line.
        if (f.size() < 10 || dash < 6 || dash + 2 >= f.size())
            continue;
        const QList<QByteArray> dev = f[2].split(':');
        bool okMajor = false;
        bool okMinor = false;
        MountEntry e;
        if (dev.size() == 2) {
            e.major = dev[0].toUInt(&okMajor);
            e.minor = dev[1].toUInt(&okMinor);
        }
        // A device field that is not two numbers joined by a colon drops the whole line.
        if (!okMajor || !okMinor)
            continue;
        e.root = unescape(f[3]);
        e.mountPoint = unescape(f[4]);
        // File system and source are taken relative to the dash, because the optional fields
        // before it vary in number.
        e.fileSystem = unescape(f[dash + 1]);
        e.source = unescape(f[dash + 2]);
        entries.append(e);
    }
    return entries;
}

QList<MountEntry> MountTable::read(const QString& mountInfoPath)
{
    QFile file(mountInfoPath);
    // procfs files report size 0: read until the end instead of by size.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}
