#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesOfOtherWritersAreSeen_data();
    void changesOfOtherWritersAreSeen();
    void quietFileIsNotReadAgain();
    void folderMadeLaterIsWatchedFromThen();
};

void TestSettingsStore::changesOfOtherWritersAreSeen_data()
{
    QTest::addColumn<bool>("inPlace"); // else a save that renames a new file over the old one
    QTest::newRow("saved by another store") << false;
    QTest::newRow("edited in place") << true;
}

void TestSettingsStore::changesOfOtherWritersAreSeen()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString ini = dir.filePath("app/app.ini");
    auto other = SettingsStore::atPath(ini);
    other->setValue("Preferences", "SafeSL", "0");
    QVERIFY(other->sync());
    auto store = SettingsStore::atPath(ini);
    QVERIFY(store->reloadIfChanged()); // the first question always reads

    // Twice: a replaced file must not lose the watch for the next change. The values differ
    // in length: the INI reader skips a file whose size and time stamp are unchanged, and two
    // writes within one tick of the file system's clock share a time stamp.
    for (const QString value : {"11", "222"}) {
        if (inPlace) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("[Preferences]\nSafeSL=" + value.toLatin1() + "\n");
        } else {
            other->setValue("Preferences", "SafeSL", value);
            QVERIFY(other->sync());
        }
        // The macro checks once more after the wait: the reload that consumed the notice counts.
        bool reloaded = false;
        QTRY_VERIFY(reloaded = reloaded || store->reloadIfChanged());
        QCOMPARE(store->value("Preferences", "SafeSL"), value);
    }
}

void TestSettingsStore::quietFileIsNotReadAgain()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("app.ini");
    auto store = SettingsStore::atPath(ini);
    store->setValue("Preferences", "RefreshSpeed", "25");
    QVERIFY(store->sync());
    QVERIFY(store->reloadIfChanged());
    // Reading again writes nothing, so it announces nothing either.
    QTest::qWait(200);
    QVERIFY(!store->reloadIfChanged());
    // A change of this process waits for its own sync, not for a reload.
    store->setValue("Preferences", "RefreshSpeed", "40");
    QVERIFY(!store->reloadIfChanged());
    QCOMPARE(store->value("Preferences", "RefreshSpeed"), QString("40"));
}

void TestSettingsStore::folderMadeLaterIsWatchedFromThen()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("later/app.ini");
    auto store = SettingsStore::atPath(ini);
    QVERIFY(!store->reloadIfChanged());
    auto other = SettingsStore::atPath(ini);
    other->setValue("Preferences", "SafeSL", "1");
    QVERIFY(other->sync());
    QVERIFY(store->reloadIfChanged());
    QCOMPARE(store->value("Preferences", "SafeSL"), QString("1"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
