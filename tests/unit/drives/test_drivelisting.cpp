// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveListing.h"
#include "drives/DrivesApi.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/fake/FakeRemoteVolumes.h"

#include <QTest>
#include <QTextStream>

namespace {
// Passing PC both as the computer asked for and as this computer's name makes list(PC, ...) report
// the local drives.
const QString PC = QStringLiteral(R"(\\PC)");

struct Listing {
    int status;
    QString out;
    QString err;
};

// Builds two fake local volumes: C labelled System on "/", and D with an empty label mounted on a
// path with a space in it. "/" has 2048 bytes in all and 1024 free; the other has 1099511627776
// bytes in all and 1073741824 free. The remote side is empty, so any other computer has no drives.
Listing list(const QString& computer, bool forPeople)
{
    FakeLocalVolumes local;
    local.list = {{'C', "/", "/dev/sda1", "ext4", "System", 8, 1},
                  {'D', "/mnt/big data", "/dev/sdb1", "btrfs", "", 8, 17}};
    local.spaces = {{"/", {VolumeSpace{2048, 1024}}},
                    {"/mnt/big data", {VolumeSpace{1099511627776, 1073741824}}}};
    FakeRemoteVolumes remote;
    DrivesApi api(local, remote);
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int status = printDriveList(api, computer, PC, forPeople, o, e);
    // QTextStream buffers its writes, so both streams are flushed before the strings are copied
    // into the result.
    o.flush();
    e.flush();
    return {status, out, err};
}
} // namespace

class TestDriveListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forScripts();
    void forPeople();
    void noDrive();
    void computerArgument_data();
    void computerArgument();
};

// Script output is one tab-separated line per drive: letter, label, total bytes, free bytes, file
// system and mount point. D has no label, so its mount point fills the label field too.
void TestDriveListing::forScripts()
{
    const Listing l = list(PC, false);
    QCOMPARE(l.status, 0);
    QCOMPARE(l.out, QString("C\tSystem\t2048\t1024\text4\t/\n"
                            "D\t/mnt/big data\t1099511627776\t1073741824\tbtrfs\t/mnt/big data\n"));
    QVERIFY(l.err.isEmpty());
}

// People get binary units with two decimals. 2048 bytes shows as 2.00 KB, and 1073741824 bytes as
// 1.00 GB. 1099511627776 bytes is 1024 × 1073741824, so it shows as 1024.00 GB and never goes up
// to TB. Columns are padded so that they line up.
void TestDriveListing::forPeople()
{
    const Listing l = list(PC, true);
    QCOMPARE(l.status, 0);
    QCOMPARE(l.out,
             QString("Drive  Label                Size     Free  File system  Mount point\n"
                     "C:     System            2.00 KB  1.00 KB  ext4         /\n"
                     "D:     /mnt/big data  1024.00 GB  1.00 GB  btrfs        /mnt/big data\n"));
}

// A computer the fake remote does not know gives status 1, nothing on standard output and a single
// error line.
void TestDriveListing::noDrive()
{
    const Listing l = list(R"(\\SRV)", false);
    QCOMPARE(l.status, 1);
    QVERIFY(l.out.isEmpty());
    QCOMPARE(
        l.err,
        QString(
            R"(glintora: the computer \\SRV could not be found or has no drive that can be monitored)") +
            "\n");
}

// Each row gives what the user typed and the computer name it should become. Empty means this
// computer. A bare name gets the leading backslashes. A host and port is kept whole. An exporter
// URL keeps only its host and port.
void TestDriveListing::computerArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("computer");
    QTest::newRow("none") << "" << PC;
    QTest::newRow("bare name") << "SRV"
                               << R"(\\SRV)";
    QTest::newRow("computer name") << R"(\\SRV)"
                                   << R"(\\SRV)";
    QTest::newRow("name and port") << "127.0.0.1:9100"
                                   << R"(\\127.0.0.1:9100)";
    QTest::newRow("exporter url") << "http://127.0.0.1:9100/metrics"
                                  << R"(\\127.0.0.1:9100)";
    // This computer keeps the name the system gives it.
    QTest::newRow("this computer in other letters") << "pc" << PC;
    // Not a name: looked for as typed, and reported as not found.
    QTest::newRow("no name") << "two words"
                             << R"(\\two words)";
}

void TestDriveListing::computerArgument()
{
    QFETCH(QString, argument);
    // The leading :: calls the free function computerArgument, not the test slot of the same name.
    QTEST(::computerArgument(argument, PC), "computer");
}

QTEST_GUILESS_MAIN(TestDriveListing)
#include "test_drivelisting.moc"
