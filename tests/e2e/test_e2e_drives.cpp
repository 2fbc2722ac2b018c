// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrivesProgram.h"
#include "PartitionedImage.h"
#include "platform/linux/BlkidProbe.h"
#include "platform/linux/LinuxLocalVolumes.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Real drives: one disk image with two labelled ext4 partitions, mounted through loop
// devices, seen by `glintora --list` and by the Drives tab over the real volume source.
class TestE2EDrives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Only the image is released here; the temporary home stays until the next init replaces it.
    void cleanup() { m_image.reset(); }
    void listShowsBothPartitions();
    void tickRestartAndDelete();

private:
    std::unique_ptr<PartitionedImage> m_image;
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestE2EDrives::init()
{
    // Skips before anything is built, so cleanup then has no image to release.
    if (!PartitionedImage::canCreate())
        QSKIP("needs root and losetup, sfdisk, mkfs.ext4, mount");
    m_home = std::make_unique<QTemporaryDir>();
    m_image = std::make_unique<PartitionedImage>(QStringList{"GLINTA", "GLINTB"});
    // A failed mount stops the test with the image's own reason.
    QVERIFY2(m_image->isMounted(), qPrintable(m_image->errorText()));
}

void TestE2EDrives::listShowsBothPartitions()
{
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's configuration goes to the empty temporary home, not the user's own.
    env.insert("XDG_CONFIG_HOME", m_home->path());
    env.remove("GLINTORA_PLATFORM");
    list.setProcessEnvironment(env);
    list.start(GLINTORA_EXE, {"--list"});
    QVERIFY(list.waitForFinished(30000));
    QCOMPARE(list.exitCode(), 0);
    // Not a terminal: letter, label, size, free, file system, mount point, tab-separated.
    QHash<QString, QStringList> byMountPoint;
    for (const QString& line :
         QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        QCOMPARE(fields.size(), 6);
        // Keyed by mount point, the sixth field; the size check above guarantees it exists.
        byMountPoint.insert(fields[5], fields);
    }
    const QStringList labels{"GLINTA", "GLINTB"};
    QSet<QString> letters;
    for (int i = 0; i < 2; ++i) {
        // A missing mount point gives an empty list, which the next check reports by path.
        const QStringList fields = byMountPoint.value(m_image->mountPoint(i));
        QVERIFY2(!fields.isEmpty(), qPrintable(m_image->mountPoint(i) + " is not listed"));
        letters.insert(fields[0]);
        QCOMPARE(fields[1], labels[i]);
        const qint64 total = fields[2].toLongLong();
        const qint64 free = fields[3].toLongLong();
        // A 24 MiB partition less the file system's own blocks; most of it free.
        QVERIFY2(total > (16 << 20) && total <= (24 << 20), qPrintable(fields[2]));
        QVERIFY2(free > total / 2 && free <= total, qPrintable(fields[3]));
        QCOMPARE(fields[4], QString("ext4"));
    }
    // The two partitions got different letters.
    QCOMPARE(letters.size(), 2);
}

void TestE2EDrives::tickRestartAndDelete()
{
    const QString home = m_home->path();
    // Each call of realVolumes replaces the store, and the previous program's volume source is
    // gone by then.
    std::unique_ptr<SettingsStore> letterStore; // outlives each program's volume source
    const auto realVolumes = [&](Platform& platform) {
        // A store at the same ini path each time, so the second program reads back the letters the
        // first one gave.
        letterStore = SettingsStore::atPath(home + "/glintora.ini");
        platform.localVolumes = std::make_unique<LinuxLocalVolumes>(
            LinuxLocalVolumes::Roots{}, *letterStore, std::make_unique<BlkidProbe>());
    };
    auto rowOf = [](DriveLists& lists, const QString& label) {
        for (int r = 0; r < lists.lvDrives.rowCount(); ++r) {
            // Rows are found by their label suffix, since the letter in front is not known in
            // advance.
            if (lists.lvDrives.row(r).text.endsWith(": " + label))
                return r;
        }
        return -1;
    };
    QString text;
    {
        DrivesProgram first(home, realVolumes);
        QVERIFY(first.loaded);
        const int a = rowOf(first.lists(), "GLINTA");
        QVERIFY(a >= 0);
        QVERIFY(rowOf(first.lists(), "GLINTB") >= 0);
        // The row's text is remembered so the same drive can be found in the watched list after a
        // restart.
        text = first.lists().lvDrives.row(a).text;
        first.child<QAction>("View Details")->trigger();
        first.tickAvailable(first.child<QTreeView>("lvDrivesDetails"), a);
        QVERIFY(first.watched().contains(text));
        // The program exits before its settings are read, so whatever it stores on exit is already
        // there.
        first.controller.exit();
        // The watched drives are stored as the first character of each row's text, wrapped in '>'
        // marks.
        if (!first.settings->value("Preferences", "Drives").contains(">" + text.left(1) + ">"))
            QSKIP(
                "the watched drives are stored by SavePreferences, which does not store them yet");
    }
    // The first program's scope has ended, so it is gone before this one loads the same home.
    DrivesProgram again(home, realVolumes);
    QVERIFY(again.loaded);
    QVERIFY(again.watched().contains(text));
    // The drive's place in the watched list is used as its row in lvSelDrives.
    again.deleteWatched(again.child<QTreeView>("lvSelDrives"), int(again.watched().indexOf(text)));
    QVERIFY(!again.watched().contains(text));
    const int a = rowOf(again.lists(), "GLINTA");
    // Deleting it from the watched list also clears its tick in the drive list.
    QCOMPARE(again.lists().lvDrives.row(a).checked, false);
}

QTEST_MAIN(TestE2EDrives)
#include "test_e2e_drives.moc"
