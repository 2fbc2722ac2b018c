// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/MountTable.h"

#include <QTest>

// Tests MountTable's undoing of the kernel's octal escapes in one field and its parsing of whole
// mount-table text, one entry per good line.
class TestMountTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unescape_data();
    void unescape();
    void fields();
    void skipsMalformedLines();
};

void TestMountTable::unescape_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QByteArray("/mnt/data") << QString("/mnt/data");
    // Three octal digits after a backslash stand for one character; here \040 becomes the space
    // the expected path shows.
    QTest::newRow("space") << QByteArray("/mnt/my\\040disk") << QString("/mnt/my disk");
    QTest::newRow("tab newline backslash")
        << QByteArray("/a\\011b\\012c\\134d") << QString("/a\tb\nc\\d");
    QTest::newRow("utf-8 stays") << QByteArray("/media/J\xc3\xbcrgen") << QString("/media/Jürgen");
    // 8 is not an octal digit, so the backslash and the digits are kept as written.
    QTest::newRow("not octal") << QByteArray("/x\\08y") << QString("/x\\08y");
    // Only two digits follow the backslash before the field ends, so nothing is decoded.
    QTest::newRow("cut short at the end") << QByteArray("/x\\04") << QString("/x\\04");
}

void TestMountTable::unescape()
{
    QFETCH(QByteArray, field);
    QTEST(MountTable::unescape(field), "path");
}

void TestMountTable::fields()
{
    // Optional fields before the dash vary in number.
    const auto entries = MountTable::parse("36 35 98:0 /mnt1 /mnt\\040two rw,noatime master:1 "
                                           "shared:2 - ext3 /dev/root rw,errors=continue\n"
                                           "40 1 0:31 /@ / rw - btrfs /dev/nvme0n1p2 rw\n");
    QCOMPARE(entries.size(), 2);
    // The third field, 98:0, is split at its colon into major 98 and minor 0.
    QCOMPARE(entries[0].major, 98u);
    QCOMPARE(entries[0].minor, 0u);
    QCOMPARE(entries[0].root, QString("/mnt1"));
    QCOMPARE(entries[0].mountPoint, QString("/mnt two"));
    QCOMPARE(entries[0].fileSystem, QString("ext3"));
    QCOMPARE(entries[0].source, QString("/dev/root"));
    QCOMPARE(entries[1].major, 0u);
    QCOMPARE(entries[1].minor, 31u);
    QCOMPARE(entries[1].root, QString("/@"));
}

void TestMountTable::skipsMalformedLines()
{
    // Four of these lines are dropped: "garbage" has too few fields, "x:y" has no numbers, one has
    // no dash, and the empty line has nothing; only /ok survives.
    const auto entries = MountTable::parse("garbage\n"
                                           "1 2 x:y / / rw - ext4 /dev/sda1 rw\n"
                                           "1 2 8:1 / / rw ext4 /dev/sda1 rw no dash here\n"
                                           "\n"
                                           "3 1 8:2 / /ok rw - ext4 /dev/sda2 rw\n");
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].mountPoint, QString("/ok"));
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "test_mounttable.moc"
