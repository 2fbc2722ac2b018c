// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/SizeText.h"

#include <QTest>

class TestSizeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data();
    void sizes();
};

void TestSizeText::sizes_data()
{
    // Each row pairs a byte count with its expected text: the count is divided by 1024 per unit up
    // to GB and printed with two decimals, a tie going to the even neighbour, so 1152 / 1024 =
    // 1.125 gives 1.12 and 1408 / 1024 = 1.375 gives 1.38.
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.00 bytes";
    QTest::newRow("512") << 512.0 << "512.00 bytes";
    QTest::newRow("just below a KB") << 1023.0 << "1023.00 bytes";
    QTest::newRow("one KB") << 1024.0 << "1.00 KB";
    QTest::newRow("12.5 KB") << 12800.0 << "12.50 KB";
    QTest::newRow("half to even, down") << 1152.0 << "1.12 KB";    // 1.125
    QTest::newRow("half to even, up") << 1408.0 << "1.38 KB";      // 1.375
    // 1048575 / 1024 = 1023.999 is below 1024, so KB is kept and only the rounding makes it
    // 1024.00.
    QTest::newRow("just below a MB") << 1048575.0 << "1024.00 KB"; // 1023.999
    QTest::newRow("one MB") << 1048576.0 << "1.00 MB";
    QTest::newRow("one GB") << 1073741824.0 << "1.00 GB";
    QTest::newRow("37.25 GB") << 37.25 * 1073741824.0 << "37.25 GB";
    QTest::newRow("12.34 GB") << 13249974108.0 << "12.34 GB";
    // 4398046511104 is 4096 × 1073741824; GB is the largest unit, so larger counts just grow past
    // 1024 GB.
    QTest::newRow("four TB stay in GB") << 4398046511104.0 << "4096.00 GB";
}

void TestSizeText::sizes()
{
    QFETCH(double, bytes);
    QTEST(SizeText(bytes), "text");
}

QTEST_GUILESS_MAIN(TestSizeText)
#include "test_sizetext.moc"
