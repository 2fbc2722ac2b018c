// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DriveTable.h"
#include "drives/DriveOrder.h"

#include <QTest>

namespace {
// Drives on this computer are written as a bare letter in the lists below.
const QString Local = QStringLiteral(R"(\\PC)");

// Each string is either "letter" or "computer letter", split at the last space. With no space the
// computer is Local. DriveCount is set to the number of records appended.
DriveTable tableOf(const QStringList& drives)
{
    DriveTable t;
    for (const QString& d : drives) {
        DriveRecord& r = t[t.append()];
        const qsizetype at = d.lastIndexOf(' ');
        r.Computer = at < 0 ? Local : d.left(at);
        r.Letter = d.mid(at + 1);
        r.DriveText = r.Letter + ": x";
    }
    t.DriveCount = qint16(t.size());
    return t;
}

// Reads the table from record 1 to record size, because records are numbered from 1. Local drives
// are written back as a bare letter.
QStringList order(const DriveTable& t)
{
    QStringList out;
    for (int i = 1; i <= t.size(); ++i)
        out.append(t[i].Computer == Local ? t[i].Letter : t[i].Computer + ' ' + t[i].Letter);
    return out;
}
} // namespace

class TestDriveOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys();
    void sort_data();
    void sort();
};

// Keys are "0" plus the letter for this computer's drives and computer plus letter for others. The
// comparison is exact, so \\pc is not Local.
void TestDriveOrder::keys()
{
    const DriveTable t = tableOf({"C", R"(\\SERVER D)", R"(\\pc E)"});
    QCOMPARE(DriveOrder::GetDNO(t, 1, Local), QString("0C"));
    QCOMPARE(DriveOrder::GetDNO(t, 2, Local), QString(R"(\\SERVERD)"));
    // Another spelling of this computer's name is another computer.
    QCOMPARE(DriveOrder::GetDNO(t, 3, Local), QString(R"(\\pcE)"));
}

void TestDriveOrder::sort_data()
{
    // Each expected order is the GetDNO keys sorted in descending character-code order. '\' is
    // above '0', so remote drives come before local ones. \\B comes before \\A, and lowercase s
    // comes before S.
    QTest::addColumn<QStringList>("watched");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("local and remote") << QStringList{"C", "D", "E", R"(\\SRV C)", R"(\\SRV D)"}
                                      << QStringList{R"(\\SRV D)", R"(\\SRV C)", "E", "D", "C"};
    QTest::newRow("shuffled") << QStringList{"D", R"(\\SRV C)", "C", R"(\\SRV D)", "E"}
                              << QStringList{R"(\\SRV D)", R"(\\SRV C)", "E", "D", "C"};
    QTest::newRow("computers from last to first")
        << QStringList{R"(\\A Z)", R"(\\B C)", "Z"} << QStringList{R"(\\B C)", R"(\\A Z)", "Z"};
    QTest::newRow("by character code: upper case before lower")
        << QStringList{R"(\\srv C)", R"(\\SRV C)"} << QStringList{R"(\\srv C)", R"(\\SRV C)"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void TestDriveOrder::sort()
{
    QFETCH(QStringList, watched);
    DriveTable t = tableOf(watched);
    DriveOrder::OrganizeDrives(t, Local);
    QTEST(order(t), "sorted");
}

QTEST_GUILESS_MAIN(TestDriveOrder)
#include "test_driveorder.moc"
