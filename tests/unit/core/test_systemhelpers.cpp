// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SystemHelpers.h"

#include "TempHome.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestSystemHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before every test function and every data row, so each one starts with a
    // renewed temporary home and no settings or files left behind by another.
    void init() { QVERIFY(m_home.renew(true)); }
    void versionOfTheProgramIsWhatItPrints();
    void fileVersion_data();
    void fileVersion();
    void missingFileHasNoVersion();
    void siblingSettingsAreReadFromTheirOwnFile();

private:
    // Names run file1, file2 and so on because the counter is raised before use, so rows of one
    // test never share a file; an empty path means the file could not be opened, and callers check
    // for it.
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_home.path() + "/file" + QString::number(++m_files);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return path;
    }

    TempHome m_home;
    int m_files = 0;
};

void TestSystemHelpers::versionOfTheProgramIsWhatItPrints()
{
    QProcess program;
    program.start(QStringLiteral(GLINTORA_EXE), {"--version"});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    const auto parts =
        QRegularExpression("^Glintora (\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)\\n$").match(printed);
    // On a mismatch, the message shows what the program printed.
    QVERIFY2(parts.hasMatch(), qPrintable(printed));

    const QString full = SystemHelpers::GetFileVersion(GLINTORA_EXE, false);
    QCOMPARE(full, parts.captured(1) + "." + parts.captured(2) + "." + parts.captured(3) + "." +
                       parts.captured(4));
    QCOMPARE(SystemHelpers::GetFileVersion(GLINTORA_EXE, true),
             parts.captured(1) + "." + parts.captured(2));
}

// Each row is the content of a plain file and the versions expected from it in full and in short
// form; an empty string means no version is found.
void TestSystemHelpers::fileVersion_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("shortForm");
    const QByteArray marker = "GLINTORA-FILE-VERSION=";
    QTest::newRow("no marker") << QByteArray("an ordinary file") << ""
                               << "";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "";
    QTest::newRow("marker without a version") << marker + '\0' + "x"
                                              << ""
                                              << "";
    // A three-part number gives nothing, not even a short form, although its first two parts are
    // present.
    QTest::newRow("marker with three parts") << marker + "1.2.3"
                                             << ""
                                             << "";
    // The first marker is followed by a NUL and not by digits, so the search must carry on to the
    // second marker, where four parts end at a NUL; the short form is the first two parts.
    QTest::newRow("bare marker, then a version")
        << marker + '\0' + ".." + marker + "12.0.345.6" + '\0' << "12.0.345.6"
        << "12.0";
}

void TestSystemHelpers::fileVersion()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, full);
    QFETCH(QString, shortForm);
    const QString path = writeFile(content);
    QVERIFY(!path.isEmpty());
    QCOMPARE(SystemHelpers::GetFileVersion(path, false), full);
    QCOMPARE(SystemHelpers::GetFileVersion(path, true), shortForm);
}

// A real file is written so that the folder exists; only the name with ".missing" added is absent,
// and it must give an empty version.
void TestSystemHelpers::missingFileHasNoVersion()
{
    const QString path = writeFile("x");
    QCOMPARE(SystemHelpers::GetFileVersion(path + ".missing", false), QString());
}

// The value is written through the sibling's own store, which is destroyed when its block ends,
// before any read. Reading the same section and key under "glintora" must give nothing, which
// shows the lookup uses the named program's file.
void TestSystemHelpers::siblingSettingsAreReadFromTheirOwnFile()
{
    {
        SettingsStore sibling("tapstrike");
        sibling.setValue("Preferences", "ShortcutKey", "145");
        QVERIFY(sibling.sync());
    }
    QCOMPARE(SystemHelpers::GetRegistryValue("tapstrike", "Preferences", "ShortcutKey"),
             QStringLiteral("145"));
    QCOMPARE(SystemHelpers::GetRegistryValue("tapstrike", "Preferences", "ShortcutAltKey"),
             QString());
    QCOMPARE(SystemHelpers::GetRegistryValue("glintora", "Preferences", "ShortcutKey"), QString());

    // Another process's later change is seen by the next read.
    {
        SettingsStore sibling("tapstrike");
        sibling.setValue("Preferences", "ShortcutKey", "0");
        QVERIFY(sibling.sync());
    }
    // The test requires that this read reflects the second write, so a reader that kept the first
    // value would fail here.
    QCOMPARE(SystemHelpers::GetRegistryValue("tapstrike", "Preferences", "ShortcutKey"),
             QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestSystemHelpers)
#include "test_systemhelpers.moc"
