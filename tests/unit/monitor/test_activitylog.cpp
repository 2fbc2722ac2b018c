// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "TempHome.h"
#include "core/ErrorLog.h"
#include "monitor/ActivityLogFiles.h"
#include "platform/fake/FakeAppendFiles.h"
#include "platform/linux/SyncedAppendFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

namespace {
struct LogRig : ContextRig {
    explicit LogRig(const QString& home, AppendFiles& files)
        : ContextRig(home)
        , activity(ctx, files)
    {
        // The clock is replaced in the constructor body, after activity has been built from ctx,
        // so the fake time applies to calls made after construction; fakeClock() depends on this
        // replacement staying in place.
        platform.clock = std::make_unique<FakeClock>();
        // Half a second into a clock second.
        fakeClock().now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 500));
    }
    // Unchecked downcast: valid only while platform.clock is still the FakeClock installed by the
    // constructor.
    FakeClock& fakeClock() { return static_cast<FakeClock&>(*platform.clock); }
    // Log files are named by logFilePath inside this folder, e.g. computer "\\PC" and drive D give
    // PC_D.txt.
    QString folder() const { return ctx.appFolder + "/log"; }

    ActivityLogFiles activity;
};

// Expected text of one activity line: the error-log stamp, the read field and the write field
// joined by tabs and ended with CR LF, the same three fields valuesInTheGeneralNumberForm splits
// apart.
QString lineOf(const QDateTime& when, const QString& read, const QString& write)
{
    return ErrorLog::stamp(when) + '\t' + read + '\t' + write + "\r\n";
}
} // namespace

class TestActivityLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh temporary home for each test keeps files from one test out of the next test's folder
    // listings.
    void init() { QVERIFY(m_home.renew()); }
    // valuesInTheGeneralNumberForm changes the default locale; resetting it to C keeps number text
    // in later tests independent of that row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void atMostOneLinePerClockSecond();
    void valuesInTheGeneralNumberForm_data();
    void valuesInTheGeneralNumberForm();
    void namesNeverLeaveTheLogFolder_data();
    void namesNeverLeaveTheLogFolder();
    void differentNamesNeverShareAFile_data();
    void differentNamesNeverShareAFile();
    void fileThatCannotBeOpenedIsReportedOncePerRebuild();
    void failingWriteIsReportedOncePerRebuild();
    void cycleNeverWaitsForTheLogDisk();
    void realFilesAppendAndSurviveReopening();

private:
    TempHome m_home;
};

void TestActivityLog::atMostOneLinePerClockSecond()
{
    FakeAppendFiles files;
    LogRig rig(m_home.path(), files);
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    const QString path = rig.folder() + "/PC_D.txt";

    const QDateTime first = rig.fakeClock().now;
    rig.activity.LogData(1, 10, 20); // the first change after binding is written at once
    // The clock goes from 05.500 to 05.900, which is still clock second 5.
    rig.fakeClock().advanceMs(400);
    rig.activity.LogData(1, 11, 21); // same clock second: lost
    rig.fakeClock().advanceMs(200);  // the next second has begun
    const QDateTime second = rig.fakeClock().now;
    rig.activity.LogData(1, 12, 22);
    // The clock goes from 06.100 to 06.200, still second 6, so 13/23 is dropped and only two lines
    // reach the file.
    rig.fakeClock().advanceMs(100);
    rig.activity.LogData(1, 13, 23);
    // Contents are read only after flush, because writing can lag behind LogData (see
    // cycleNeverWaitsForTheLogDisk).
    rig.activity.flush();
    QCOMPARE(QString::fromLocal8Bit(files.contents.value(path)),
             lineOf(first, "10", "20") + lineOf(second, "12", "22"));
    // A single open for all four calls: the file stays open between lines until closeFiles.
    QCOMPARE(files.opens, 1);

    // A rebuild closes the file; the rebuilt drive writes its first change at once, appended.
    rig.activity.closeFiles();
    // Emptying and refilling the drive list stands in for a rebuild, so drive 1's next change
    // counts as a first change again.
    rig.ctx.drives.makeEmpty();
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    rig.activity.LogData(1, 14, 24);
    rig.activity.flush();
    QCOMPARE(files.opens, 2);
    QVERIFY(QString::fromLocal8Bit(files.contents.value(path))
                .endsWith(lineOf(rig.fakeClock().now, "14", "24")));
    // Three lines in all, two from before the rebuild and one after, so reopening appended to the
    // file instead of truncating it.
    QCOMPARE(QString::fromLocal8Bit(files.contents.value(path)).count("\r\n"), 3);
}

// Each row gives the default locale, the value passed as read and the text expected in the read
// field: the decimal separator follows the locale, negative values keep their sign, and 1/3 shows
// at most 15 significant digits.
void TestActivityLog::valuesInTheGeneralNumberForm_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("whole") << english << 1048576.0 << "1048576";
    QTest::newRow("fraction") << english << 1536.25 << "1536.25";
    QTest::newRow("decimal comma") << german << 1536.25 << "1536,25";
    QTest::newRow("negative raw difference") << english << -512.0 << "-512";
    QTest::newRow("15 significant digits") << english << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("zero") << english << 0.0 << "0";
}

void TestActivityLog::valuesInTheGeneralNumberForm()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    // formatLine is static and takes the time directly, so no rig or clock is needed. Write is 0,
    // so the last field is "0" with the line end still attached.
    const QString line = QString::fromLocal8Bit(ActivityLogFiles::formatLine(when, value, 0));
    const QStringList fields = line.split('\t');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[1], text);
    QCOMPARE(fields[2], QStringLiteral("0\r\n"));
}

// Rows map a computer name to the file name for drive D. The two leading backslashes are dropped.
// A leading dot, slash, backslash, NUL, control characters, blanks, percent and the UTF-8 bytes of
// non-ASCII characters (ü becomes %C3%BC) are percent-encoded. A name without the leading
// backslashes, including the empty name, gets a tilde in front instead.
void TestActivityLog::namesNeverLeaveTheLogFolder_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("stored form") << "\\\\PC"
                                 << "PC_D.txt";
    QTest::newRow("address") << "\\\\192.168.1.20"
                             << "192.168.1.20_D.txt";
    QTest::newRow("slash") << "\\\\a/b"
                           << "a%2Fb_D.txt";
    QTest::newRow("climbing") << "\\\\../../etc/passwd"
                              << "%2E.%2F..%2Fetc%2Fpasswd_D.txt";
    QTest::newRow("dot dot") << "\\\\.."
                             << "%2E._D.txt";
    QTest::newRow("backslashes") << "\\\\..\\..\\x"
                                 << "%2E.%5C..%5Cx_D.txt";
    QTest::newRow("nul") << QStringLiteral("\\\\a") + QChar(0) + "b"
                         << "a%00b_D.txt";
    QTest::newRow("control and blank") << "\\\\a\nb c"
                                       << "a%0Ab%20c_D.txt";
    QTest::newRow("percent") << "\\\\100%"
                             << "100%25_D.txt";
    QTest::newRow("not the stored form") << "PC"
                                         << "~PC_D.txt";
    QTest::newRow("empty") << ""
                           << "~_D.txt";
    QTest::newRow("non-ASCII") << QStringLiteral("\\\\m\u00fcller") << "m%C3%BCller_D.txt";
}

void TestActivityLog::namesNeverLeaveTheLogFolder()
{
    QFETCH(QString, computer);
    const QString folder = m_home.path() + "/log";
    // The file name is compared first; then an absolute folder equal to the log folder and an
    // unchanged cleanPath show that no path part climbs out of the folder.
    const QString path = ActivityLogFiles::logFilePath(folder, computer, "D");
    QTEST(QFileInfo(path).fileName(), "fileName");
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    QCOMPARE(QDir::cleanPath(path), path);

    // Written for real, it lands in the folder and nowhere else.
    FakeAppendFiles unused;
    LogRig rig(m_home.path(), unused);
    SyncedAppendFiles real;
    ActivityLogFiles activity(rig.ctx, real);
    rig.addDrive("D", "Data", true, computer, true);
    activity.LogData(1, 1, 2);
    // An empty box list means writing raised no error; on failure the first box's text is printed.
    QVERIFY2(rig.box().shown.isEmpty(), qPrintable(rig.box().shown.value(0).text));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    QStringList written;
    // The whole temporary home is walked recursively, so a file that landed anywhere else would
    // show up as an extra entry.
    for (QDirIterator it(m_home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        written.append(it.next());
    QCOMPARE(written, QStringList{path});
}

// Pairs of distinct computer names that must get distinct paths. Percent is itself encoded, so
// "a/b" and "a%2Fb" differ. The tilde separates the bare name from the stored form. Letter case is
// kept. Names long enough to be cut must still differ when they share a long start, and a long
// name must differ from its own cut form.
void TestActivityLog::differentNamesNeverShareAFile_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    const QString longName = "\\\\" + QString(300, 'a');
    QTest::newRow("slash and its code") << "\\\\a/b"
                                        << "\\\\a%2Fb";
    QTest::newRow("slash and underscore") << "\\\\a/b"
                                          << "\\\\a_b";
    QTest::newRow("stored and bare") << "\\\\PC"
                                     << "PC";
    QTest::newRow("two and three backslashes") << "\\\\PC"
                                               << "\\\\\\PC";
    QTest::newRow("letter case") << "\\\\pc"
                                 << "\\\\PC";
    QTest::newRow("long names sharing a start") << longName + "x" << longName + "y";
    // The cut form, given back as a stored-form computer name, must not land on the long name's
    // file.
    QTest::newRow("long name and its cut form")
        << longName << "\\\\" + ActivityLogFiles::fileNameOf(longName);
}

void TestActivityLog::differentNamesNeverShareAFile()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    const QString a = ActivityLogFiles::logFilePath("/f", one, "C");
    const QString b = ActivityLogFiles::logFilePath("/f", other, "C");
    QVERIFY2(a != b, qPrintable(a));
    for (const QString& path : {a, b})
        QVERIFY2(QFileInfo(path).fileName().toUtf8().size() <= 255, qPrintable(path));
}

void TestActivityLog::fileThatCannotBeOpenedIsReportedOncePerRebuild()
{
    FakeAppendFiles files;
    LogRig rig(m_home.path(), files);
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    rig.addDrive("E", "Other", true, "\\\\PC", true);
    // Only drive D's file is refused; drive E is on the same computer and must keep writing.
    files.refused.insert(rig.folder() + "/PC_D.txt");

    // Forty steps of 25 ms take the clock from 05.500 to 06.500. E writes at its first change
    // (05.525) and again when second 6 begins (06.000): two lines.
    for (int tick = 0; tick < 40; ++tick) {
        rig.fakeClock().advanceMs(25);
        rig.activity.LogData(1, tick, tick);
        rig.activity.LogData(2, tick, tick);
    }
    rig.activity.flush();
    QCOMPARE(rig.box().shown.size(), 1);
    // One box for D despite forty attempts, carrying the number, line, refused path and the
    // procedure name.
    QCOMPARE(rig.box().shown.first().text, "Error 70 in line 20: \r\nPermission denied: " +
                                               rig.folder() + "/PC_D.txt in Form.frmMain.LogData");
    // The other drive goes on being logged.
    QCOMPARE(QString::fromLocal8Bit(files.contents.value(rig.folder() + "/PC_E.txt")).count("\r\n"),
             2);

    // The next rebuild tries again and reports again, once.
    rig.activity.closeFiles();
    rig.ctx.drives.makeEmpty();
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    rig.activity.LogData(1, 1, 1);
    rig.fakeClock().advanceMs(2000);
    rig.activity.LogData(1, 2, 2);
    // Two calls two seconds apart after the rebuild add exactly one box: the refused open is
    // retried and reported once per rebuild, not once per call.
    QCOMPARE(rig.box().shown.size(), 2);
    // Once the folder can be written, the file follows at the next rebuild.
    files.refused.clear();
    rig.activity.closeFiles();
    rig.ctx.drives.makeEmpty();
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    rig.activity.LogData(1, 3, 3);
    rig.activity.flush();
    QCOMPARE(QString::fromLocal8Bit(files.contents.value(rig.folder() + "/PC_D.txt")).count("\r\n"),
             1);
    // The successful reopen after the refusal ends adds no box.
    QCOMPARE(rig.box().shown.size(), 2);
}

void TestActivityLog::failingWriteIsReportedOncePerRebuild()
{
    FakeAppendFiles files;
    LogRig rig(m_home.path(), files);
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    rig.addDrive("E", "Other", true, "\\\\PC", true);
    // Opens still succeed; only writes fail.
    files.failWrites = true;
    for (int tick = 0; tick < 5; ++tick) {
        rig.fakeClock().advanceMs(1000);
        rig.activity.LogData(1, tick, tick);
        // The report comes from the writer's thread; the cycle goes on meanwhile.
        rig.activity.flush();
    }
    // Five failed writes, one per second, give a single "Disk full" box.
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(rig.box().shown.first().text,
             QStringLiteral("Error 61 in line 30: \r\nDisk full in Form.frmMain.LogData"));
    // Failed writes do not make the file reopen.
    QCOMPARE(files.opens, 1);

    // Once the disk has room again, the failed drive waits for the rebuild; the other drive's
    // first file goes on.
    files.failWrites = false;
    rig.activity.LogData(1, 9, 9);
    rig.activity.LogData(2, 9, 9);
    rig.activity.flush();
    // The count rises from 1 to 2 only through drive E's first open; drive D stays closed until
    // the next rebuild.
    QCOMPARE(files.opens, 2);
    QCOMPARE(files.synced.value(rig.folder() + "/PC_E.txt").count("\r\n"), 1);
    QCOMPARE(rig.box().shown.size(), 1);
}

void TestActivityLog::cycleNeverWaitsForTheLogDisk()
{
    FakeAppendFiles files;
    LogRig rig(m_home.path(), files);
    // Both modes are on, so the closing count message shows up in logText.
    rig.log.setMode(ErrorLog::Both);
    rig.addDrive("D", "Data", true, "\\\\PC", true);
    const QString path = rig.folder() + "/PC_D.txt";
    // The log's disk stops answering: a cycle that waited for it would never end (the fake
    // stops the test then).
    files.holdDisk();
    rig.activity.LogData(1, 0, 0);
    // The writer is parked inside the held disk before the further calls, so each of them runs
    // while a write is blocked.
    files.waitUntilSomeoneWaits();
    for (int tick = 1; tick <= 10; ++tick) {
        rig.fakeClock().advanceMs(1000);
        rig.activity.LogData(1, tick, tick);
    }
    // closeFiles also returns while the disk is held, and nothing has reached the file yet.
    rig.activity.closeFiles();
    QVERIFY(files.contents.value(path).isEmpty());

    // Once it answers again, every line handed over reaches it, in order, and is synced.
    files.releaseDisk();
    rig.activity.flush();
    const QStringList lines = QString::fromLocal8Bit(files.synced.value(path)).split("\r\n");
    // 11 lines (tick 0 plus ten ticks) and the empty piece after the last CR LF make 12.
    QCOMPARE(lines.size(), 12);
    // Line n must end with tab, n, tab, n, which checks that the lines kept their order.
    for (int tick = 0; tick <= 10; ++tick)
        QVERIFY2(lines[tick].endsWith(QStringLiteral("\t%1\t%1").arg(tick)),
                 qPrintable(lines[tick]));
    QVERIFY(rig.box().shown.isEmpty());
    // At exit the error log tells how many lines were handed over.
    QVERIFY2(rig.logText().contains("MSG: Activity log: 11 lines this run\r\n"),
             qPrintable(rig.logText()));
}

void TestActivityLog::realFilesAppendAndSurviveReopening()
{
    FakeAppendFiles unused;
    LogRig rig(m_home.path(), unused);
    SyncedAppendFiles real;
    ActivityLogFiles activity(rig.ctx, real);
    rig.addDrive("C", "System", true, "\\\\PC", true);
    // A file that already exists before the first LogData must keep its content.
    QFile existing(rig.folder() + "/PC_C.txt");
    QVERIFY(QDir().mkpath(rig.folder()));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("earlier\r\n");
    existing.close();

    activity.LogData(1, 5, 6);
    activity.closeFiles();
    rig.fakeClock().advanceMs(1000);
    // The drive's LogFile is cleared by hand instead of rebuilding the list; the clock has already
    // moved one second, so 7/8 falls in a new second.
    rig.ctx.drives[1].LogFile = 0;
    activity.LogData(1, 7, 8);
    activity.flush();
    QVERIFY(existing.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(existing.readAll()).split("\r\n");
    // Four pieces: the earlier line, two new lines and the empty piece after the last CR LF.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("earlier"));
    QVERIFY(lines[1].endsWith("\t5\t6"));
    QVERIFY(lines[2].endsWith("\t7\t8"));
}

QTEST_GUILESS_MAIN(TestActivityLog)
#include "test_activitylog.moc"
