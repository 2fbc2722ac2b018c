// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/WorkingSetTrim.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// Builds one smaps entry: the header line, then the counters in kB, with Pss equal to Rss and Size
// fixed at 128.
QByteArray mapping(const QByteArray& header, qint64 rss, qint64 anonymous, qint64 swap = 0,
                   qint64 locked = 0)
{
    return header +
           "\nSize:                128 kB\nRss:                 " + QByteArray::number(rss) +
           " kB\nPss:                 " + QByteArray::number(rss) +
           " kB\nAnonymous:           " + QByteArray::number(anonymous) +
           " kB\nSwap:                " + QByteArray::number(swap) +
           " kB\nLocked:              " + QByteArray::number(locked) +
           " kB\nVmFlags: rd mr mw me\n";
}

// This process's resident kB in the mapping that starts at `start`; -1 when there is none.
qint64 residentKb(const void* start)
{
    // Reads this process's live mappings; a file that won't open gives -1, the same as a missing
    // mapping.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    // smaps headers begin with the start address in lowercase hex without "0x", then '-', so
    // 0x7f00 becomes "7f00-".
    const QByteArray header = QByteArray::number(quintptr(start), 16) + '-';
    bool inside = false;
    // After the matching header, the first Rss line belongs to that mapping; simplified turns
    // "Rss:   64 kB" into "Rss: 64 kB", whose second word is the count.
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.startsWith(header))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return line.simplified().split(' ').value(1).toLongLong();
    }
    return -1;
}

using Ranges = std::vector<WorkingSetTrim::Range>;
} // namespace

// Registers the vector of ranges so it can be a column of the data table.
Q_DECLARE_METATYPE(Ranges)

class TestWorkingSetTrim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyPagesReadFromFilesAreDropped_data();
    void onlyPagesReadFromFilesAreDropped();
    void writtenPagesSurviveAndReadPagesGo();
};

void TestWorkingSetTrim::onlyPagesReadFromFilesAreDropped_data()
{
    QTest::addColumn<QByteArray>("smaps");
    QTest::addColumn<Ranges>("trimmed");
    const Ranges none;
    // The header's start and end read as hex: 0x1000 up to 0x21000.
    const Ranges first{{0x1000, 0x21000}};
    QTest::newRow("library code")
        << mapping("1000-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6", 64, 0) << first;
    QTest::newRow("font shared read-only")
        << mapping("1000-21000 r--s 00000000 fe:01 42   /usr/share/fonts/a.ttf", 64, 0) << first;
    // The path is the rest of the line, spaces included, and is still taken as a file.
    QTest::newRow("path with spaces")
        << mapping("1000-21000 r--p 00000000 fe:01 42   /home/u/My Fonts/a b.ttf", 8, 0) << first;
    // Relocated read-only data: the loader wrote it before making it read-only.
    QTest::newRow("relocations")
        << mapping("1000-21000 r--p 00010000 fe:01 42   /usr/lib/libx.so.6", 64, 4) << none;
    // No anonymous pages, but 4 kB swapped out: the written copy lives in swap, so the mapping is
    // kept.
    QTest::newRow("written copy swapped out")
        << mapping("1000-21000 r--p 00010000 fe:01 42   /usr/lib/libx.so.6", 64, 0, 4) << none;
    // Locked kB equal to Rss: locked pages are kept.
    QTest::newRow("locked") << mapping("1000-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6", 64,
                                       0, 0, 64)
                            << none;
    // Writable mappings are kept even with no anonymous pages counted.
    QTest::newRow("writable data")
        << mapping("1000-21000 rw-p 00020000 fe:01 42   /usr/lib/libx.so.6", 64, 0) << none;
    // Device 00:00, inode 0 and no path: not backed by a file.
    QTest::newRow("anonymous") << mapping("1000-21000 r--p 00000000 00:00 0 ", 64, 0) << none;
    QTest::newRow("heap") << mapping("1000-21000 rw-p 00000000 00:00 0   [heap]", 64, 64) << none;
    QTest::newRow("vdso") << mapping("1000-21000 r-xp 00000000 00:00 0   [vdso]", 8, 0) << none;
    QTest::newRow("deleted file")
        << mapping("1000-21000 r-xp 00000000 fe:01 42   /tmp/old.so (deleted)", 64, 0) << none;
    // Rss of 0 leaves nothing to drop, so no range.
    QTest::newRow("nothing resident")
        << mapping("1000-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6", 0, 0) << none;
    // What one mapping owns must not rub off on the next, nor the other way round.
    QTest::newRow("relocations between code")
        << mapping("1000-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6", 64, 0) +
               mapping("21000-31000 r--p 00020000 fe:01 42   /usr/lib/libx.so.6", 64, 4) +
               mapping("31000-41000 r--p 00030000 fe:01 42   /usr/lib/libx.so.6", 64, 0)
        << Ranges{{0x1000, 0x21000}, {0x31000, 0x41000}};
    // A start address that isn't hex makes the whole entry skipped.
    QTest::newRow("malformed header")
        << mapping("zz-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6", 64, 0) << none;
    // An Anonymous count that isn't a number keeps the mapping rather than counting as zero.
    QTest::newRow("count unreadable")
        << QByteArray("1000-21000 r-xp 00000000 fe:01 42   /usr/lib/libx.so.6\nRss: 64 kB\n"
                      "Anonymous: x kB\n")
        << none;
}

void TestWorkingSetTrim::onlyPagesReadFromFilesAreDropped()
{
    QFETCH(QByteArray, smaps);
    QFETCH(Ranges, trimmed);
    QCOMPARE(WorkingSetTrim::trimmableRanges(smaps), trimmed);
}

// The real thing on this process: a file mapped twice, once only read and once written the way
// the loader writes relocations before it makes them read-only.
void TestWorkingSetTrim::writtenPagesSurviveAndReadPagesGo()
{
    // The page size is queried so that one byte in each page can be touched.
    const long page = sysconf(_SC_PAGESIZE);
    const int pages = 64;
    // A file with a name: an unnamed one maps as deleted, which is never dropped.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("library")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(QByteArray(page * pages, 'a')) == page * pages);
    QVERIFY(file.flush());

    // Two private mappings of one file: read pages come straight from the file, while each written
    // page gets a private copy.
    auto* read =
        static_cast<char*>(mmap(nullptr, page * pages, PROT_READ, MAP_PRIVATE, file.handle(), 0));
    auto* written = static_cast<char*>(
        mmap(nullptr, page * pages, PROT_READ | PROT_WRITE, MAP_PRIVATE, file.handle(), 0));
    QVERIFY(read != MAP_FAILED && written != MAP_FAILED);
    int sum = 0;
    for (int i = 0; i < pages; ++i) {
        // Touching one byte per page makes it resident; the sum checks the reads saw 'a'
        // (nonzero).
        sum += read[i * page];
        written[i * page] = 'b';
    }
    QVERIFY(sum > 0);
    // Read-only after being written, like relocations: r--p with anonymous pages, which must be
    // kept.
    QVERIFY(mprotect(written, page * pages, PROT_READ) == 0);
    QVERIFY(residentKb(read) > 0);

    WorkingSetTrim().trim();

    // The only-read mapping has no resident kB left after the trim.
    QCOMPARE(residentKb(read), 0);
    // The written copies still hold 'b', and the dropped pages read back from the file as 'a'.
    for (int i = 0; i < pages; ++i) {
        QCOMPARE(written[i * page], 'b');
        QCOMPARE(read[i * page], 'a');
    }
    munmap(read, page * pages);
    munmap(written, page * pages);
}

QTEST_GUILESS_MAIN(TestWorkingSetTrim)
#include "test_workingsettrim.moc"
