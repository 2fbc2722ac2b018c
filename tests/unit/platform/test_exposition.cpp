// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote/ExpositionText.h"

#include <QTest>

#include <cmath>

// The text an exporter sends is outside input: what is read must be exactly what the page
// says, and anything not understood rejects the page.
class TestExposition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWantedSamples_data();
    void readsWantedSamples();
    void rejects_data();
    void rejects();
    void skipsOtherMetricsUnread();
    void boundsWhatItKeeps_data();
    void boundsWhatItKeeps();
};

namespace {
// Names must match exactly: m_total and mm extend m but are other metrics.
const QList<QByteArrayView> Wanted{"m", "node_time_seconds"};
} // namespace

void TestExposition::readsWantedSamples_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("label");    // value of label "a" of the last sample
    QTest::addColumn<double>("value");     // of the last sample
    QTest::addColumn<qint64>("timestamp"); // -1: none

    QTest::newRow("plain") << QByteArray("m 12\n") << "" << 12.0 << qint64(-1);
    QTest::newRow("exponent") << QByteArray("m 1.614734336e+09") << "" << 1.614734336e9
                              << qint64(-1);
    QTest::newRow("negative") << QByteArray("m -0.5\n") << "" << -0.5 << qint64(-1);
    QTest::newRow("plus sign") << QByteArray("m +3\n") << "" << 3.0 << qint64(-1);
    QTest::newRow("label") << QByteArray("m{a=\"x\"} 1\n") << "x" << 1.0 << qint64(-1);
    QTest::newRow("escapes") << QByteArray(R"(m{a="q\"b\\n\n"} 1)") << "q\"b\\n\n"
                             << 1.0 << qint64(-1);
    QTest::newRow("utf-8") << QByteArray("m{a=\"Z\xc3\xbcrich\"} 1") << QStringLiteral("Zürich")
                           << 1.0 << qint64(-1);
    QTest::newRow("blanks and trailing comma")
        << QByteArray("m { b = \"1\" , a=\"y\", }   7  \n") << "y" << 7.0 << qint64(-1);
    // A third field is the timestamp in milliseconds, and it is kept as an integer.
    QTest::newRow("timestamp") << QByteArray("m{a=\"t\"} 2 1797168300000\n") << "t" << 2.0
                               << qint64(1797168300000);
    // Only the last sample is checked, so this row shows that the \r before \n does not stick to
    // the value 5.
    QTest::newRow("crlf") << QByteArray("m 4\r\nm 5\r\n") << "" << 5.0 << qint64(-1);
    QTest::newRow("comments and blank lines")
        << QByteArray("# HELP m what\n# TYPE m counter\n\n   \nm 6\n# end\n") << "" << 6.0
        << qint64(-1);
    // Out-of-range exponents are not errors: overflow reads as infinity, and underflow reads as
    // zero.
    QTest::newRow("beyond a double") << QByteArray("m 1e+400") << "" << qInf() << qint64(-1);
    QTest::newRow("below a double") << QByteArray("m 1e-400") << "" << 0.0 << qint64(-1);
    QTest::newRow("positive infinity") << QByteArray("m +Inf") << "" << qInf() << qint64(-1);
    QTest::newRow("negative infinity") << QByteArray("m -Inf") << "" << -qInf() << qint64(-1);
}

void TestExposition::readsWantedSamples()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, label);
    QFETCH(double, value);
    QFETCH(qint64, timestamp);

    const ExpositionPage page = parseExposition(text, Wanted);
    QVERIFY2(page.ok(), qPrintable(page.error));
    QVERIFY(!page.samples.isEmpty());
    const ExpositionSample& s = page.samples.last();
    QCOMPARE(s.metric, QByteArray("m"));
    QCOMPARE(s.label("a"), label);
    QCOMPARE(s.value, value);
    QCOMPARE(s.timestampMs.value_or(-1), timestamp);
}

void TestExposition::rejects_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("no value") << QByteArray("m\n");
    QTest::newRow("no value after labels") << QByteArray("m{a=\"x\"}\n");
    QTest::newRow("not a number") << QByteArray("m 12abc\n");
    QTest::newRow("hexadecimal") << QByteArray("m 0x10\n");
    QTest::newRow("two signs") << QByteArray("m +-1\n");
    QTest::newRow("unknown escape") << QByteArray(R"(m{a="\t"} 1)");
    QTest::newRow("unclosed quote") << QByteArray("m{a=\"x} 1\n");
    QTest::newRow("unquoted label value") << QByteArray("m{a=x} 1\n");
    QTest::newRow("labels not closed") << QByteArray("m{a=\"x\" 1\n");
    QTest::newRow("label without a name") << QByteArray("m{=\"x\"} 1\n");
    QTest::newRow("label given twice") << QByteArray("m{a=\"x\",a=\"y\"} 1\n");
    QTest::newRow("text after the timestamp") << QByteArray("m 1 2 3\n");
    // The timestamp must be an integer; a fraction rejects the page instead of being rounded.
    QTest::newRow("fractional timestamp") << QByteArray("m 1 2.5\n");
    QTest::newRow("not UTF-8") << QByteArray("m{a=\"\xff\xfe\"} 1\n");
    // A line that starts with a brace has no metric name, and it rejects the page even after a
    // good line.
    QTest::newRow("line without a metric name") << QByteArray("m 1\n{a=\"x\"} 1\n");
    // The explicit length of 10 keeps the embedded NUL byte and the final newline, which the
    // C-string constructor would cut off at the NUL.
    QTest::newRow("binary") << QByteArray("m 1\n\x16\x03\x01\x02\x00\n", 10);
    // A bad line after valid ones still discards the samples already read, as rejects() checks.
    QTest::newRow("bad line after good ones") << QByteArray("m 1\nm 2\nm two\n");
}

void TestExposition::rejects()
{
    QFETCH(QByteArray, text);
    const ExpositionPage page = parseExposition(text, Wanted);
    QVERIFY(!page.ok());
    QVERIFY2(page.error.startsWith(QLatin1String("line ")), qPrintable(page.error));
    QVERIFY(page.samples.isEmpty());
}

void TestExposition::skipsOtherMetricsUnread()
{
    // Another metric's line is not ours to judge beyond its name.
    const ExpositionPage page = parseExposition(
        "other{x=\"\\t\"} not-a-number\nm_total 1\nmm 2\nm 3\nnode_time_seconds 4\n", Wanted);
    QVERIFY2(page.ok(), qPrintable(page.error));
    // Of the five lines only "m 3" and "node_time_seconds 4" are kept, in page order; the other
    // three are dropped by name.
    QCOMPARE(page.samples.size(), 2);
    QCOMPARE(page.samples[0].value, 3.0);
    QCOMPARE(page.samples[1].metric, QByteArray("node_time_seconds"));
}

void TestExposition::boundsWhatItKeeps_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");

    // Six samples of four bytes make 24 bytes, far under maxBytes of 100, so the sixth row fails
    // on the sample count alone.
    QTest::newRow("samples at the limit") << QByteArray("m 1\n").repeated(5) << true;
    QTest::newRow("samples beyond the limit") << QByteArray("m 1\n").repeated(6) << false;
    QTest::newRow("labels at the limit") << QByteArray("m{a=\"\",b=\"\",c=\"\"} 1") << true;
    QTest::newRow("labels beyond the limit")
        << QByteArray("m{a=\"\",b=\"\",c=\"\",d=\"\"} 1") << false;
    QTest::newRow("label value at the limit") << "m{a=\"" + QByteArray(8, 'x') + "\"} 1" << true;
    QTest::newRow("label value beyond the limit")
        << "m{a=\"" + QByteArray(9, 'x') + "\"} 1" << false;
    // 101 comment bytes hold no sample and no bad line, so only the byte limit of 100 can reject
    // them.
    QTest::newRow("page beyond the limit") << QByteArray(101, '#') << false;
}

void TestExposition::boundsWhatItKeeps()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    ExpositionLimits limits;
    limits.maxBytes = 100;
    limits.maxSamples = 5;
    limits.maxLabels = 3;
    limits.maxLabelValue = 8;
    const ExpositionPage page = parseExposition(text, Wanted, limits);
    QCOMPARE(page.ok(), ok);
    // When a limit is crossed, nothing is kept, not even the samples read before it.
    QCOMPARE(page.samples.isEmpty(), !ok);
}

QTEST_GUILESS_MAIN(TestExposition)
#include "test_exposition.moc"
