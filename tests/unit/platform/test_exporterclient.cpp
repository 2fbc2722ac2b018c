// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExporterFixture.h"
#include "ExporterStub.h"
#include "GzipPack.h"
#include "base/GlintoraError.h"
#include "platform/RemoteTiming.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/remote/ExporterCounters.h"
#include "platform/remote/ExporterHub.h"
#include "platform/remote/ExporterVolumes.h"

#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Other computers over a tiny exporter on the loopback address: their drives and letters,
// their rates, and every way a computer can fail to answer.
class TestExporterClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsDrivesWithLetters_data();
    void listsDrivesWithLetters();
    void keepsLettersPerComputer();
    void rewritesTheLettersOnlyWhenTheyChange();
    void writesTheLettersAtMostEveryTenSeconds_data();
    void writesTheLettersAtMostEveryTenSeconds();
    void followsEveryPage_data();
    void followsEveryPage();
    void ratesFromTheExportersClock();
    void failures_data();
    void failures();
    void asksOnlyForWhatIsRead_data();
    void asksOnlyForWhatIsRead();
    void compressedAnswers_data();
    void compressedAnswers();
    void switchesToTlsWhenTheExporterAsks();
    void comesBackByItself();
    void oneRequestInFlightAndNotTooOften();
    void answersAreToldOnTheGuiThread();
    void endsWhileARequestIsInFlight();
    void sendsNoCredentials();
    void parsesComputerNames_data();
    void parsesComputerNames();
    void openRefusesAComputerThatHasNotAnswered();

private:
    void makeHub();
    // Waits (bounded) for the computer's next answer.
    bool answer(const QString& computer);

    std::unique_ptr<QTemporaryDir> m_home;
    FakeClock m_clock;
    std::unique_ptr<SettingsStore> m_letterStore; // outlives the hub, as the program's does
    std::shared_ptr<ExporterHub> m_hub;
    std::unique_ptr<ExporterVolumes> m_volumes;
    std::unique_ptr<ExporterCounters> m_counters;
    std::unique_ptr<ExporterStub> m_stub;
};

namespace {
using RemoteTiming::LetterWriteIntervalMs;

// Flattens each volume to "letter|label|fileSystem|total|available|url" so whole lists compare
// with the data rows. The two-argument arg fills %2 and %3 in one pass. FullyEncoded keeps blanks,
// quotes and non-ASCII letters percent-encoded, as in "/mnt/Z%C3%BCrich".
QStringList describe(const QList<RemoteVolume>& volumes)
{
    QStringList lines;
    for (const RemoteVolume& v : volumes)
        lines.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(v.letter)
                         .arg(v.label, v.fileSystem)
                         .arg(v.totalBytes)
                         .arg(v.availableBytes)
                         .arg(v.location.toString(QUrl::FullyEncoded)));
    return lines;
}
} // namespace

void TestExporterClient::init()
{
    // A fresh temporary directory per test means each test starts with no saved letters; makeHub
    // places letters.ini inside it.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The hub is built before the stub listens; nothing is asked until a test calls lookUp,
    // volumes or open.
    makeHub();
    m_stub = std::make_unique<ExporterStub>();
    QVERIFY(m_stub->listen());
}

// Counters and volumes go before the hub they were built from, and the stub goes last.
// m_letterStore is left alone and is replaced by the next test's makeHub.
void TestExporterClient::cleanup()
{
    m_counters.reset();
    m_volumes.reset();
    m_hub.reset();
    m_stub.reset();
}

// Stands for a restart of the program. Everything a new hub knows from before must come from
// letters.ini, because the store object is also rebuilt over the same path.
void TestExporterClient::makeHub()
{
    // The next run starts after the last one ended.
    m_counters.reset();
    // Volumes and counters are made from m_hub, so they are dropped first. m_hub.reset then ends
    // the previous hub before the new one starts.
    m_volumes.reset();
    m_hub.reset();
    m_letterStore = SettingsStore::atPath(m_home->filePath(QStringLiteral("letters.ini")));
    // The hub keeps the clock and the store by reference, which is why m_letterStore is declared
    // to outlive it. The same FakeClock carries over, so time already advanced stays advanced
    // across a restart.
    m_hub = std::make_shared<ExporterHub>(m_clock, *m_letterStore);
    m_volumes = std::make_unique<ExporterVolumes>(m_hub);
    m_counters = std::make_unique<ExporterCounters>(m_hub);
}

// Returns true once the lookup has finished, whether or not it succeeded. failures and
// answersAreToldOnTheGuiThread show that answered is emitted for a failing computer too. The wait
// is bounded at 100 × 100 ms.
bool TestExporterClient::answer(const QString& computer)
{
    // The spy exists before lookUp, so an answered signal emitted during the call itself is still
    // caught.
    QSignalSpy spy(m_volumes.get(), &RemoteVolumes::answered);
    m_volumes->lookUp(computer);
    // Generous beside the 2 s an answer may take.
    for (int i = 0; i < 100 && spy.isEmpty(); ++i)
        spy.wait(100);
    // Argument 0 of answered is the computer. Comparing it rejects a late answer that belongs to
    // another computer.
    return !spy.isEmpty() && spy.last().at(0).toString() == computer;
}

// HOST in each row stands for the stub's address and is replaced before comparing. The Windows row
// shows a volume with an empty label and file system as "D|||…".
void TestExporterClient::listsDrivesWithLetters_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("drives"); // with the stub's address for HOST

    QTest::newRow("Linux") << "node-workstation.prom"
                           << QStringList{"C|/|ext4|50000000000|12000000000|sftp://HOST/",
                                          "D|/home|xfs|100000000000|40000000000|sftp://HOST/home",
                                          "E|/srv/data|ext4|1000000000000|500000000000|"
                                          "sftp://HOST/srv/data"};
    QTest::newRow("Windows") << "windows-server.prom"
                             << QStringList{"C|System \"Main\" \\ Boot|NTFS|127000000000|"
                                            "25000000000|smb://HOST/C$",
                                            "D|||2000000000000|750000000000|smb://HOST/D$"};
    // Labels come back with quotes, backslashes and newlines unescaped. In the location the same
    // characters are percent-encoded: a blank becomes %20, a backslash %5C, a newline %0A.
    QTest::newRow("names that need encoding")
        << "node-label-escapes.prom"
        << QStringList{"D|/mnt/My \"Films\" \\ 2024|ext4|400000000000|100000000000|"
                       "sftp://HOST/mnt/My%20%22Films%22%20%5C%202024",
                       "E|/mnt/Zürich|ext4|20000000000|2000000000|sftp://HOST/mnt/Z%C3%BCrich",
                       "F|/mnt/two\nlines|ext4|10000000000|2000000000|sftp://HOST/mnt/two%0Alines"};
    // A page without filesystem metrics lists no drives; the test then returns before the restart
    // check.
    QTest::newRow("no filesystem family") << "node-no-filesystems.prom" << QStringList{};
}

void TestExporterClient::listsDrivesWithLetters()
{
    QFETCH(QString, page);
    QFETCH(QStringList, drives);

    m_stub->body = exporterFixture(page);
    const QString computer = m_stub->computer();
    // Before any lookup the computer is NotAsked. One successful answer moves it to Answering.
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::NotAsked));
    QVERIFY(answer(computer));
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::Answering));
    drives.replaceInStrings(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    QCOMPARE(describe(m_volumes->volumes(computer)), drives);
    // What a saved drive is called before its computer answers, in the next run.
    if (drives.isEmpty())
        return;
    // After the restart nothing has asked the computer. remembered must therefore read the first
    // drive's label and file system, keyed by its letter, from the saved file.
    makeHub();
    const auto remembered = m_volumes->remembered(computer, drives.first().at(0));
    QVERIFY(remembered.has_value());
    QCOMPARE(remembered->label, drives.first().section(QLatin1Char('|'), 1, 1));
    QCOMPARE(remembered->fileSystem, drives.first().section(QLatin1Char('|'), 2, 2));
    // Y was never handed out, so nothing is remembered for it.
    QVERIFY(!m_volumes->remembered(computer, QLatin1Char('Y')).has_value());
}

void TestExporterClient::keepsLettersPerComputer()
{
    m_stub->body = exporterFixture("node-workstation.prom");
    const QString first = m_stub->computer();
    QVERIFY(answer(first));
    QCOMPARE(describe(m_volumes->volumes(first)).size(), 3);

    // /home is gone: the others keep their letters, in this run and the next.
    QByteArray withoutHome;
    // Drops every metric line for /home, leaving the C and E volumes.
    for (const QByteArray& line : m_stub->body.split('\n')) {
        if (!line.contains("/home"))
            withoutHome += line + '\n';
    }
    m_stub->body = withoutHome;
    // A restart: E for /srv/data must come from the file. D is not given away while its volume is
    // absent, as in DriveLetterMap.
    makeHub();
    QVERIFY(answer(first));
    QStringList letters;
    for (const RemoteVolume& v : m_volumes->volumes(first))
        letters.append(v.letter + v.label);
    QCOMPARE(letters, (QStringList{"C/", "E/srv/data"}));

    // Another computer starts from its own letters.
    ExporterStub other;
    QVERIFY(other.listen());
    // Moving the root volume to /data means this computer has no C volume. Its first drive being D
    // shows its letters do not continue from the first computer's C, D, E.
    other.body = exporterFixture("node-no-disk-counters.prom")
                     .replace("mountpoint=\"/\"", "mountpoint=\"/data\"");
    QVERIFY(answer(other.computer()));
    QCOMPARE(describe(m_volumes->volumes(other.computer())).value(0).left(8),
             QStringLiteral("D|/data|"));
}

void TestExporterClient::rewritesTheLettersOnlyWhenTheyChange()
{
    m_stub->body = exporterFixture("node-workstation.prom");
    const QString computer = m_stub->computer();
    const QString path = m_home->filePath(QStringLiteral("letters.ini"));
    // A marker time. After the first write the file is stamped with it, and any later write
    // replaces the file and so changes the time.
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
    const auto lettersWritten = [&] {
        QTest::qWait(50); // the store writes its file once the event loop runs
        return QFileInfo(path).lastModified() != longAgo;
    };
    QVERIFY(answer(computer));
    QCOMPARE(m_volumes->volumes(computer).size(), 3);
    QVERIFY(lettersWritten());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // Page after page with the same volumes: the sampling cycle reads them on every tick.
    for (int i = 0; i < 3; ++i) {
        // Advancing by MinimumIntervalMs lets each answer() make a fresh request instead of
        // reusing the last page.
        m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
        QVERIFY(answer(computer));
        QCOMPARE(m_volumes->volumes(computer).size(), 3);
        QVERIFY(m_volumes->available(computer, QLatin1Char('E')));
    }
    // Three identical pages left the stamped file untouched: unchanged letters are not written
    // again.
    QVERIFY(!lettersWritten());

    // A volume mounted elsewhere is new: it gets a letter, and the file says so.
    m_stub->body.replace("/srv/data", "/srv/other");
    // Advancing by the full letter-write interval keeps the 10 s limit from holding this write
    // back, so only the new /srv/other volume can explain it.
    m_clock.advanceMs(LetterWriteIntervalMs);
    QVERIFY(answer(computer));
    QCOMPARE(m_volumes->volumes(computer).size(), 3);
    QVERIFY(lettersWritten());
}

// Worked row "a new volume every 4 s": pages at 0, 4000 … 28000 ms. The writes fall at 0, at 12000
// (the first page 10 s after 0) and at 24000. The change at 28000 waits, giving 3 during the pages
// and 4 after the final step.
void TestExporterClient::writesTheLettersAtMostEveryTenSeconds_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // "%1" is the page's number
    QTest::addColumn<int>("stepMs");       // between two pages
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("writes"); // while the pages come
    QTest::addColumn<bool>("exit");  // the program ends right after the last page
    QTest::addColumn<int>("writesAtEnd");

    const QByteArray data("/srv/data");
    const QByteArray moving("/srv/data%1");
    const int interval = RemoteTiming::MinimumIntervalMs;
    // MinimumIntervalMs is 250 ms, so 40 pages span 10 s. Only the first page changes the file.
    QTest::newRow("same volumes") << "node-workstation.prom" << data << data << interval << 40 << 1
                                  << false << 1;
    // Only the first page's letters are written at once, the rest once 10 s have passed.
    QTest::newRow("a new volume on every page")
        << "node-workstation.prom" << data << moving << interval << 40 << 1 << false << 2;
    // Unlike "a new volume on every page", pages 4 s apart let the 10 s limit pass twice during
    // the run.
    QTest::newRow("a new volume every 4 s")
        << "node-workstation.prom" << data << moving << 4000 << 8 << 3 << false << 4;
    // A label change alone counts as a change: the Windows page's C label gets the page number
    // appended.
    QTest::newRow("a new label on every page")
        << "windows-server.prom" << QByteArray("Boot\"}") << QByteArray("Boot%1\"}") << interval
        << 40 << 1 << false << 2;
    // The second page's new volume is still waiting when the hub ends. It must be written during
    // teardown, not after another answer.
    QTest::newRow("a new volume, then the end")
        << "node-workstation.prom" << data << moving << interval << 2 << 1 << true << 2;
}

void TestExporterClient::writesTheLettersAtMostEveryTenSeconds()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, stepMs);
    QFETCH(int, pages);
    QFETCH(int, writes);
    QFETCH(bool, exit);
    QFETCH(int, writesAtEnd);

    const QByteArray fixture = exporterFixture(page);
    QVERIFY(fixture.contains(before));
    const QString computer = m_stub->computer();
    const QString path = m_home->filePath(QStringLiteral("letters.ini"));
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
    int written = 0;
    // The store replaces its file on every write: a new file has a new time.
    const auto countWrite = [&] {
        QTest::qWait(10); // writes wait for the event loop
        QFile file(path);
        if (!file.exists() || file.fileTime(QFileDevice::FileModificationTime) == longAgo)
            return;
        ++written;
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    };
    for (int i = 0; i < pages; ++i) {
        m_stub->body = fixture;
        // The template is copied before replace, so after keeps its "%1" for the next page. Page 3
        // gets "/srv/data3".
        m_stub->body.replace(before, QByteArray(after).replace("%1", QByteArray::number(i)));
        QVERIFY(answer(computer));
        // The node pages carry three volumes, the Windows page two.
        QCOMPARE(m_volumes->volumes(computer).size(), page.startsWith("node") ? 3 : 2);
        countWrite();
        m_clock.advanceMs(stepMs);
    }
    QCOMPARE(written, writes);

    // What the last page brought reaches the file within 10 s, or as the program ends.
    const QList<RemoteVolume> last = m_volumes->volumes(computer);
    // Tears down in cleanup's order so that ending the hub is what must flush pending letters.
    if (exit) {
        m_counters.reset();
        m_volumes.reset();
        m_hub.reset();
    } else {
        // Otherwise 10 s later one more answer must carry the pending letters to the file.
        m_clock.advanceMs(LetterWriteIntervalMs);
        QVERIFY(answer(computer));
    }
    countWrite();
    QCOMPARE(written, writesAtEnd);
    const QSettings file(path, QSettings::IniFormat);
    // Letters are stored under a group named after the percent-encoded computer, one key per
    // letter plus "Label". Every volume of the last page must be found there.
    const QString section = QStringLiteral("RemoteVolumes ") +
                            QString::fromLatin1(QUrl::toPercentEncoding(computer)) +
                            QLatin1Char('/');
    for (const RemoteVolume& v : last)
        QCOMPARE(file.value(section + v.letter + "Label").toString(), v.label);
}

// Each row swaps one fragment of the page. The expected drives are what a single later poll must
// show.
void TestExporterClient::followsEveryPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("drives"); // once the changed page has come

    const QStringList linux{"C|/|ext4|50000000000|12000000000|sftp://HOST/",
                            "D|/home|xfs|100000000000|40000000000|sftp://HOST/home",
                            "E|/srv/data|ext4|1000000000000|500000000000|sftp://HOST/srv/data"};
    QStringList lessFree = linux;
    lessFree[0] = "C|/|ext4|50000000000|11000000000|sftp://HOST/";
    // 1.2e+10 to 1.1e+10 changes C's available bytes from 12000000000 to 11000000000 and nothing
    // else.
    QTest::newRow("free space") << "node-workstation.prom"
                                << QByteArray("mountpoint=\"/\"} 1.2e+10")
                                << QByteArray("mountpoint=\"/\"} 1.1e+10") << lessFree;
    QStringList otherFileSystem = linux;
    otherFileSystem[1] = "D|/home|btrfs|100000000000|40000000000|sftp://HOST/home";
    QTest::newRow("file system") << "node-workstation.prom" << QByteArray("fstype=\"xfs\"")
                                 << QByteArray("fstype=\"btrfs\"") << otherFileSystem;
    // /srv/other is a new volume and gets F. E stays with the now absent /srv/data, so the list
    // jumps from D to F.
    QStringList moved = linux.mid(0, 2);
    moved.append("F|/srv/other|ext4|1000000000000|500000000000|sftp://HOST/srv/other");
    QTest::newRow("volume moved") << "node-workstation.prom" << QByteArray("/srv/data")
                                  << QByteArray("/srv/other") << moved;
    QTest::newRow("Windows free space")
        << "windows-server.prom" << QByteArray("volume=\"D:\"} 7.5e+11")
        << QByteArray("volume=\"D:\"} 7.4e+11")
        << QStringList{"C|System \"Main\" \\ Boot|NTFS|127000000000|25000000000|smb://HOST/C$",
                       "D|||2000000000000|740000000000|smb://HOST/D$"};
}

void TestExporterClient::followsEveryPage()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, drives);

    m_stub->body = exporterFixture(page);
    QVERIFY(m_stub->body.contains(before));
    const QString computer = m_stub->computer();
    QVERIFY(answer(computer));
    const QStringList first = describe(m_volumes->volumes(computer));
    m_stub->body.replace(before, after);
    // Polling alone, as the sampling cycle does, brings each page in.
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    drives.replaceInStrings(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    QTRY_COMPARE(describe(m_volumes->volumes(computer)), drives);
    // Guards against a row whose swap changed nothing, which would pass trivially.
    QVERIFY(first != drives);
}

void TestExporterClient::ratesFromTheExportersClock()
{
    const QList<QByteArray> pages{exporterFixture("node-workstation.prom"),
                                  exporterFixture("node-workstation-later.prom")};
    int served = 0;
    // The first request gets the first page; every later one gets the later page, since the index
    // stops at 1.
    m_stub->page = [&] { return pages.at(qMin(served++, 1)); };
    const QString computer = m_stub->computer();
    QVERIFY(answer(computer));
    // open succeeds only after the answer above, as openRefusesAComputerThatHasNotAnswered shows.
    const auto source = m_counters->open(computer);
    // Volume rates are named by letter and colon. Disk totals carry a number before the letter.
    QCOMPARE(source->names(CounterKind::VolumeRate), (QStringList{"C:", "D:", "E:"}));
    QCOMPARE(source->names(CounterKind::DiskTotal), (QStringList{"0 C:", "1 D:", "2 E:"}));
    const auto root = source->watch(QStringLiteral("C:"), CounterKind::VolumeRate);
    const auto data = source->watch(QStringLiteral("E:"), CounterKind::VolumeRate);
    const auto disk = source->watch(QStringLiteral("2 E:"), CounterKind::DiskTotal);
    source->refresh();
    // A rate needs two pages; the disk total is already given from the first page.
    QCOMPARE(source->sample(root).written, 0.0); // one page gives no rate yet
    QCOMPARE(source->sample(disk).written, 2097152.0);

    // The second page comes 250 ms later on our clock, half a second later on the exporter's.
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    auto readRate = [&] {
        source->refresh();
        return source->sample(root).read;
    };
    // The second page arrives asynchronously, so each try refreshes before sampling, for up to 3
    // s.
    QTRY_COMPARE_WITH_TIMEOUT(readRate(), 2097152.0, 3000);
    QCOMPARE(source->sample(root).written, 4194304.0);
    QCOMPARE(source->sample(data).written, 1048576.0);
    QCOMPARE(source->sample(disk).written, 2621440.0);
    // A name the pages do not list cannot be watched and throws instead of giving an empty sample.
    QVERIFY_THROWS_EXCEPTION(GlintoraError,
                             source->watch(QStringLiteral("F:"), CounterKind::VolumeRate));
}

void TestExporterClient::failures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("trickleMs");
    QTest::addColumn<QString>("reason");

    // Each row is matched against the failure text without regard to case, so reason needs only be
    // a telling part of it.
    QTest::newRow("silent") << QByteArray() << 200 << true << 0 << "did not answer within 2 s";
    // Each byte comes well within 2 s of the one before, the whole page never does.
    QTest::newRow("trickling page") << exporterFixture("node-workstation.prom") << 200 << false
                                    << 500 << "did not answer within 2 s";
    // One byte over the limit is enough to be refused.
    QTest::newRow("larger than 4 MiB")
        << QByteArray(ExporterClient::MaximumBytes + 1, '#') << 200 << false << 0 << "4 MiB";
    QTest::newRow("not an exporter page")
        << QByteArray("<html>hello</html>") << 200 << false << 0 << "could not be read: line 1";
    QTest::newRow("server error") << QByteArray("oops") << 500 << false << 0 << "HTTP status 500";
    QTest::newRow("not found") << QByteArray() << 404 << false << 0 << "HTTP status 404";
}

void TestExporterClient::failures()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, silent);
    QFETCH(int, trickleMs);
    QFETCH(QString, reason);

    // A computer that answered well before keeps nothing of it once it fails.
    m_stub->body = exporterFixture("node-workstation.prom");
    const QString computer = m_stub->computer();
    QVERIFY(answer(computer));
    // These stub settings apply from the next request on. The first answer above was a good one.
    m_stub->body = body;
    m_stub->status = status;
    m_stub->silent = silent;
    m_stub->trickleMs = trickleMs;
    QSignalSpy failed(m_volumes.get(), &RemoteVolumes::failed);
    // answer returns true here although the lookup failed, since answered is still emitted.
    QVERIFY(answer(computer));
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::NotAnswering));
    // The earlier good answer's volumes are gone, not kept as stale data.
    QVERIFY(m_volumes->volumes(computer).isEmpty());
    // Exactly one failed signal for one failed lookup.
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.at(0).at(1).toString().contains(reason, Qt::CaseInsensitive),
             qPrintable(failed.at(0).at(1).toString()));
    QVERIFY_THROWS_EXCEPTION(GlintoraError, m_counters->open(computer));
}

void TestExporterClient::asksOnlyForWhatIsRead_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("refusesFilters");
    QTest::addColumn<QByteArrayList>("firstTargets"); // of the first answer's requests
    QTest::addColumn<QByteArray>("laterTarget");

    const QByteArray node = "/metrics?collect[]=diskstats&collect[]=filesystem&collect[]=time";
    // A Linux exporter is asked with the same filter every time.
    QTest::newRow("node exporter") << "node-debian12.prom" << false << QByteArrayList{node} << node;
    // Away from its usual port the first request takes it for a Linux one.
    QTest::newRow("windows exporter") << "windows-server.prom" << false << QByteArrayList{node}
                                      << QByteArray("/metrics?collect[]=logical_disk");
    // After the filtered request is refused the first answer takes a second, unfiltered request,
    // and later polls go straight to the unfiltered target.
    QTest::newRow("exporter that refuses the filter")
        << "node-debian12.prom" << true << QByteArrayList{node, "/metrics"}
        << QByteArray("/metrics");
}

void TestExporterClient::asksOnlyForWhatIsRead()
{
    QFETCH(QString, fixture);
    QFETCH(bool, refusesFilters);
    QFETCH(QByteArrayList, firstTargets);
    QFETCH(QByteArray, laterTarget);

    // A request head starts "GET <target> HTTP/…". Word 1 is the target, percent-decoded so
    // collect[] compares as written.
    const auto target = [this](qsizetype i) {
        const QList<QByteArray> words = m_stub->requests.at(i).split(' ');
        return words.size() > 1 ? QByteArray::fromPercentEncoding(words.at(1)) : QByteArray();
    };
    m_stub->body = exporterFixture(fixture);
    m_stub->refusesFilters = refusesFilters;
    const QString computer = m_stub->computer();
    QVERIFY(answer(computer));
    QVERIFY(!m_volumes->volumes(computer).isEmpty());
    // The first answer used exactly as many requests as the row lists.
    QCOMPARE(m_stub->requests.size(), firstTargets.size());
    for (qsizetype i = 0; i < firstTargets.size(); ++i)
        QCOMPARE(target(i), firstTargets.at(i));
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    QVERIFY(answer(computer));
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::Answering));
    // The second answer costs exactly one more request, whose target shows what was learned from
    // the first.
    QCOMPARE(m_stub->requests.size(), firstTargets.size() + 1);
    QCOMPARE(target(firstTargets.size()), laterTarget);
}

void TestExporterClient::compressedAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("reason"); // empty: the drives are listed

    // Every row starts from the same three-volume page.
    const QByteArray page = exporterFixture("node-workstation.prom");
    QTest::newRow("gzip") << gzipPack(page) << QByteArray("gzip") << QString();
    QTest::newRow("not packed") << page << QByteArray() << QString();
    // A few kilobytes on the wire, more than the 4 MiB an answer may be unpacked.
    QTest::newRow("gzip bomb") << gzipPack(QByteArray(ExporterClient::MaximumBytes + 1, '#'))
                               << QByteArray("gzip") << "unpacks to more than";
    // Twenty bytes off the end of the packed stream leave it incomplete.
    QTest::newRow("cut short") << gzipPack(page).chopped(20) << QByteArray("gzip") << "cut short";
    // Only gzip is offered, so a br answer fails even though its body is a plain page.
    QTest::newRow("packed otherwise") << page << QByteArray("br") << "packed as br";
}

void TestExporterClient::compressedAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, reason);

    m_stub->body = body;
    m_stub->contentEncoding = encoding;
    const QString computer = m_stub->computer();
    QSignalSpy failed(m_volumes.get(), &RemoteVolumes::failed);
    QVERIFY(answer(computer));
    QVERIFY(!m_stub->requests.isEmpty());
    // Every first request offers gzip, whatever the stub then answers.
    QVERIFY(m_stub->requests.at(0).contains("\r\nAccept-Encoding: gzip\r\n"));
    if (reason.isEmpty()) {
        QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::Answering));
        QCOMPARE(describe(m_volumes->volumes(computer)).size(), 3);
        return;
    }
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::NotAnswering));
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.at(0).at(1).toString().contains(reason),
             qPrintable(failed.at(0).at(1).toString()));
}

void TestExporterClient::switchesToTlsWhenTheExporterAsks()
{
    m_stub->status = 400;
    m_stub->body = "Client sent an HTTP request to an HTTPS server.\n";
    QSignalSpy failed(m_volumes.get(), &RemoteVolumes::failed);
    QVERIFY(answer(m_stub->computer()));
    // The second connection opens with a TLS handshake record; the stub cannot complete
    // it, so the computer does not answer, and the log learns why.
    QCOMPARE(m_stub->connectionStarts.size(), 2);
    QCOMPARE(m_stub->connectionStarts.at(0).left(4), QByteArray("GET "));
    QCOMPARE(m_stub->connectionStarts.at(1).at(0), char(0x16));
    QCOMPARE(int(m_volumes->reach(m_stub->computer())), int(RemoteVolumes::Reach::NotAnswering));
    // The failed TLS retry is told once.
    QCOMPARE(failed.size(), 1);
}

void TestExporterClient::comesBackByItself()
{
    m_stub->body = exporterFixture("windows-server.prom");
    const QString computer = m_stub->computer();
    // Listening again on the same port keeps the same computer name, since the name carries the
    // port.
    const quint16 port = m_stub->port();
    QVERIFY(answer(computer));
    QSignalSpy failed(m_volumes.get(), &RemoteVolumes::failed);
    m_stub->close();
    // Asked again and again while it is away: one loss, told once.
    for (int i = 0; i < 3; ++i) {
        m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
        QVERIFY(answer(computer));
    }
    QCOMPARE(int(m_volumes->reach(computer)), int(RemoteVolumes::Reach::NotAnswering));
    QVERIFY_THROWS_EXCEPTION(GlintoraError, m_counters->open(computer));
    // Three failed polls produce one failed signal: a loss is told when it starts, not on every
    // poll.
    QCOMPARE(failed.size(), 1);

    QVERIFY(m_stub->listen(QHostAddress::LocalHost, port));
    // Polling alone (what the cycle's probe does) brings it back.
    QSignalSpy answered(m_volumes.get(), &RemoteVolumes::answered);
    // Bounded at 40 rounds of one interval on the fake clock and up to 100 ms of real waiting
    // each.
    for (int i = 0; i < 40 && m_volumes->volumes(computer).isEmpty(); ++i) {
        m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
        answered.wait(100);
    }
    // The Windows page has two volumes; open works again once the computer answers.
    QCOMPARE(m_volumes->volumes(computer).size(), 2);
    QVERIFY(m_counters->open(computer) != nullptr);

    // Away again: a new loss, told again.
    m_stub->close();
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    QVERIFY(answer(computer));
    // Back and then gone again counts as a second loss.
    QCOMPARE(failed.size(), 2);
}

void TestExporterClient::oneRequestInFlightAndNotTooOften()
{
    // A silent stub never completes its answer, so the first request stays in flight.
    m_stub->silent = true;
    const QString computer = m_stub->computer();
    // Twenty lookUps and volumes calls, each a full interval apart on the fake clock, still
    // produce one request while that one is unanswered.
    for (int i = 0; i < 20; ++i) {
        m_volumes->lookUp(computer);
        m_volumes->volumes(computer);
        m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
        QTest::qWait(10);
    }
    QCOMPARE(m_stub->requests.size(), 1);

    // An answering computer is asked once per interval however often it is polled.
    ExporterStub quick;
    QVERIFY(quick.listen());
    quick.body = exporterFixture("node-workstation.prom");
    QVERIFY(answer(quick.computer()));
    // Polling at the same fake time adds no request after the answer.
    for (int i = 0; i < 20; ++i) {
        m_volumes->volumes(quick.computer());
        QTest::qWait(5);
    }
    QCOMPARE(quick.requests.size(), 1);
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    m_volumes->volumes(quick.computer());
    // After one interval a plain volumes call is enough to start a second request.
    QTRY_COMPARE(quick.requests.size(), 2);
}

// Expected order: the first answer, then for the closed stub both answered and failed. All three
// must run on the test object's thread.
void TestExporterClient::answersAreToldOnTheGuiThread()
{
    m_stub->body = exporterFixture("node-workstation.prom");
    QList<QThread*> threads;
    connect(m_volumes.get(), &RemoteVolumes::answered, this,
            [&] { threads.append(QThread::currentThread()); });
    connect(m_volumes.get(), &RemoteVolumes::failed, this,
            [&] { threads.append(QThread::currentThread()); });
    QVERIFY(answer(m_stub->computer()));
    m_stub->close();
    m_clock.advanceMs(RemoteTiming::MinimumIntervalMs);
    QVERIFY(answer(m_stub->computer()));
    QCOMPARE(threads, (QList<QThread*>{thread(), thread(), thread()}));
}

void TestExporterClient::endsWhileARequestIsInFlight()
{
    // The stub takes the request but never answers, so it is still open when the hub goes.
    m_stub->silent = true;
    QSignalSpy answered(m_volumes.get(), &RemoteVolumes::answered);
    m_volumes->lookUp(m_stub->computer());
    // Waits until the stub has the request, so teardown really happens mid-request.
    QTRY_COMPARE(m_stub->requests.size(), 1);
    m_counters.reset();
    m_volumes.reset();
    m_hub.reset(); // the network thread ends with the request unanswered
    QTest::qWait(50);
    // No answer is emitted for a request cut off by teardown.
    QCOMPARE(answered.size(), 0);
}

void TestExporterClient::sendsNoCredentials()
{
    m_stub->body = exporterFixture("node-workstation.prom");
    QVERIFY(answer(m_stub->computer()));
    // Every head asks for /metrics with a query and carries no authorization or cookie header.
    for (const QByteArray& head : m_stub->requests) {
        QVERIFY(head.startsWith("GET /metrics?"));
        QVERIFY(!head.toLower().contains("authorization"));
        QVERIFY(!head.toLower().contains("cookie"));
    }
    // One request was enough for the whole answer.
    QCOMPARE(m_stub->requests.size(), 1);
}

void TestExporterClient::parsesComputerNames_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("host"); // empty: not a computer name
    QTest::addColumn<QList<quint16>>("ports");

    // Without a port both 9100 and 9182 are tried, in that order. A given port replaces them.
    const QList<quint16> both{9100, 9182};
    // The C++ literal "\\\\FILES" is the name with two leading backslashes.
    QTest::newRow("host name") << "\\\\FILES"
                               << "FILES" << both;
    QTest::newRow("dotted name") << "\\\\files.corp.example"
                                 << "files.corp.example" << both;
    QTest::newRow("port") << "\\\\FILES:9182"
                          << "FILES" << QList<quint16>{9182};
    QTest::newRow("IPv4") << "\\\\192.168.1.20"
                          << "192.168.1.20" << both;
    QTest::newRow("IPv4 and port") << "\\\\127.0.0.1:39517"
                                   << "127.0.0.1" << QList<quint16>{39517};
    QTest::newRow("IPv6") << "\\\\fe80::1"
                          << "fe80::1" << both;
    // Brackets are needed for an IPv6 address with a port; the host is stored without them.
    QTest::newRow("IPv6 in brackets and port") << "\\\\[fe80::1]:9100"
                                               << "fe80::1" << QList<quint16>{9100};
    QTest::newRow("IPv6 loopback in brackets") << "\\\\[::1]"
                                               << "::1" << both;
    // Anything without the leading backslashes, with a port outside 1–65535, with user
    // information, a path or a blank, or brackets around a non-IPv6 name, is no computer name.
    QTest::newRow("no backslashes") << "FILES"
                                    << "" << QList<quint16>{};
    QTest::newRow("empty") << ""
                           << "" << QList<quint16>{};
    QTest::newRow("port 0") << "\\\\FILES:0"
                            << "" << QList<quint16>{};
    QTest::newRow("port too large") << "\\\\FILES:65536"
                                    << "" << QList<quint16>{};
    QTest::newRow("credentials") << "\\\\user:secret@FILES"
                                 << "" << QList<quint16>{};
    QTest::newRow("path") << "\\\\FILES/metrics?x"
                          << "" << QList<quint16>{};
    QTest::newRow("blank") << "\\\\FI LES"
                           << "" << QList<quint16>{};
    QTest::newRow("brackets around a name") << "\\\\[FILES]"
                                            << "" << QList<quint16>{};
}

void TestExporterClient::parsesComputerNames()
{
    QFETCH(QString, computer);
    QFETCH(QString, host);
    QFETCH(QList<quint16>, ports);

    const ComputerAddress a = ComputerAddress::parse(computer);
    // An empty expected host stands for an invalid name. Host and ports are checked only for valid
    // ones.
    QCOMPARE(a.isValid(), !host.isEmpty());
    if (!a.isValid())
        return;
    QCOMPARE(a.host, host);
    QCOMPARE(a.ports, ports);
}

void TestExporterClient::openRefusesAComputerThatHasNotAnswered()
{
    m_stub->body = exporterFixture("node-workstation.prom");
    // open on a computer that has not answered throws RemoteMachineNotAvailable instead of
    // returning an empty source.
    try {
        m_counters->open(m_stub->computer());
        QFAIL("a computer that has not answered was opened");
    } catch (const GlintoraError& e) {
        QCOMPARE(e.code(), int(GlintoraError::RemoteMachineNotAvailable));
    }
    // The refusal asked it, so it answers without anyone looking it up.
    QTRY_COMPARE(int(m_volumes->reach(m_stub->computer())), int(RemoteVolumes::Reach::Answering));
    // Once answered, the same open call returns a source.
    QVERIFY(m_counters->open(m_stub->computer()) != nullptr);
}

QTEST_GUILESS_MAIN(TestExporterClient)
#include "test_exporterclient.moc"
