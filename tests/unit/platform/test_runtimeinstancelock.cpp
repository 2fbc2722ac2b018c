// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/RuntimeInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(InstanceLock::Outcome)

namespace {
using Outcome = InstanceLock::Outcome;

// How the test prepares the one folder it names, below its temporary folder.
enum class Make { Nothing, PrivateFolder, OpenFolder, File, LinkToPrivate };

bool make(Make how, const QString& path)
{
    switch (how) {
    case Make::Nothing:
        return true;
    case Make::PrivateFolder:
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
    case Make::OpenFolder:
        return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0777) == 0;
    case Make::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    case Make::LinkToPrivate:
        return QDir().mkpath(path + ".target") &&
               ::chmod(QFile::encodeName(path + ".target").constData(), 0700) == 0 &&
               QFile::link(path + ".target", path);
    }
    return false;
}
} // namespace

class TestRuntimeInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockFolders_data();
    void lockFolders();
    void lockHeldByAnotherInstance();
    void lockThatCannotBeWrittenIsAFailure();
};

void TestRuntimeInstanceLock::lockFolders_data()
{
    QTest::addColumn<bool>("runtimeGiven"); // XDG_RUNTIME_DIR names the folder made
    QTest::addColumn<int>("make");          // Make: what is put where the test points
    QTest::addColumn<bool>("foreignOwner"); // the folder belongs to another user id
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("lockIn");  // "runtime", "fallback" or "" (no lock file made)
    QTest::addColumn<QString>("failure"); // a part of the failure's text

    QTest::newRow("session runtime folder")
        << true << int(Make::PrivateFolder) << false << Outcome::Taken << "runtime"
        << "";
    QTest::newRow("no runtime folder: private fallback made")
        << false << int(Make::Nothing) << false << Outcome::Taken << "fallback"
        << "";
    QTest::newRow("private fallback found")
        << false << int(Make::PrivateFolder) << false << Outcome::Taken << "fallback"
        << "";
    QTest::newRow("fallback open to others")
        << false << int(Make::OpenFolder) << false << Outcome::Failed << ""
        << "is open to other users";
    QTest::newRow("fallback of another user")
        << false << int(Make::PrivateFolder) << true << Outcome::Failed << ""
        << "belongs to another user";
    QTest::newRow("fallback is a file")
        << false << int(Make::File) << false << Outcome::Failed << ""
        << "is not a folder";
    QTest::newRow("fallback is a link")
        << false << int(Make::LinkToPrivate) << false << Outcome::Failed << ""
        << "is not a folder";
    // A runtime folder others may write to is not used; the private fallback is.
    QTest::newRow("runtime folder open to others")
        << true << int(Make::OpenFolder) << false << Outcome::Taken << "fallback"
        << "";
    QTest::newRow("runtime folder missing")
        << true << int(Make::Nothing) << false << Outcome::Taken << "fallback"
        << "";
}

void TestRuntimeInstanceLock::lockFolders()
{
    QFETCH(bool, runtimeGiven);
    QFETCH(int, make);
    QFETCH(bool, foreignOwner);
    QFETCH(Outcome, outcome);
    QFETCH(QString, lockIn);
    QFETCH(QString, failure);

    QTemporaryDir dir;
    const unsigned me = unsigned(getuid());
    // Another user id in the lock's eyes, so that what this process makes belongs to someone
    // else: no chown, which only root could do.
    const unsigned user = foreignOwner ? me + 1 : me;
    const QString runtime = dir.filePath("run");
    const QString fallback = dir.filePath(QStringLiteral("tmp/glintora-%1").arg(user));
    QVERIFY(QDir().mkpath(dir.filePath("tmp")));
    QVERIFY(::make(Make(make), runtimeGiven ? runtime : fallback));

    RuntimeInstanceLock lock("glintora",
                             {runtimeGiven ? runtime : QString(), dir.filePath("tmp"), user});
    QCOMPARE(lock.acquire(), outcome);
    QVERIFY2(lock.failure().contains(failure), qPrintable(lock.failure()));
    QCOMPARE(lock.failure().isEmpty(), failure.isEmpty());
    const QString name = QStringLiteral("/glintora-%1.lock").arg(user);
    QCOMPARE(QFile::exists(runtime + name), lockIn == "runtime");
    QCOMPARE(QFile::exists(fallback + name), lockIn == "fallback");
    if (lockIn == "fallback") {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(fallback).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0700u);
    }
}

void TestRuntimeInstanceLock::lockHeldByAnotherInstance()
{
    QTemporaryDir dir;
    const RuntimeInstanceLock::Places places{dir.path(), dir.filePath("tmp"), unsigned(getuid())};
    RuntimeInstanceLock first("glintora", places);
    RuntimeInstanceLock second("glintora", places);
    QCOMPARE(first.acquire(), Outcome::Taken);
    QCOMPARE(second.acquire(), Outcome::HeldElsewhere);
    QVERIFY(second.failure().isEmpty());
}

void TestRuntimeInstanceLock::lockThatCannotBeWrittenIsAFailure()
{
    // A folder where the lock file should be: no process holds it, yet it cannot be taken.
    // (Write permissions would not stop root, who runs these tests in CI.)
    QTemporaryDir dir;
    const unsigned me = unsigned(getuid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("glintora-%1.lock/inside").arg(me))));
    RuntimeInstanceLock lock("glintora", {dir.path(), dir.filePath("tmp"), me});
    QCOMPARE(lock.acquire(), Outcome::Failed);
    QVERIFY2(lock.failure().contains(dir.filePath(QStringLiteral("glintora-%1.lock").arg(me))),
             qPrintable(lock.failure()));
}

QTEST_GUILESS_MAIN(TestRuntimeInstanceLock)
#include "test_runtimeinstancelock.moc"
