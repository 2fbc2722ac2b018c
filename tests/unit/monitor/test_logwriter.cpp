// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/LogWriter.h"

#include "base/GlintoraError.h"
#include "platform/fake/FakeAppendFiles.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Long enough that no sync in a test comes from the interval running out.
constexpr auto Never = std::chrono::hours(1);

QByteArray lineOf(int n)
{
    return QByteArray::number(n) + "\r\n";
}

QByteArray linesOf(int first, int last)
{
    QByteArray lines;
    for (int n = first; n <= last; ++n)
        lines += lineOf(n);
    return lines;
}
} // namespace

class TestLogWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesKeepTheirOrderPerFile_data();
    void linesKeepTheirOrderPerFile();
    void callerNeverWaitsForAHeldDisk();
    void linesWrittenWhileTheDiskIsBusyShareOneSync();
    void endingWritesAndSyncsEveryQueuedLine();
    void closedFilesAreSyncedBeforeTheyClose();
    void failureIsSaidOncePerFile();
    void fullQueueRefusesLinesUntilTheDiskCatchesUp();
};

void TestLogWriter::linesKeepTheirOrderPerFile_data()
{
    QTest::addColumn<QList<int>>("fileOfLine"); // line n goes to file fileOfLine[n]
    QTest::newRow("one file") << QList<int>{0, 0, 0, 0};
    QTest::newRow("two files taking turns") << QList<int>{0, 1, 0, 1, 0};
    QTest::newRow("two files in runs") << QList<int>{0, 0, 0, 1, 1, 0, 1};
}

void TestLogWriter::linesKeepTheirOrderPerFile()
{
    QFETCH(QList<int>, fileOfLine);
    FakeAppendFiles files;
    LogWriter writer(LogWriter::DefaultCapacity, Never);
    const QStringList paths{"/a", "/b"};
    const QList<LogWriter::FileId> ids{writer.adopt(files.open(paths[0])),
                                       writer.adopt(files.open(paths[1]))};
    QByteArray expected[2];
    for (int n = 0; n < fileOfLine.size(); ++n) {
        QVERIFY(writer.append(ids[fileOfLine[n]], lineOf(n)));
        expected[fileOfLine[n]] += lineOf(n);
    }
    writer.flush();
    for (int f = 0; f < 2; ++f) {
        QCOMPARE(files.contents.value(paths[f]), expected[f]);
        // Flushed: on the disk, not just written.
        QCOMPARE(files.synced.value(paths[f]), expected[f]);
    }
}

void TestLogWriter::callerNeverWaitsForAHeldDisk()
{
    FakeAppendFiles files;
    LogWriter writer(LogWriter::DefaultCapacity, Never);
    const LogWriter::FileId first = writer.adopt(files.open("/a"));
    // The disk stops answering once the writer has the first line. A caller that waited for
    // it here would wait for good (the fake stops the test then).
    files.holdDisk();
    QVERIFY(writer.append(first, lineOf(0)));
    files.waitUntilSomeoneWaits();
    for (int n = 1; n <= 100; ++n)
        QVERIFY(writer.append(first, lineOf(n)));
    const LogWriter::FileId second = writer.adopt(files.open("/b"));
    QVERIFY(writer.append(second, lineOf(0)));
    writer.closeAll();
    QVERIFY(files.contents.value("/a").isEmpty());

    files.releaseDisk();
    writer.flush();
    QCOMPARE(files.synced.value("/a"), linesOf(0, 100));
    QCOMPARE(files.synced.value("/b"), lineOf(0));
}

void TestLogWriter::linesWrittenWhileTheDiskIsBusyShareOneSync()
{
    FakeAppendFiles files;
    LogWriter writer(LogWriter::DefaultCapacity, Never);
    const LogWriter::FileId file = writer.adopt(files.open("/a"));
    files.holdDisk();
    QVERIFY(writer.append(file, lineOf(0)));
    files.waitUntilSomeoneWaits();
    for (int n = 1; n < 50; ++n)
        QVERIFY(writer.append(file, lineOf(n)));
    files.releaseDisk();
    writer.flush();
    QCOMPARE(files.synced.value("/a"), linesOf(0, 49));
    // The first line is synced at once (no sync yet), the 49 that waited behind it by the
    // flush: a sync per line would make 50.
    QCOMPARE(files.syncs, 2);
}

void TestLogWriter::endingWritesAndSyncsEveryQueuedLine()
{
    FakeAppendFiles files;
    {
        LogWriter writer(LogWriter::DefaultCapacity, Never);
        const LogWriter::FileId file = writer.adopt(files.open("/a"));
        files.holdDisk();
        QVERIFY(writer.append(file, lineOf(0)));
        files.waitUntilSomeoneWaits();
        for (int n = 1; n < 1000; ++n)
            QVERIFY(writer.append(file, lineOf(n)));
        files.releaseDisk();
    }
    QCOMPARE(files.synced.value("/a"), linesOf(0, 999));
}

void TestLogWriter::closedFilesAreSyncedBeforeTheyClose()
{
    FakeAppendFiles files;
    LogWriter writer(LogWriter::DefaultCapacity, Never);
    const LogWriter::FileId old = writer.adopt(files.open("/a"));
    QVERIFY(writer.append(old, lineOf(1)));
    QVERIFY(writer.append(old, lineOf(2)));
    writer.closeAll();
    // A line for a closed file goes nowhere; the next file's lines go on.
    QVERIFY(writer.append(old, lineOf(3)));
    const LogWriter::FileId reopened = writer.adopt(files.open("/a"));
    QVERIFY(writer.append(reopened, lineOf(4)));
    writer.flush();
    QCOMPARE(files.synced.value("/a"), lineOf(1) + lineOf(2) + lineOf(4));
}

void TestLogWriter::failureIsSaidOncePerFile()
{
    FakeAppendFiles files;
    LogWriter writer(LogWriter::DefaultCapacity, Never);
    QSignalSpy failed(&writer, &LogWriter::failed);
    const LogWriter::FileId bad = writer.adopt(files.open("/a"));
    files.failWrites = true;
    for (int n = 0; n < 5; ++n)
        QVERIFY(writer.append(bad, lineOf(n)));
    writer.flush();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().value(0).value<quint64>(), bad);
    QCOMPARE(failed.first().value(1).toInt(), int(GlintoraError::DiskFull));

    // Another file that can be written is not held back by the failed one.
    files.failWrites = false;
    const LogWriter::FileId good = writer.adopt(files.open("/b"));
    QVERIFY(writer.append(bad, lineOf(5)));
    QVERIFY(writer.append(good, lineOf(6)));
    writer.flush();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(files.synced.value("/b"), lineOf(6));
    QVERIFY(files.contents.value("/a").isEmpty());
}

void TestLogWriter::fullQueueRefusesLinesUntilTheDiskCatchesUp()
{
    FakeAppendFiles files;
    LogWriter writer(3, Never);
    const LogWriter::FileId file = writer.adopt(files.open("/a"));
    files.holdDisk();
    QVERIFY(writer.append(file, lineOf(0)));
    files.waitUntilSomeoneWaits();
    // The writer holds line 0; three more fill the queue.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(writer.append(file, lineOf(n)));
    QVERIFY(!writer.append(file, lineOf(4)));
    files.releaseDisk();
    writer.flush();
    QVERIFY(writer.append(file, lineOf(5)));
    writer.flush();
    QCOMPARE(files.synced.value("/a"), linesOf(0, 3) + lineOf(5));
}

QTEST_GUILESS_MAIN(TestLogWriter)
#include "test_logwriter.moc"
