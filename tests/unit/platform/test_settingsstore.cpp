// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesOfOtherWritersAreSeen_data();
    void changesOfOtherWritersAreSeen();
    void quietFileIsNotReadAgain();
    void folderMadeLaterIsWatchedFromThen();
    void onlyRealChangesAreWritten_data();
    void onlyRealChangesAreWritten();
};

namespace {
// Every write renames a new file over the old one.
ino_t inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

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

void TestSettingsStore::onlyRealChangesAreWritten_data()
{
    QTest::addColumn<QString>("change"); // what is done to a file holding A/x=1 and B/y=2
    QTest::addColumn<bool>("written");
    QTest::newRow("same text again") << "set A x 1" << false;
    QTest::newRow("other text") << "set A x 2" << true;
    QTest::newRow("new key") << "set A z 1" << true;
    QTest::newRow("empty text for a key that holds one") << "set A x " << true;
    QTest::newRow("absent key removed") << "remove A z" << false;
    QTest::newRow("key removed") << "remove A x" << true;
    QTest::newRow("absent section removed") << "removeSection C" << false;
    QTest::newRow("section removed") << "removeSection B" << true;
}

void TestSettingsStore::onlyRealChangesAreWritten()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString ini = dir.filePath("app.ini");
    {
        auto first = SettingsStore::atPath(ini);
        first->setValue("A", "x", "1");
        first->setValue("B", "y", "2");
        QVERIFY(first->sync());
    }
    auto store = SettingsStore::atPath(ini);
    const ino_t before = inode(ini);
    QVERIFY(before != 0);
    const QStringList words = change.split(' ');
    if (words[0] == "set")
        store->setValue(words[1], words[2], words.value(3));
    else if (words[0] == "remove")
        store->remove(words[1], words[2]);
    else
        store->removeSection(words[1]);
    QVERIFY(store->sync());
    QCOMPARE(inode(ini) != before, written);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
