// SPDX-License-Identifier: GPL-3.0-or-later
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
    void helpIndex_data();
    void helpIndex();
};

// Each row builds the tree under a fresh temporary root. The help folder is expected where
// share/glintora/help lies beside the executable's parent, one level up from prefix/bin or two
// from build/src/app. When no index page exists anywhere, the installed place is still returned.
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
    // An empty row means no help folder at all. Otherwise an empty index.html is written, so only
    // its existence counts.
    if (!index.isEmpty()) {
        QVERIFY(dir.mkpath(index));
        QFile page(dir.filePath(index + "/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }
    // Both sides are joined onto the same temporary root, so the returned path must match that
    // string exactly.
    QCOMPARE(AppPaths::helpFolder(dir.filePath(executable)), dir.filePath(found));
}

// The page is chosen by the locale's language alone. fr_CA takes index.fr.html, and en_GB takes
// the plain index.html because no English page exists. A language without an installed page, or
// the C locale, also falls back to index.html.
void TestAppPaths::helpIndex_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("pages"); // the index pages there are
    QTest::addColumn<QString>("shown");
    const QStringList all{"index.html", "index.de.html", "index.fr.html"};
    QTest::newRow("german") << "de_DE" << all << "index.de.html";
    QTest::newRow("french of canada") << "fr_CA" << all << "index.fr.html";
    QTest::newRow("english") << "en_GB" << all << "index.html";
    QTest::newRow("no translation") << "it_IT" << all << "index.html";
    QTest::newRow("translation not installed")
        << "de_DE" << QStringList{"index.html"} << "index.html";
    QTest::newRow("C locale") << "C" << all << "index.html";
}

void TestAppPaths::helpIndex()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, pages);
    QFETCH(QString, shown);
    QTemporaryDir help;
    QVERIFY(help.isValid());
    // Every listed page is created empty in the temporary help folder; the ones not listed do not
    // exist.
    for (const QString& name : pages) {
        QFile page(help.filePath(name));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }
    QCOMPARE(AppPaths::helpIndex(help.path(), QLocale(locale)), help.filePath(shown));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_apppaths.moc"
