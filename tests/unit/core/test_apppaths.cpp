#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The help folder is found from the executable's folder, installed or in a build tree.
class TestAppPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpFolder_data();
    void helpFolder();
};

void TestAppPaths::helpFolder_data()
{
    QTest::addColumn<QString>("index");      // where the index page lies, "" for nowhere
    QTest::addColumn<QString>("executable"); // the executable's folder
    QTest::addColumn<QString>("found");
    QTest::newRow("installed") << "prefix/share/glintora/help"
                               << "prefix/bin"
                               << "prefix/share/glintora/help";
    QTest::newRow("build tree") << "build/share/glintora/help"
                                << "build/src/app"
                                << "build/share/glintora/help";
    QTest::newRow("missing: the installed place") << ""
                                                  << "prefix/bin"
                                                  << "prefix/share/glintora/help";
}

void TestAppPaths::helpFolder()
{
    QFETCH(QString, index);
    QFETCH(QString, executable);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(executable));
    if (!index.isEmpty()) {
        QVERIFY(dir.mkpath(index));
        QFile page(dir.filePath(index + "/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }
    QCOMPARE(AppPaths::helpFolder(dir.filePath(executable)), dir.filePath(found));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_apppaths.moc"
