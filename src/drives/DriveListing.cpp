// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveListing.h"

#include "drives/DriveDiscovery.h"
#include "drives/SizeText.h"
#include "platform/remote/ComputerAddress.h"

#include <QTextStream>

#include <algorithm>

QString canonicalComputer(const QString& typed, const QString& localComputer)
{
    // A name that differs from this computer's only in case comes back in the local spelling, so
    // exact comparisons with localComputer elsewhere hold.
    const QString canonical = ComputerAddress::canonicalName(typed);
    // This computer keeps its own name, as the system spells it.
    if (canonical.compare(localComputer, Qt::CaseInsensitive) == 0)
        return localComputer;
    return canonical;
}

QString computerArgument(const QString& argument, const QString& localComputer)
{
    // With no argument, this computer is listed.
    if (argument.isEmpty())
        return localComputer;
    // An empty canonical name means the text names no computer.
    const QString canonical = canonicalComputer(argument, localComputer);
    if (!canonical.isEmpty())
        return canonical;
    // Not a computer's name: it is looked for as typed, and reported as not found.
    return argument.startsWith(QStringLiteral("\\\\")) ? argument
                                                       : QStringLiteral("\\\\") + argument;
}

int printDriveList(DrivesApi& api, const QString& computer, const QString& localComputer,
                   bool forPeople, QTextStream& out, QTextStream& err)
{
    const QList<FoundDrive> drives = discoverDrives(api, computer, localComputer);
    // A computer that cannot be found and one with no usable drive both give status 1 and write
    // nothing to out.
    if (drives.isEmpty()) {
        err << "glintora: the computer " << computer
            << " could not be found or has no drive that can be monitored\n";
        return 1;
    }
    QList<QStringList> lines;
    for (const FoundDrive& d : drives) {
        // For scripts the sizes are truncated to whole bytes through qint64; for people SizeText
        // formats them.
        const double total = api.DriveTotalSize(d.root);
        const double free = api.DriveFreeSpace(d.root);
        const QString location = api.browsePath(d.root);
        if (forPeople)
            lines.append({d.letter + QLatin1Char(':'), d.info.label, SizeText(total),
                          SizeText(free), d.info.fileSystem.trimmed(), location});
        else
            lines.append({d.letter, d.info.label, QString::number(qint64(total)),
                          QString::number(qint64(free)), d.info.fileSystem.trimmed(), location});
    }
    // Script output has no heading and no padding: one tab-joined line per drive.
    if (!forPeople) {
        for (const QStringList& fields : lines)
            out << fields.join(QLatin1Char('\t')) << '\n';
        return 0;
    }
    // The heading goes in before the widths are measured, so each column is at least as wide as
    // its title.
    lines.prepend({QStringLiteral("Drive"), QStringLiteral("Label"), QStringLiteral("Size"),
                   QStringLiteral("Free"), QStringLiteral("File system"),
                   QStringLiteral("Mount point")});
    // Every line has six fields, so one width per heading field covers every column.
    QList<qsizetype> widths(lines.first().size(), 0);
    for (const QStringList& fields : lines) {
        for (qsizetype c = 0; c < fields.size(); ++c)
            widths[c] = std::max(widths[c], fields[c].size());
    }
    for (const QStringList& fields : lines) {
        QStringList cells;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            // Sizes line up on the right, words on the left; the last column is not padded.
            const bool isSize = c == 2 || c == 3;
            // Leaving the last column unpadded avoids trailing spaces at the end of each line.
            if (c == fields.size() - 1)
                cells.append(fields[c]);
            else
                cells.append(isSize ? fields[c].rightJustified(widths[c])
                                    : fields[c].leftJustified(widths[c]));
        }
        // Columns are separated by two spaces beyond their padding.
        out << cells.join(QStringLiteral("  ")) << '\n';
    }
    return 0;
}
