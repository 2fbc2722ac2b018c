// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DrivesSetting.h"

#include <QTest>

// Lets the QTest data columns hold lists of SavedDrive.
Q_DECLARE_METATYPE(QList<SavedDrive>)

namespace {
// Builds the expected drive from Latin-1 literals, in the order computer, letter, logging.
SavedDrive d(const char* computer, const char* letter, bool logging)
{
    return {QString::fromLatin1(computer), QString::fromLatin1(letter), logging};
}
} // namespace

class TestDrivesSetting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
};

void TestDrivesSetting::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<SavedDrive>>("drives");

    // An entry is computer, letter and logging flag joined by '>', and each entry ends with '|'.
    QTest::newRow("example") << R"(\\PC>E>0|\\PC>C>1|\\SERVER>D>0|)"
                             << QList<SavedDrive>{d(R"(\\PC)", "E", false), d(R"(\\PC)", "C", true),
                                                  d(R"(\\SERVER)", "D", false)};
    QTest::newRow("empty") << "" << QList<SavedDrive>{};
    // Only text that is closed by a bar counts as an entry, so an unclosed last entry is dropped.
    QTest::newRow("without the final bar") << R"(\\PC>C>1)" << QList<SavedDrive>{};
    QTest::newRow("text after the last bar is ignored")
        << R"(\\PC>C>1|\\PC>D>0)" << QList<SavedDrive>{d(R"(\\PC)", "C", true)};
    // Logging is true for any number other than zero. "00" reads as zero, so that drive does not
    // log.
    QTest::newRow("any non-zero number logs")
        << R"(\\PC>C>-1|\\PC>D>7|\\PC>E>00|)"
        << QList<SavedDrive>{d(R"(\\PC)", "C", true), d(R"(\\PC)", "D", true),
                             d(R"(\\PC)", "E", false)};
    QTest::newRow("lower-case letter is the drive")
        << R"(\\PC>e>0|)" << QList<SavedDrive>{d(R"(\\PC)", "E", false)};
    QTest::newRow("two fields skipped, the rest loads")
        << R"(\\PC>C|\\PC>D>1|)" << QList<SavedDrive>{d(R"(\\PC)", "D", true)};
    QTest::newRow("one field skipped")
        << R"(garbage|\\PC>D>0|)" << QList<SavedDrive>{d(R"(\\PC)", "D", false)};
    // The letter must be a single character from A to Z once upper-cased. Digits, two letters, an
    // empty field and "Ä" are all skipped.
    QTest::newRow("letter not A to Z skipped") << R"(\\PC>1>0|\\PC>CD>0|\\PC>>0|\\PC>Ä>0|\\PC>F>0|)"
                                               << QList<SavedDrive>{d(R"(\\PC)", "F", false)};
    QTest::newRow("logging no number skipped") << R"(\\PC>C>yes|\\PC>D>|\\PC>E>1.5|\\PC>F>1|)"
                                               << QList<SavedDrive>{d(R"(\\PC)", "F", true)};
    QTest::newRow("empty entries between bars")
        << R"(||\\PC>C>0||)" << QList<SavedDrive>{d(R"(\\PC)", "C", false)};
    QTest::newRow("extra fields ignored")
        << R"(\\PC>C>1>x|)" << QList<SavedDrive>{d(R"(\\PC)", "C", true)};
}

void TestDrivesSetting::decode()
{
    QFETCH(QString, text);
    // Compares the decoded list with this row's "drives" column.
    QTEST(decodeDrives(text), "drives");
}

QTEST_GUILESS_MAIN(TestDrivesSetting)
#include "test_drivessetting.moc"
