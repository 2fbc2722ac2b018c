// SPDX-License-Identifier: GPL-3.0-or-later
#include "GzipPack.h"
#include "platform/remote/Gunzip.h"

#include <QTest>

// Compressed exporter answers: unpacked whole and within the bound, or refused with a reason.
class TestGunzip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unpacks_data();
    void unpacks();
};

namespace {
// This is 4 MiB. The rows also test the bound at the page's own size, where the limit is exact.
constexpr qsizetype Limit = 4 * 1024 * 1024;

QByteArray page()
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "node_disk_read_bytes_total{device=\"sd" + QByteArray::number(i) + "\"} " +
                QByteArray::number(i * 4096) + "\n";
    return text;
}
} // namespace

void TestGunzip::unpacks_data()
{
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("reason"); // empty: unpacks to `expected`

    const QByteArray text = page();
    const QByteArray packed = gzipPack(text);
    QTest::newRow("a page") << packed << Limit << text << QString();
    // The limit is inclusive: a page of exactly `limit` bytes unpacks, while one byte less refuses
    // it.
    QTest::newRow("exactly the limit") << packed << text.size() << text << QString();
    QTest::newRow("one byte over the limit")
        << packed << text.size() - 1 << QByteArray() << "unpacks to more than";
    // An empty page is a valid result, with a value holding no bytes, unlike the "nothing" row,
    // which fails as cut short.
    QTest::newRow("an empty page") << gzipPack("") << Limit << QByteArray() << QString();
    // 5 MiB of one byte packs into a few kilobytes.
    const QByteArray bomb = gzipPack(QByteArray(5 * 1024 * 1024, ' '));
    QTest::newRow("bomb") << bomb << Limit << QByteArray() << "unpacks to more than";
    QTest::newRow("cut in the middle")
        << packed.left(packed.size() / 2) << Limit << QByteArray() << "cut short";
    QTest::newRow("cut before the trailer")
        << packed.left(packed.size() - 4) << Limit << QByteArray() << "cut short";
    // Ten bytes are gzip's fixed header alone, with no compressed data after it.
    QTest::newRow("only the header") << packed.left(10) << Limit << QByteArray() << "cut short";
    QTest::newRow("nothing") << QByteArray() << Limit << QByteArray() << "cut short";
    QTest::newRow("not gzip") << text << Limit << QByteArray() << "broken";
    QByteArray badCheck = packed;
    // XOR with 0x5a changes the byte five from the end, which is the last byte of the CRC-32 in
    // gzip's eight-byte trailer. The data still inflates, but the checksum no longer matches.
    badCheck[badCheck.size() - 5] = char(badCheck.at(badCheck.size() - 5) ^ 0x5a);
    QTest::newRow("wrong checksum") << badCheck << Limit << QByteArray() << "broken";
    // Bytes after a complete gzip member are refused instead of being ignored.
    QTest::newRow("bytes after the end")
        << packed + "junk" << Limit << QByteArray() << "after its end";
}

void TestGunzip::unpacks()
{
    QFETCH(QByteArray, packed);
    QFETCH(qsizetype, limit);
    QFETCH(QByteArray, expected);
    QFETCH(QString, reason);

    QString error;
    const std::optional<QByteArray> out = Gunzip::unpack(packed, limit, &error);
    // An empty reason means success is expected; `error` is printed only to explain a failure.
    if (reason.isEmpty()) {
        QVERIFY2(out.has_value(), qPrintable(error));
        QCOMPARE(*out, expected);
        return;
    }
    QVERIFY(!out.has_value());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestGunzip)
#include "test_gunzip.moc"
