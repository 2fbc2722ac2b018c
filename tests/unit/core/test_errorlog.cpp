// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how ErrorLog filters entries by mode and level, how a written line is laid out, what
// closing does, that entries from separate instances add up, and that a file that cannot be
// written is reported once. Each test writes through an ErrorLog built over a path in a temporary
// folder, a FakeClock, and an ErrorReport that shows its text on a FakeMessageBox. It then reads
// back the file or the box. init must run before every test and row, since it picks the path and
// empties the box.
class TestErrorLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void filter_data();
    void filter();
    void lineFormat();
    void closeWithNothingWrittenInModeBoth();
    void appendsAcrossRuns();
    void unwritableLogIsReportedOnce();

private:
    QByteArray fileText() const;

    QTemporaryDir m_dir;
    QString m_path;
    FakeClock m_clock;
    FakeMessageBox m_box;
};

void TestErrorLog::init()
{
    // The name joins the test function and the data tag, with blanks turned into underscores, so
    // every row of filter gets its own file and a file left by one row cannot satisfy the next
    // row's check.
    m_path = m_dir.filePath(QStringLiteral("errorLog-%1.txt").arg(QTest::currentTestFunction()) +
                            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    m_box.shown.clear();
}

QByteArray TestErrorLog::fileText() const
{
    QFile f(m_path);
    // A missing or unreadable file reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestErrorLog::filter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("prefix"); // empty: nothing written

    // Mode 0 writes nothing; 1 writes only level 1 with "ERR: "; 2 writes only level 2 with "MSG:
    // "; 3 writes both, and any other level (7 here) is written as a message.
    QTest::newRow("off drops errors") << 0 << 1 << QByteArray();
    QTest::newRow("off drops messages") << 0 << 2 << QByteArray();
    QTest::newRow("errors keeps errors") << 1 << 1 << QByteArray("ERR: ");
    QTest::newRow("errors drops messages") << 1 << 2 << QByteArray();
    QTest::newRow("messages drops errors") << 2 << 1 << QByteArray();
    QTest::newRow("messages keeps messages") << 2 << 2 << QByteArray("MSG: ");
    QTest::newRow("both keeps errors") << 3 << 1 << QByteArray("ERR: ");
    QTest::newRow("both keeps messages") << 3 << 2 << QByteArray("MSG: ");
    QTest::newRow("both writes other levels as messages") << 3 << 7 << QByteArray("MSG: ");
    QTest::newRow("errors drops other levels") << 1 << 7 << QByteArray();
}

void TestErrorLog::filter()
{
    QFETCH(int, mode);
    QFETCH(int, level);
    QFETCH(QByteArray, prefix);
    ErrorReport report(m_box);
    {
        ErrorLog log(m_path, m_clock, report);
        log.setMode(mode);
        log.LogError(QStringLiteral("hello"), level);
    }
    if (prefix.isEmpty()) {
        QVERIFY2(!QFile::exists(m_path), "no file may be created for a filtered entry");
        return;
    }
    const QByteArray text = fileText();
    // The text before the tab is the time stamp, which depends on the clock and the locale, so
    // only the end is compared; a single "\r\n" means a single entry.
    QVERIFY(text.endsWith("\t" + prefix + "hello\r\n"));
    QCOMPARE(text.count("\r\n"), 1);
}

void TestErrorLog::lineFormat()
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QByteArray line =
        ErrorLog::formatLine(when, QStringLiteral("Lost\r\nError 462: gone"), ErrorLog::Error);
    // The date part follows the system locale's short format, so it is built the same way rather
    // than written out.
    const QLocale locale = QLocale::system();
    const QByteArray date = locale.toString(when.date(), QLocale::ShortFormat).toLocal8Bit();
    QVERIFY2(line.startsWith(date + ' '), line.constData());
    // A message with a line break spans two lines, the second starting with "Error ".
    QVERIFY(line.endsWith("\tERR: Lost\r\nError 462: gone\r\n"));
    const QByteArray stamp = line.left(line.indexOf('\t'));
    // Both spellings of the hour are accepted, as locales differ in padding it.
    QVERIFY2(stamp.contains("05:06:07") || stamp.contains("5:06:07"), stamp.constData());
}

void TestErrorLog::closeWithNothingWrittenInModeBoth()
{
    ErrorReport report(m_box);
    ErrorLog log(m_path, m_clock, report);
    log.setMode(ErrorLog::Both);
    // In mode Both, a close while no file is open writes one empty message entry.
    log.close();
    const QByteArray text = fileText();
    QVERIFY(text.endsWith("\tMSG: \r\n"));
    QCOMPARE(text.count('\n'), 1);
    // With an open file, the close request closes it and writes nothing.
    log.close();
    QCOMPARE(fileText(), text);
}

void TestErrorLog::appendsAcrossRuns()
{
    ErrorReport report(m_box);
    // Each pass builds a new log on the same path; both entries must survive, so opening appends
    // rather than truncates.
    for (int run = 0; run < 2; ++run) {
        ErrorLog log(m_path, m_clock, report);
        log.setMode(ErrorLog::ErrorsOnly);
        log.LogError(QStringLiteral("run %1").arg(run), ErrorLog::Error);
        log.close();
    }
    const QByteArray text = fileText();
    QVERIFY(text.contains("ERR: run 0\r\n"));
    QVERIFY(text.contains("ERR: run 1\r\n"));
    QCOMPARE(text.count("\r\n"), 2);
}

void TestErrorLog::unwritableLogIsReportedOnce()
{
    ErrorReport report(m_box);
    // The folders in this path do not exist, so every write fails.
    ErrorLog log(m_dir.filePath(QStringLiteral("missing/dir/errorLog.txt")), m_clock, report);
    log.setMode(ErrorLog::Both);
    for (int i = 0; i < 5; ++i)
        log.LogError(QStringLiteral("entry"), ErrorLog::Message);
    // Five failing writes give one box, not five.
    QCOMPARE(m_box.shown.size(), 1);
    // Either of two codes is accepted; the line is 0 and the text ends with the LogError procedure
    // of frmMain.
    QVERIFY2(m_box.shown.first().text.startsWith(QStringLiteral("Error 76 in line 0: \r\n")) ||
                 m_box.shown.first().text.startsWith(QStringLiteral("Error 53 in line 0: \r\n")),
             qPrintable(m_box.shown.first().text));
    QVERIFY(m_box.shown.first().text.endsWith(QStringLiteral(" in Form.frmMain.LogError")));
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "test_errorlog.moc"
