// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExporterFixture.h"
#include "platform/remote/ByteRates.h"
#include "platform/remote/ExporterPage.h"

#include <QTest>

// What recorded exporter pages say about a computer's drives and how fast they move.
class TestExporterPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drives_data();
    void drives();
    void wholeDisk_data();
    void wholeDisk();
    void rates_data();
    void rates();
    void rejectedPageGivesNothing();
};

namespace {
// Any rejection from ExporterPage::read stops the whole run through qFatal instead of failing one
// row, so a fixture that no longer parses shows up at once rather than as odd volume lists.
ExporterSnapshot snapshotOf(const QString& name)
{
    QString error;
    const ExporterSnapshot s = ExporterPage::read(exporterFixture(name), &error);
    if (!error.isEmpty())
        qFatal("fixture %s rejected: %s", qPrintable(name), qPrintable(error));
    return s;
}

// mount point|file system|label|total|available|counter key, plus "(disk)" when the key
// counts the whole disk.
QStringList describe(const ExporterSnapshot& s)
{
    QStringList lines;
    for (const ExportedVolume& v : s.volumes) {
        // Three strings go to one arg() call and fill %1 to %3; the sizes follow one by one as %4
        // and %5. The key and its optional mark fill %6 and %7, so a volume that is not counted on
        // its whole disk ends right after its key.
        lines.append(QStringLiteral("%1|%2|%3|%4|%5|%6%7")
                         .arg(v.mountPoint, v.fileSystem, v.label)
                         .arg(v.totalBytes)
                         .arg(v.availableBytes)
                         .arg(v.counterKey, v.wholeDisk ? QStringLiteral(" (disk)") : QString()));
    }
    return lines;
}
} // namespace

void TestExporterPage::drives_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("volumes");

    // An empty field, such as the label here, means the page gave none. An empty key after the
    // last bar means no disk counter matched the volume.
    QTest::newRow("Linux workstation")
        << "node-workstation.prom" << int(ExporterKind::Linux)
        << QStringList{// LVM through its device-mapper name; one entry for a bind-mounted
                       // root; a partition left out of the counters counts on its disk;
                       // no stick, image, RAM or network filesystem.
                       "/home|xfs||100000000000|40000000000|dm-0",
                       "/|ext4||50000000000|12000000000|nvme0n1p2",
                       "/srv/data|ext4||1000000000000|500000000000|sda (disk)"};
    // Here the filesystem sits on vda itself, so the key is the disk but carries no " (disk)"
    // mark; the workstation row shows the mark only on a partition counted on its parent disk.
    QTest::newRow("Debian 12 node_exporter, whole disk mounted")
        << "node-debian12.prom" << int(ExporterKind::Linux)
        << QStringList{"/|ext4||270553174016|84620541952|vda"};
    // Windows volumes are keyed by their drive letter, and the label keeps its quotes and
    // backslash unescaped; D: has neither file system nor label.
    QTest::newRow("Windows server")
        << "windows-server.prom" << int(ExporterKind::Windows)
        << QStringList{"C:|NTFS|System \"Main\" \\ Boot|127000000000|25000000000|C:",
                       "D:|||2000000000000|750000000000|D:"};
    QTest::newRow("no disk counters") << "node-no-disk-counters.prom" << int(ExporterKind::Linux)
                                      << QStringList{"/|btrfs||60000000000|30000000000|"};
    // A page with no filesystem metrics gives no volumes, and its kind stays Unknown.
    QTest::newRow("no filesystems")
        << "node-no-filesystems.prom" << int(ExporterKind::Unknown) << QStringList{};
    // The expected total is exactly 2^63 and the available bytes 0, so the fixture's NaN and
    // oversized values must come out as these plain numbers.
    QTest::newRow("NaN and huge values") << "node-nan-huge.prom" << int(ExporterKind::Linux)
                                         << QStringList{"/|ext4||9223372036854775808|0|sda (disk)"};
    // Escaped quotes, backslashes and newlines in mount labels come out decoded, so the second
    // mount point holds a real line break.
    QTest::newRow("labels with quotes and escapes")
        << "node-label-escapes.prom" << int(ExporterKind::Linux)
        << QStringList{"/mnt/My \"Films\" \\ 2024|ext4||400000000000|100000000000|",
                       "/mnt/two\nlines|ext4||10000000000|2000000000|",
                       QStringLiteral("/mnt/Zürich|ext4||20000000000|2000000000|")};
}

void TestExporterPage::drives()
{
    QFETCH(QString, page);
    QFETCH(int, kind);
    QFETCH(QStringList, volumes);

    const ExporterSnapshot s = snapshotOf(page);
    QCOMPARE(int(s.kind), kind);
    QCOMPARE(describe(s), volumes);
}

void TestExporterPage::wholeDisk_data()
{
    QTest::addColumn<QString>("partition");
    QTest::addColumn<QString>("disk");

    // The disk is the partition name without its trailing number, and also without the 'p' before
    // it for NVMe and MMC names. An empty expected disk means the name has no parent disk to find.
    QTest::newRow("SATA") << "sda1"
                          << "sda";
    QTest::newRow("many disks") << "sdab12"
                                << "sdab";
    QTest::newRow("virtio") << "vdb3"
                            << "vdb";
    QTest::newRow("Xen") << "xvda1"
                         << "xvda";
    QTest::newRow("NVMe") << "nvme0n1p2"
                          << "nvme0n1";
    QTest::newRow("MMC") << "mmcblk0p1"
                         << "mmcblk0";
    QTest::newRow("whole disk") << "sda"
                                << "";
    QTest::newRow("whole NVMe disk") << "nvme0n1"
                                     << "";
    QTest::newRow("device mapper") << "dm-0"
                                   << "";
}

void TestExporterPage::wholeDisk()
{
    QFETCH(QString, partition);
    QFETCH(QString, disk);
    QCOMPARE(ExporterPage::wholeDiskOf(partition), disk);
}

void TestExporterPage::rates_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("read");
    QTest::addColumn<double>("written");

    // Half a second apart on the exporter's clock.
    const QStringList workstation{"node-workstation.prom", "node-workstation-later.prom"};
    // One page gives no rate, because a rate needs two samples, so every key reads zero.
    QTest::newRow("first page") << QStringList{"node-workstation.prom"} << "nvme0n1p2" << 0.0
                                << 0.0;
    // The pages are half a second apart, so a read rate of 2097152 bytes per second means the
    // counter grew by 1048576 bytes, and writes grew by 2097152.
    QTest::newRow("partition") << workstation << "nvme0n1p2" << 2097152.0 << 4194304.0;
    QTest::newRow("whole disk") << workstation << "sda" << 0.0 << 1048576.0;
    QTest::newRow("idle") << workstation << "dm-0" << 0.0 << 0.0;
    QTest::newRow("Windows volume")
        << QStringList{"windows-server.prom", "windows-server-later.prom"} << "C:" << 0.0
        << 524288.0;
    // The restarted page's counters are lower than the last ones, and the step down must not show
    // as a negative rate: both rates are expected to be 0.
    QTest::newRow("counter reset") << (workstation + QStringList{"node-workstation-restarted.prom"})
                                   << "nvme0n1p2" << 0.0 << 0.0;
    // After the reset, the restarted page is the new base, so the read rate of 1048576 is measured
    // from it and not from the pages before it.
    QTest::newRow("counts on after a reset")
        << (workstation +
            QStringList{"node-workstation-restarted.prom", "node-workstation-restarted-later.prom"})
        << "nvme0n1p2" << 1048576.0 << 0.0;
    // The second page is older on the exporter's clock, so it must leave sda at zero instead of
    // being measured against the first.
    QTest::newRow("an older page changes nothing")
        << QStringList{"node-workstation-restarted.prom", "node-workstation-later.prom"} << "sda"
        << 0.0 << 0.0;
    // Reading the later page again gives no elapsed time, and the rate from the first pair must
    // stay instead of dropping to zero.
    QTest::newRow("same page twice keeps the rate")
        << (workstation + QStringList{"node-workstation-later.prom"}) << "nvme0n1p2" << 2097152.0
        << 4194304.0;
    // NaN or infinite totals must give a rate of exactly 0; a NaN rate would fail QCOMPARE against
    // 0.0.
    QTest::newRow("NaN and infinite totals")
        << QStringList{"node-nan-huge.prom", "node-nan-huge.prom"} << "sda" << 0.0 << 0.0;
}

void TestExporterPage::rates()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, key);
    QFETCH(double, read);
    QFETCH(double, written);

    ByteRates rates;
    double fallbackClock = 100;
    for (const QString& page : pages) {
        const ExporterSnapshot s = snapshotOf(page);
        // value_or evaluates its argument for every page, so fallbackClock steps through 101, 102
        // and so on whether or not the page carries its own time.
        rates.update(s.totals, s.sampleTime.value_or(fallbackClock += 1));
    }
    QCOMPARE(rates.rate(key).read, read);
    QCOMPARE(rates.rate(key).written, written);
}

void TestExporterPage::rejectedPageGivesNothing()
{
    QString error;
    const ExporterSnapshot s =
        ExporterPage::read(exporterFixture("node-workstation.prom") +
                               "node_filesystem_size_bytes{device=\"/dev/x\"} ?\n",
                           &error);
    QVERIFY(error.contains(QLatin1String("line 45:")));
    // A rejected page yields an empty snapshot, with no kind, volumes or totals kept from the
    // valid lines before the bad one.
    QCOMPARE(int(s.kind), int(ExporterKind::Unknown));
    QVERIFY(s.volumes.isEmpty());
    QVERIFY(s.totals.isEmpty());
}

QTEST_GUILESS_MAIN(TestExporterPage)
#include "test_exporterpage.moc"
