// SPDX-License-Identifier: GPL-3.0-or-later
#include "drives/DriveNames.h"

#include <QTest>

using namespace DriveNames;

class TestDriveNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roots();
    void parse_data();
    void parse();
    void cutAtNul();
    void vertical_data();
    void vertical();
};

void TestDriveNames::roots()
{
    // The local computer's letter gives a plain root such as C:\. Another computer's letter gives
    // \\SERVER\D$\.
    QCOMPARE(DriveRoot("C", R"(\\PC)", R"(\\PC)"), QString(R"(C:\)"));
    QCOMPARE(DriveRoot("D", R"(\\SERVER)", R"(\\PC)"), QString(R"(\\SERVER\D$\)"));
    // Compared exactly: another spelling of this computer is remote.
    QCOMPARE(DriveRoot("C", R"(\\pc)", R"(\\PC)"), QString(R"(\\pc\C$\)"));
    // DriveText joins the letter and label with a colon and a space.
    QCOMPARE(DriveText("C", "System"), QString("C: System"));
}

void TestDriveNames::parse_data()
{
    // An empty letter marks a root that should fail to parse. The computer is then not checked.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("letter");
    // clang-format off
    QTest::newRow("local root") << R"(C:\)" << "" << "C";
    // Local letters are upper-cased, and a local root has an empty computer.
    QTest::newRow("local path") << "d:" << "" << "D";
    QTest::newRow("remote root") << R"(\\SERVER\E$\)" << R"(\\SERVER)" << "E";
    QTest::newRow("remote path") << R"(\\127.0.0.1\C$)" << R"(\\127.0.0.1)" << "C";
    // A remote root needs both the two leading backslashes and the $ after the letter.
    QTest::newRow("no dollar") << R"(\\SERVER\E\)" << "" << "";
    QTest::newRow("one backslash") << R"(\SERVER\E$\)" << "" << "";
    // The name of a computer whose host name could not be read.
    QTest::newRow("empty host name") << R"(\\\E$\)" << R"(\\)" << "E";
    QTest::newRow("digit") << R"(1:\)" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    // clang-format on
}

void TestDriveNames::parse()
{
    QFETCH(QString, root);
    QFETCH(QString, letter);
    const Root r = parseRoot(root);
    QCOMPARE(r.isValid(), !letter.isEmpty());
    if (!r.isValid())
        return;
    QTEST(r.computer, "computer");
    QCOMPARE(QString(r.letter), letter);
}

void TestDriveNames::cutAtNul()
{
    // Only the text before the first NUL is kept. A NUL at the start leaves an empty string, and
    // text without a NUL is unchanged.
    QCOMPARE(CutAtNul(QString("DATA") + QChar(0) + "junk"), QString("DATA"));
    QCOMPARE(CutAtNul("DATA"), QString("DATA"));
    QCOMPARE(CutAtNul(QString(QChar(0))), QString());
}

void TestDriveNames::vertical_data()
{
    // Text2Vertical puts each character on its own line, separated by CRLF. Colons are dropped and
    // blanks are kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vertical");
    // clang-format off
    QTest::newRow("blank kept") << "C: Data" << "C\r\n \r\nD\r\na\r\nt\r\na";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only colons") << "::" << "";
    QTest::newRow("one character") << "A" << "A";
    QTest::newRow("colon inside") << "a:b" << "a\r\nb";
    QTest::newRow("blanks kept") << "  " << " \r\n ";
    // The last character is a UTF-16 surrogate pair, and both of its units stay together on one
    // line.
    QTest::newRow("pair stays whole") << QString::fromUtf8("X\xF0\x9F\x92\xBE") << QString::fromUtf8("X\r\n\xF0\x9F\x92\xBE");
    // clang-format on
}

void TestDriveNames::vertical()
{
    QFETCH(QString, text);
    QTEST(Text2Vertical(text), "vertical");
}

QTEST_GUILESS_MAIN(TestDriveNames)
#include "test_drivenames.moc"
