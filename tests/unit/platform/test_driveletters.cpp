// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveLetterMap.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
QString letters(const QList<QChar>& list)
{
    QString s;
    for (QChar c : list)
        s += c.isNull() ? QChar('-') : c;
    return s;
}

QList<DriveLetterMap::Volume> volumes(const QStringList& mountPoints)
{
    QList<DriveLetterMap::Volume> list;
    for (const QString& m : mountPoints)
        list.append({"id" + m, m});
    return list;
}
} // namespace

class TestDriveLetters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = SettingsStore::atPath(m_dir->filePath("l.ini"));
    }
    void firstAssignment_data();
    void firstAssignment();
    void knownVolumesKeepTheirLettersWhenAbsent();
    void fullMapHandsOnAnAbsentVolumesLetter();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

void TestDriveLetters::firstAssignment_data()
{
    QTest::addColumn<QStringList>("mountPoints");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root first") << QStringList{"/", "/home"} << "CD";
    QTest::newRow("mount-point order") << QStringList{"/srv", "/", "/boot", "/home"} << "FCDE";
    QTest::newRow("no root: C stays free") << QStringList{"/data", "/archive"} << "ED";
}

void TestDriveLetters::firstAssignment()
{
    QFETCH(QStringList, mountPoints);
    DriveLetterMap map(*m_store);
    QTEST(letters(map.assign(volumes(mountPoints))), "expected");
}

void TestDriveLetters::knownVolumesKeepTheirLettersWhenAbsent()
{
    DriveLetterMap map(*m_store);
    QCOMPARE(letters(map.assign(volumes({"/", "/a", "/b"}))), QString("CDE"));
    // /a is gone for now: its D is not handed to the newcomer.
    QCOMPARE(letters(map.assign(volumes({"/", "/b", "/c"}))), QString("CEF"));
    QCOMPARE(letters(map.assign(volumes({"/a"}))), QString("D"));

    // Given in memory until saved; a later map reads what was saved.
    QVERIFY(!m_store->contains("DriveLetters", "F"));
    QVERIFY(map.save());
    QVERIFY(!map.save());
    DriveLetterMap later(*m_store);
    QCOMPARE(letters(later.assign(volumes({"/c", "/b", "/"}))), QString("FEC"));
}

void TestDriveLetters::fullMapHandsOnAnAbsentVolumesLetter()
{
    DriveLetterMap map(*m_store);
    QStringList all{"/"};
    for (char c = 'd'; c <= 'z'; ++c)
        all.append(QString("/") + c);
    QCOMPARE(letters(map.assign(volumes(all))).size(), 24);
    // All of C to Z are known; /e is absent, so its letter goes to the newcomer, and no
    // letter is left for a second one while everything else is present.
    QStringList now = all;
    now.removeAll("/e");
    now.append("/new1");
    now.append("/new2");
    const QString got = letters(map.assign(volumes(now)));
    QCOMPARE(got.right(2), QString("E-"));
    QVERIFY(map.save());
    QCOMPARE(m_store->value("DriveLetters", "E"), QString("id/new1"));
}

QTEST_GUILESS_MAIN(TestDriveLetters)
#include "test_driveletters.moc"
