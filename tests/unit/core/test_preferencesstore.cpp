// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempHome.h"
#include "core/PreferencesStore.h"

#include "Version.h"
#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "core/ErrorReport.h"
#include "core/SystemHelpers.h"
#include "platform/SessionAutostart.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <limits>

#include <sys/stat.h>

// Tests how PreferencesStore loads, saves, resets and saves only changes, using a real settings
// file and a real session autostart entry under a temporary home that init renews before every
// test and row. Each test builds a Start: one program start whose AppContext joins fake platform
// parts, a FakeClock, the settings store, the error report and the log. Values are seeded and read
// back through separate SettingsStore objects or the raw file, and reports are read from the fake
// message box, so each check sees what reached disk. Where a save must leave a file alone, its
// inode or modification time is compared.
Q_DECLARE_METATYPE(AppPreferences)

namespace {
using Texts = QList<QPair<QString, QString>>;

const QString Preferences = QStringLiteral("Preferences");

// One start of the program over the settings file in $XDG_CONFIG_HOME.
struct Start {
    explicit Start(const QString& home)
        : platform(makeFakePlatform())
        , settings(QStringLiteral("glintora"))
        , report(*platform.messageBox)
        , log(home + "/errorLog.txt", clock, report)
        , ctx(platform, settings, report, log)
        , store(ctx)
    {
        // The test executable carries the version marker as the program does.
        ctx.ExePath = QCoreApplication::applicationFilePath();
    }

    // Lists the text of every box shown so far, in order; the platform's box is read as the
    // FakeMessageBox that makeFakePlatform supplies.
    QStringList reports() const
    {
        QStringList texts;
        for (const auto& shown : static_cast<FakeMessageBox&>(*platform.messageBox).shown)
            texts.append(shown.text);
        return texts;
    }

    // Members are built in this declaration order, not the order the constructor lists them: the
    // clock comes before the log, the platform before the report, and the report and log before
    // the context the store is built on, so each is built before it is passed on.
    FakeClock clock;
    Platform platform;
    SettingsStore settings;
    ErrorReport report;
    ErrorLog log;
    AppContext ctx;
    PreferencesStore store;
};

QString loadReport(int code, int line)
{
    // The text LoadPreferences of frmMain shows for a failed read: the standard description for
    // the code, at the key's line.
    return ErrorReport::text(code, line, GlintoraError::standardDescription(code), "frmMain",
                             "LoadPreferences");
}

QString localComputer()
{
    // The host name after two backslashes; for a host named box this gives \\box, the form the
    // computers list holds for this computer.
    return "\\\\" + SystemHelpers::LocalHostName();
}

// Every option key with a value that differs from its absent value, and the record it reads as.
Texts nonDefaultTexts()
{
    // AutoStart has no key here: the false in nonDefaultPrefs comes from a settings file that
    // exists while no autostart entry does. Tests compare the loaded record with nonDefaultPrefs,
    // so the two lists must stay in step.
    return {{"Scroll", "1"},
            {"RefreshSpeed", "50"},
            {"ReadOFF", "1"},
            {"ReadON", "2"},
            {"WriteOFF", "3"},
            {"WriteON", "4"},
            {"OSD", "1"},
            {"OSDSize", "7"},
            {"OSDTransparency", "200"},
            {"OSDTextColor", "16777215"},
            {"OSDSticky", "1"},
            {"FlashScrollLock", "0"},
            {"ViewStyle", "3"},
            {"FontName", "Terminus"},
            {"FontBold", "1"},
            {"FontItalic", "1"},
            {"FontSize", "14"},
            {"FontUnderline", "1"},
            {"ShowTrayIcons", "0"},
            {"AddMargin2TrayIcons", "1"},
            {"LedsType", "1"},
            {"MergeIcons", "1"},
            {"MergeSmall", "1"},
            {"SingleLedMode", "1"}};
}

AppPreferences nonDefaultPrefs()
{
    AppPreferences p;
    p.Scroll = true;
    p.RefreshSpeed = 50;
    p.ReadOFF = 1;
    p.ReadON = 2;
    p.WriteOFF = 3;
    p.WriteON = 4;
    p.OSD = true;
    p.OSDSize = 7;
    p.OSDTransparency = 200;
    // 0xFFFFFF is the 16777215 stored for OSDTextColor.
    p.OSDTextColor = 0xFFFFFF;
    p.OSDSticky = true;
    p.FlashScrollLock = false;
    p.ViewStyle = 3;
    p.Font = {"Terminus", true, true, true, 14, false};
    p.AutoStart = false;
    p.ShowTrayIcons = false;
    p.AddMargin2TrayIcons = true;
    p.LedsType = 1;
    p.MergeIcons = true;
    p.MergeSmall = true;
    p.SingleLedMode = true;
    return p;
}

void storeTexts(const QString& section, const Texts& texts)
{
    // A store of its own, synced at once, so the file is on disk before any Start reads it.
    SettingsStore store(QStringLiteral("glintora"));
    for (const auto& [key, text] : texts)
        store.setValue(section, key, text);
    QVERIFY(store.sync());
}

// What the file holds now, read by a store of its own.
QString storedText(const QString& section, const QString& key)
{
    // "<absent>" tells a missing key apart from one stored empty.
    return SettingsStore(QStringLiteral("glintora")).value(section, key, "<absent>");
}

QString autostartEntry(const QString& home)
{
    // The file name is built by joining string literals, so GLINTORA_APP_ID must expand to one.
    return home + "/config/autostart/" GLINTORA_APP_ID ".desktop";
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates any missing folders first; succeeds only when every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file as it is on disk: stores of one process share what is not written yet.
QStringList fileLines(const QString& path)
{
    // A file ending in a newline gives an empty last element.
    return QString::fromUtf8(fileBytes(path)).split('\n');
}

// The file itself, not its content: every write of the settings renames a new file over it.
ino_t inode(const QString& path)
{
    struct stat info {};
    // Gives 0 when the path cannot be stat'ed; the tests check for nonzero before comparing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void addDrive(DriveTable& table, const QString& computer, const QString& letter, bool logging)
{
    // append gives the index of the new record, which is then filled in place.
    DriveRecord& drive = table[table.append()];
    drive.Computer = computer;
    drive.Letter = letter;
    drive.Logging = logging;
}
} // namespace

class TestPreferencesStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test function and data row starts in a fresh temporary home.
    void init() { QVERIFY(m_home.renew(true)); }
    void firstStartGivesTheAbsentValues();
    void storedTextReads_data();
    void storedTextReads();
    void wordForRefreshSpeedLeavesEveryOtherKeyLoadedAndSaved();
    void saveAndLoadKeepEveryField_data();
    void saveAndLoadKeepEveryField();
    void computersList_data();
    void computersList();
    void computerNamesAreComparedWithLetterCase();
    void versionMarker_data();
    void versionMarker();
    void executableWithoutVersionForgetsTheDrivesAtTheFollowingStart();
    void drivesAreSavedFromTheTable_data();
    void drivesAreSavedFromTheTable();
    void resetRestoresTheDefaultsAndKeepsTheRest();
    void autostartEntryFollowsAutoStart_data();
    void autostartEntryFollowsAutoStart();
    void autostartEntryIsTheOption_data();
    void autostartEntryIsTheOption();
    void desktopSwitchWhileRunningIsTakenOver_data();
    void desktopSwitchWhileRunningIsTakenOver();
    void unchangedSaveLeavesTheFileAlone();
    void changesAloneAreSaved();
    void saveThatCannotWriteIsReportedWithLineZero();

private:
    QString home() const { return m_home.path(); }
    TempHome m_home;
};

void TestPreferencesStore::firstStartGivesTheAbsentValues()
{
    Start s(home());
    s.store.LoadPreferences();

    // Fields not set here keep AppPreferences' own defaults, which a load with no stored keys must
    // also give.
    AppPreferences expected;
    expected.RefreshSpeed = 25;
    expected.ReadOFF = 24576;
    expected.ReadON = 65280;
    expected.WriteOFF = 96;
    expected.WriteON = 255;
    expected.OSDSize = 4;
    expected.OSDTransparency = 80;
    expected.FlashScrollLock = true;
    expected.Font.Name = "04b_25";
    expected.Font.Size = 11;
    expected.AutoStart = true;
    expected.ShowTrayIcons = true;
    QVERIFY(s.ctx.prefs == expected);
    QVERIFY(s.reports().isEmpty());
    // The list holds only this computer, which is selected, and the load stores the current
    // version as the marker.
    QCOMPARE(s.ctx.LocalComputer, localComputer());
    QCOMPARE(s.ctx.computers.entries, QStringList{localComputer()});
    QCOMPARE(s.ctx.computers.selected, 0);
    QCOMPARE(s.ctx.computers.text, localComputer());
    QCOMPARE(s.ctx.settings.value("RegInfo", "Version"), QStringLiteral(GLINTORA_VERSION));
}

void TestPreferencesStore::storedTextReads_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("savedBack"); // the field as the next save writes it
    QTest::addColumn<int>("code");          // the report's error; 0 for none
    QTest::addColumn<int>("line");

    // Booleans: key 1 "Scroll" (line 20), key 12 "FlashScrollLock" (absent true, line 130),
    // key 24 "SingleLedMode" (line 270).
    QTest::newRow("bool True") << "Scroll"
                               << "True"
                               << "1" << 0 << 0;
    // True, true, -1 and 1 all read as set and are saved back as 1.
    QTest::newRow("bool true") << "Scroll"
                               << "true"
                               << "1" << 0 << 0;
    QTest::newRow("bool -1") << "Scroll"
                             << "-1"
                             << "1" << 0 << 0;
    QTest::newRow("bool 1") << "Scroll"
                            << "1"
                            << "1" << 0 << 0;
    QTest::newRow("bool 0") << "Scroll"
                            << "0"
                            << "0" << 0 << 0;
    QTest::newRow("bool False") << "FlashScrollLock"
                                << "False"
                                << "0" << 0 << 0;
    // Any nonzero number reads as set, including a fraction or a value past 16 bits.
    QTest::newRow("bool fraction") << "Scroll"
                                   << "0.5"
                                   << "1" << 0 << 0;
    QTest::newRow("bool beyond 16 bits") << "Scroll"
                                         << "70000"
                                         << "1" << 0 << 0;
    // A word or an empty text gives code 13 at the key's line, and the field keeps its absent
    // value: 0 for Scroll and SingleLedMode, 1 for FlashScrollLock.
    QTest::newRow("bool word") << "Scroll"
                               << "yes"
                               << "0" << 13 << 20;
    QTest::newRow("bool empty") << "Scroll"
                                << ""
                                << "0" << 13 << 20;
    QTest::newRow("bool word, absent true") << "FlashScrollLock"
                                            << "on"
                                            << "1" << 13 << 130;
    QTest::newRow("bool word, last key") << "SingleLedMode"
                                         << "on"
                                         << "0" << 13 << 270;

    // 16-bit: key 2 "RefreshSpeed" (line 30), key 8 "OSDSize" (90), key 17 "FontSize" (190).
    QTest::newRow("16 True") << "RefreshSpeed"
                             << "True"
                             << "25" << 13 << 30;
    // For 16-bit fields, True and False are words (code 13, with the absent 25 kept), while -1 is
    // an ordinary number.
    QTest::newRow("16 -1") << "RefreshSpeed"
                           << "-1"
                           << "-1" << 0 << 0;
    QTest::newRow("16 1") << "RefreshSpeed"
                          << "1"
                          << "1" << 0 << 0;
    QTest::newRow("16 0") << "RefreshSpeed"
                          << "0"
                          << "0" << 0 << 0;
    QTest::newRow("16 False") << "RefreshSpeed"
                              << "False"
                              << "25" << 13 << 30;
    QTest::newRow("16 word") << "RefreshSpeed"
                             << "fast"
                             << "25" << 13 << 30;
    // Blanks around the number are ignored.
    QTest::newRow("16 blanks around") << "RefreshSpeed"
                                      << " 40 "
                                      << "40" << 0 << 0;
    // Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
    QTest::newRow("16 half rounds to even") << "RefreshSpeed"
                                            << "12.5"
                                            << "12" << 0 << 0;
    QTest::newRow("16 other half") << "RefreshSpeed"
                                   << "13.5"
                                   << "14" << 0 << 0;
    QTest::newRow("16 highest") << "RefreshSpeed"
                                << "32767"
                                << "32767" << 0 << 0;
    QTest::newRow("16 lowest") << "RefreshSpeed"
                               << "-32768"
                               << "-32768" << 0 << 0;
    // Anything outside -32768..32767 gives code 6 and keeps the absent value (25 for RefreshSpeed,
    // 4 for OSDSize, 11 for FontSize), and so does 1e400, which no double holds.
    QTest::newRow("16 beyond") << "RefreshSpeed"
                               << "32768"
                               << "25" << 6 << 30;
    QTest::newRow("16 below") << "OSDSize"
                              << "-32769"
                              << "4" << 6 << 90;
    QTest::newRow("16 far beyond") << "FontSize"
                                   << "70000"
                                   << "11" << 6 << 190;
    QTest::newRow("16 beyond double") << "FontSize"
                                      << "1e400"
                                      << "11" << 6 << 190;
    // inf and the grouped 1,000 are not read as numbers, so they give code 13.
    QTest::newRow("16 infinity word") << "FontSize"
                                      << "inf"
                                      << "11" << 13 << 190;
    QTest::newRow("16 grouped") << "FontSize"
                                << "1,000"
                                << "11" << 13 << 190;

    // 32-bit: key 13 "ViewStyle" (line 150), key 22 "LedsType" (240).
    QTest::newRow("32 beyond 16 bits") << "ViewStyle"
                                       << "70000"
                                       << "70000" << 0 << 0;
    QTest::newRow("32 lowest") << "ViewStyle"
                               << "-2147483648"
                               << "-2147483648" << 0 << 0;
    // One past the 32-bit maximum gives code 6 and leaves 0, the field's absent value.
    QTest::newRow("32 beyond") << "ViewStyle"
                               << "2147483648"
                               << "0" << 6 << 150;
    QTest::newRow("32 word") << "LedsType"
                             << "alternate"
                             << "0" << 13 << 240;

    // Colours: key 3 "ReadOFF" (line 40), key 10 "OSDTextColor" (110).
    QTest::newRow("colour white") << "ReadOFF"
                                  << "16777215"
                                  << "16777215" << 0 << 0;
    // A colour read from True keeps its absent 24576, with code 13.
    QTest::newRow("colour True") << "ReadOFF"
                                 << "True"
                                 << "24576" << 13 << 40;
    // 4294967296 is past 32 bits: code 6, leaving 0.
    QTest::newRow("colour beyond") << "OSDTextColor"
                                   << "4294967296"
                                   << "0" << 6 << 110;

    // Text is taken as stored.
    QTest::newRow("text True") << "FontName"
                               << "True"
                               << "True" << 0 << 0;
    // FontName keeps any text, an empty one included, without a report.
    QTest::newRow("text number") << "FontName"
                                 << "70000"
                                 << "70000" << 0 << 0;
    QTest::newRow("text empty") << "FontName"
                                << ""
                                << "" << 0 << 0;
}

void TestPreferencesStore::storedTextReads()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, savedBack);
    QFETCH(int, code);
    QFETCH(int, line);
    // Only this key is stored; every other key is read as absent.
    storeTexts(Preferences, {{key, stored}});

    Start s(home());
    s.store.LoadPreferences();
    // A row with code 0 expects no box at all; any other row expects exactly one.
    QCOMPARE(s.reports(), code ? QStringList{loadReport(code, line)} : QStringList{});
    // The load went on to its end whatever the value.
    QCOMPARE(s.ctx.computers.text, localComputer());
    QCOMPARE(s.ctx.settings.value("RegInfo", "Version"), QStringLiteral(GLINTORA_VERSION));

    // The save writes the field back as the load left it, which the row gives as savedBack.
    s.store.SavePreferences();
    QCOMPARE(storedText(Preferences, key), savedBack);
}

void TestPreferencesStore::wordForRefreshSpeedLeavesEveryOtherKeyLoadedAndSaved()
{
    Texts texts = nonDefaultTexts();
    for (auto& [key, text] : texts) {
        if (key == "RefreshSpeed")
            text = "fast";
    }
    // This computer is the second closed entry, so the load selects index 1.
    const QString computers = "\\\\srv|" + localComputer() + "|";
    storeTexts(Preferences, texts + Texts{{"Computers", computers}});

    Start s(home());
    s.store.LoadPreferences();
    QCOMPARE(s.reports(), QStringList{loadReport(13, 30)});
    AppPreferences expected = nonDefaultPrefs();
    expected.RefreshSpeed = 25;
    QVERIFY(s.ctx.prefs == expected);
    QCOMPARE(s.ctx.computers.entries, (QStringList{"\\\\srv", localComputer()}));
    QCOMPARE(s.ctx.computers.selected, 1);

    s.store.SavePreferences();
    // The save adds no report of its own.
    QCOMPARE(s.reports().size(), 1);
    for (const auto& [key, text] : texts)
        QCOMPARE(storedText(Preferences, key), key == "RefreshSpeed" ? QString("25") : text);
    QCOMPARE(storedText(Preferences, "Computers"), computers);
}

void TestPreferencesStore::saveAndLoadKeepEveryField_data()
{
    QTest::addColumn<AppPreferences>("prefs");
    QTest::newRow("every field off its default") << nonDefaultPrefs();

    // The ends of the 16- and 32-bit ranges and a 24-bit colour must survive a save and a load.
    AppPreferences edges = nonDefaultPrefs();
    edges.RefreshSpeed = std::numeric_limits<qint16>::min();
    edges.OSDSize = std::numeric_limits<qint16>::max();
    edges.ViewStyle = std::numeric_limits<qint32>::min();
    edges.LedsType = std::numeric_limits<qint32>::max();
    edges.ReadON = 0xFFFFFF;
    // Characters that mean something in an INI file or a list must come back as they were.
    edges.Font.Name = QString::fromUtf8("Dot, Matrix=1; #x \"ü\" \\ [a]");
    QTest::newRow("range ends and awkward text") << edges;
}

void TestPreferencesStore::saveAndLoadKeepEveryField()
{
    QFETCH(AppPreferences, prefs);
    const QStringList computers{localComputer(), "\\\\srv", "\\\\10.0.0.7"};
    {
        // The first start lives in its own block, so it is gone before the second one reads the
        // file.
        Start first(home());
        first.ctx.prefs = prefs;
        first.ctx.computers.entries = computers;
        first.store.SavePreferences();
        QVERIFY(first.reports().isEmpty());
    }
    Start second(home());
    second.store.LoadPreferences();
    QVERIFY(second.reports().isEmpty());
    QVERIFY(second.ctx.prefs == prefs);
    QCOMPARE(second.ctx.computers.entries, computers);
    // 0 because this computer is the first entry.
    QCOMPARE(second.ctx.computers.selected, 0);
}

void TestPreferencesStore::computersList_data()
{
    // "@" stands for this computer's name; a null "stored" leaves the key absent.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");

    // Each entry ends with "|", and a last entry without one is dropped. selected is the index of
    // the last entry equal to this computer, or -1 when there is none. text is this computer's
    // name whatever the list holds.
    QTest::newRow("absent") << QString() << QStringList{"@"} << 0 << "@";
    QTest::newRow("closed entries") << "@|\\\\srv|" << QStringList{"@", "\\\\srv"} << 0 << "@";
    QTest::newRow("last entry not closed") << "\\\\srv|@" << QStringList{"\\\\srv"} << -1 << "@";
    QTest::newRow("last equal entry selected")
        << "@|\\\\srv|@|" << QStringList{"@", "\\\\srv", "@"} << 2 << "@";
    QTest::newRow("without this computer")
        << "\\\\srv|\\\\nas|" << QStringList{"\\\\srv", "\\\\nas"} << -1 << "@";
    QTest::newRow("empty") << "" << QStringList{} << -1 << "@";
    // An empty entry between bars is kept as an entry.
    QTest::newRow("empty entry kept") << "|@|" << QStringList{"", "@"} << 1 << "@";
}

void TestPreferencesStore::computersList()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QFETCH(QString, text);
    const QString local = localComputer();
    // A null row leaves the key absent; an empty row stores it empty, which reads as no entries.
    if (!stored.isNull())
        storeTexts(Preferences, {{"Computers", QString(stored).replace("@", local)}});
    entries.replaceInStrings("@", local);

    Start s(home());
    s.store.LoadPreferences();
    QCOMPARE(s.ctx.computers.entries, entries);
    QCOMPARE(s.ctx.computers.selected, selected);
    QCOMPARE(s.ctx.computers.text, QString(text).replace("@", local));

    // The save closes every entry, so what was read is what is kept.
    s.store.SavePreferences();
    // The expected text closes every entry with "|", so an empty list gives an empty text.
    QString saved;
    for (const QString& entry : entries)
        saved += entry + "|";
    QCOMPARE(storedText(Preferences, "Computers"), saved);
}

void TestPreferencesStore::computerNamesAreComparedWithLetterCase()
{
    const QString local = localComputer();
    // Flips the case of the whole name; a name with no letters stays equal.
    const QString otherCase = local.toUpper() == local ? local.toLower() : local.toUpper();
    if (otherCase == local)
        QSKIP("the host name has no letters");
    storeTexts(Preferences, {{"Computers", otherCase + "|"}});

    Start s(home());
    s.store.LoadPreferences();
    // The name in the other case stays an entry but is not taken as this computer, so nothing is
    // selected.
    QCOMPARE(s.ctx.computers.entries, QStringList{otherCase});
    QCOMPARE(s.ctx.computers.selected, -1);
    QCOMPARE(s.ctx.computers.text, local);
}

void TestPreferencesStore::versionMarker_data()
{
    QTest::addColumn<QString>("version"); // null: absent
    QTest::addColumn<bool>("drivesForgotten");
    // An absent marker keeps the drives, as does an older or the current one; only a marker stored
    // empty forgets them.
    QTest::newRow("first start") << QString() << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("older") << "0.0.0.9" << false;
    QTest::newRow("same") << GLINTORA_VERSION << false;
}

void TestPreferencesStore::versionMarker()
{
    QFETCH(QString, version);
    QFETCH(bool, drivesForgotten);
    // A drive record is the computer, the letter and the logging flag joined by ">" and closed by
    // "|".
    const QString drives = localComputer() + ">C>0|";
    storeTexts(Preferences, {{"Drives", drives}});
    if (!version.isNull())
        storeTexts("RegInfo", {{"Version", version}});

    Start s(home());
    s.store.LoadPreferences();
    // Forgotten drives must read as an empty value; a missing key would read as "<absent>" and
    // fail.
    QCOMPARE(s.ctx.settings.value(Preferences, "Drives", "<absent>"),
             drivesForgotten ? QString() : drives);
    // Whatever was stored, the load leaves the current version as the marker.
    QCOMPARE(s.ctx.settings.value("RegInfo", "Version"), QStringLiteral(GLINTORA_VERSION));
}

void TestPreferencesStore::executableWithoutVersionForgetsTheDrivesAtTheFollowingStart()
{
    // A file without the version marker, used as the program's path.
    QFile plain(home() + "/plain-program");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("a program built without the version marker");
    plain.close();
    const QString drives = localComputer() + ">C>0|";
    storeTexts(Preferences, {{"Drives", drives}});

    {
        Start first(home());
        first.ctx.ExePath = plain.fileName();
        first.store.LoadPreferences();
        // Syncs so that what this start wrote is on disk before the block ends.
        QVERIFY(first.ctx.settings.sync());
    }
    // The marker is stored empty rather than left out, and the drives are kept this time.
    QCOMPARE(storedText("RegInfo", "Version"), QString());
    QCOMPARE(storedText(Preferences, "Drives"), drives);

    Start second(home());
    second.ctx.ExePath = plain.fileName();
    second.store.LoadPreferences();
    // The next start meets the empty marker and forgets the drives without a report.
    QCOMPARE(second.ctx.settings.value(Preferences, "Drives", "<absent>"), QString());
    QVERIFY(second.reports().isEmpty());
}

void TestPreferencesStore::drivesAreSavedFromTheTable_data()
{
    // Each record is "computer>letter>logging".
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("emptied"); // made empty after the rebuild, DriveCount kept
    QTest::addColumn<QString>("saved");
    // Records are saved in table order, each followed by "|"; no records give an empty text.
    QTest::newRow("none") << QStringList{} << false << "";
    QTest::newRow("one") << QStringList{"\\\\pc>C>0"} << false << "\\\\pc>C>0|";
    QTest::newRow("same letter, two computers, table order")
        << QStringList{"\\\\pc>D>1", "\\\\srv>D>0", "\\\\pc>C>1"} << false
        << "\\\\pc>D>1|\\\\srv>D>0|\\\\pc>C>1|";
    QTest::newRow("emptied before the next rebuild")
        << QStringList{"\\\\pc>C>0", "\\\\pc>D>1"} << true << "";
}

void TestPreferencesStore::drivesAreSavedFromTheTable()
{
    QFETCH(QStringList, records);
    QFETCH(bool, emptied);
    QFETCH(QString, saved);
    Start s(home());
    for (const QString& record : records) {
        const QStringList f = record.split('>');
        addDrive(s.ctx.drives, f[0], f[1], f[2] == "1");
    }
    // DriveCount is set to the number of records; in the emptied row it stays 2 while the table is
    // made empty, and nothing is saved.
    s.ctx.drives.DriveCount = qint16(records.size());
    if (emptied)
        s.ctx.drives.makeEmpty();

    s.store.SavePreferences();
    QVERIFY(s.reports().isEmpty());
    QCOMPARE(storedText(Preferences, "Drives"), saved);
}

void TestPreferencesStore::resetRestoresTheDefaultsAndKeepsTheRest()
{
    const QString drives = "\\\\pc>C>1|";
    const QString computers = "\\\\srv|" + localComputer() + "|";
    const Texts stored = nonDefaultTexts() + Texts{{"Drives", drives}, {"Computers", computers}};
    storeTexts(Preferences, stored);
    storeTexts("TipsSystem", {{"Shown", "3"}});

    Start s(home());
    s.store.LoadPreferences();
    // Set so that the reset's own value shows: the reset gives false, while loading an absent key
    // gives true.
    s.ctx.prefs.FlashScrollLock = true;
    const ComputerList computersBefore = s.ctx.computers;
    s.store.resetToDefaults();

    AppPreferences expected = nonDefaultPrefs(); // OSD, ViewStyle, margins, MergeSmall and
                                                 // SingleLedMode stay as they were
    expected.AutoStart = true;
    expected.Scroll = false;
    expected.ShowTrayIcons = true;
    expected.FlashScrollLock = false;
    expected.OSDSticky = false;
    expected.RefreshSpeed = 25;
    expected.OSDSize = 4;
    expected.OSDTransparency = 80;
    expected.ReadOFF = 0x6000;
    expected.ReadON = 0xFF00;
    expected.WriteOFF = 0x60;
    expected.WriteON = 0xFF;
    expected.Font = {"04b_25", false, false, false, 11, false};
    // The reset also turns OSDTextColor, LedsType and MergeIcons back to 0 or off.
    expected.OSDTextColor = 0;
    expected.LedsType = 0;
    expected.MergeIcons = false;
    QVERIFY(s.ctx.prefs == expected);
    // The reset leaves the computers list as it was.
    QCOMPARE(s.ctx.computers.entries, computersBefore.entries);
    QCOMPARE(s.ctx.computers.selected, computersBefore.selected);

    // The reset removes the tips counter from the store at once.
    QVERIFY(!s.ctx.settings.contains("TipsSystem", "Shown"));
    // Nothing else is written until the next save.
    for (const auto& [key, text] : stored)
        QCOMPARE(s.ctx.settings.value(Preferences, key), text);
}

void TestPreferencesStore::autostartEntryFollowsAutoStart_data()
{
    QTest::addColumn<QString>("exePath");
    QTest::addColumn<QString>("execLine"); // as the desktop file holds it
    // A plain path is written as it is, followed by " /min"; a path with blanks goes inside
    // quotes. Inside quotes, a quote or dollar gets a backslash, and every backslash on the line
    // is then doubled, so a quote in the path appears as two backslashes and the quote, and a
    // backslash appears as four. A percent is doubled and needs no quotes.
    QTest::newRow("plain") << "/usr/bin/glintora"
                           << "Exec=/usr/bin/glintora /min";
    QTest::newRow("blanks") << "/opt/My Apps/glintora"
                            << "Exec=\"/opt/My Apps/glintora\" /min";
    QTest::newRow("quote and dollar") << "/opt/a\"b$c/glintora"
                                      << "Exec=\"/opt/a\\\\\"b\\\\$c/glintora\" /min";
    QTest::newRow("backslash") << "/opt/a\\b/glintora"
                               << "Exec=\"/opt/a\\\\\\\\b/glintora\" /min";
    QTest::newRow("percent") << "/opt/100%/glintora"
                             << "Exec=/opt/100%%/glintora /min";
}

void TestPreferencesStore::autostartEntryFollowsAutoStart()
{
    QFETCH(QString, exePath);
    QFETCH(QString, execLine);
    // Named and drawn like the installed menu entry.
    const QString entry = home() + "/config/autostart/" GLINTORA_APP_ID ".desktop";

    Start s(home());
    s.ctx.ExePath = exePath;
    // Turned on without a load, so the save creates the entry.
    s.ctx.prefs.AutoStart = true;
    s.store.SavePreferences();
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    file.close();
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY(lines.contains("Icon=" GLINTORA_APP_ID));
    // Exactly one Exec line, as the row gives it.
    QCOMPARE(lines.filter(QRegularExpression("^Exec=")), QStringList{execLine});
    // The login starts it; the session manager must not restore a second one.
    QCOMPARE(lines.filter(QRegularExpression("AutoRestart")),
             QStringList{"X-GNOME-AutoRestart=false"});

    // Saving again with nothing changed leaves the file alone; a moved program rewrites it.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modification time is set back so that a rewrite shows as a later time.
    QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    file.close();
    s.store.SavePreferences();
    // Same program path, so the entry is untouched.
    QCOMPARE(QFileInfo(entry).lastModified(), longAgo);
    s.ctx.ExePath = "/usr/local/bin/glintora";
    s.store.SavePreferences();
    QVERIFY(QFileInfo(entry).lastModified() > longAgo);

    s.ctx.prefs.AutoStart = false;
    s.store.SavePreferences();
    // Turning the option off removes the entry; a second save with the entry already gone reports
    // nothing.
    QVERIFY(!QFile::exists(entry));
    s.store.SavePreferences();
    QVERIFY(s.reports().isEmpty());
}

void TestPreferencesStore::saveThatCannotWriteIsReportedWithLineZero()
{
    // A folder where the file should be cannot be replaced by the new file.
    const QString file = home() + "/config/glintora/glintora.ini";
    // mkpath makes a folder at the very path of the settings file.
    QVERIFY(QDir().mkpath(file));

    Start s(home());
    s.store.SavePreferences();
    const QString description =
        GlintoraError::standardDescription(GlintoraError::PathFileAccessError) + ": " + file;
    QCOMPARE(s.reports(),
             QStringList{ErrorReport::text(75, 0, description, "frmMain", "SavePreferences")});
}

void TestPreferencesStore::autostartEntryIsTheOption_data()
{
    QTest::addColumn<QByteArray>("entry");  // the entry file as found; null: none
    QTest::addColumn<bool>("savedBefore");  // the settings file was written by a save
    QTest::addColumn<bool>("shown");        // Start With Session after the load
    QTest::addColumn<QString>("afterSave"); // "on", "absent" or "unchanged"

    const QByteArray ours =
        "[Desktop Entry]\nType=Application\nName=Glintora\nExec=glintora /min\n";
    // Without an entry, a first start turns the option on and creates the entry, while a start
    // after an earlier save reads it as taken away and leaves it gone.
    QTest::newRow("first start makes it") << QByteArray() << false << true << "on";
    QTest::newRow("taken away") << QByteArray() << true << false << "absent";
    QTest::newRow("on") << ours << true << true << "on";
    // An entry switched off by Hidden or by the desktop's own enabled key reads as off, even
    // before any save, and a save leaves its bytes as found.
    QTest::newRow("Hidden=true") << ours + "Hidden=true\n" << true << false << "unchanged";
    QTest::newRow("X-GNOME-Autostart-enabled=false") << ours + "X-GNOME-Autostart-enabled=false\n"
                                                     << true << false << "unchanged";
    QTest::newRow("hidden before any save") << ours + "Hidden=true\n"
                                            << false << false << "unchanged";
    QTest::newRow("Hidden=false") << ours + "Hidden=false\n" << true << true << "on";
    QTest::newRow("X-GNOME-Autostart-enabled=true") << ours + "X-GNOME-Autostart-enabled=true\n"
                                                    << true << true << "on";
    // Only the main group tells: an action of the entry is no switch.
    QTest::newRow("Hidden=true of an action")
        << ours + "\n[Desktop Action Quiet]\nName=Quiet\nHidden=true\n"
        << true << true << "on";
}

void TestPreferencesStore::autostartEntryIsTheOption()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, savedBefore);
    QFETCH(bool, shown);
    QFETCH(QString, afterSave);
    // The settings file of an earlier version still says "on": the entry alone tells.
    if (savedBefore)
        storeTexts(Preferences, {{"Scroll", "0"}, {"AutoStart", "1"}});
    const QString path = autostartEntry(home());
    if (!entry.isNull())
        QVERIFY(writeFile(path, entry));

    Start s(home());
    s.store.LoadPreferences();
    QCOMPARE(s.ctx.prefs.AutoStart, shown);
    s.store.SavePreferences();
    QVERIFY(s.reports().isEmpty());
    QCOMPARE(s.ctx.prefs.AutoStart, shown);
    if (afterSave == "unchanged")
        QCOMPARE(fileBytes(path), entry);
    // The entry exists unless the row says absent, and counts as on only when the row says on.
    QCOMPARE(QFile::exists(path), afterSave != "absent");
    QCOMPARE(SessionAutostart::state(GLINTORA_APP_ID) == SessionAutostart::State::On,
             afterSave == "on");
    // After a save, the settings file holds no AutoStart key.
    QVERIFY(fileLines(home() + "/config/glintora/glintora.ini").filter("AutoStart").isEmpty());
}

void TestPreferencesStore::desktopSwitchWhileRunningIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("added"); // appended to the entry; null: the file is removed
    QTest::newRow("removed") << QByteArray();
    QTest::newRow("Hidden=true") << QByteArray("Hidden=true\n");
    QTest::newRow("X-GNOME-Autostart-enabled=false")
        << QByteArray("X-GNOME-Autostart-enabled=false\n");
}

void TestPreferencesStore::desktopSwitchWhileRunningIsTakenOver()
{
    QFETCH(QByteArray, added);
    const QString path = autostartEntry(home());
    Start s(home());
    s.store.LoadPreferences();
    // After this save the entry exists and the option is on.
    s.store.SavePreferences();
    QVERIFY(s.ctx.prefs.AutoStart);
    QVERIFY(QFile::exists(path));

    // The desktop's own switch, while the program runs.
    if (added.isNull()) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(added);
    }
    const QByteArray switched = fileBytes(path);
    // The save adopts the switch as off and leaves the entry as the desktop left it, removed or
    // changed.
    s.store.SavePreferences();
    QVERIFY(!s.ctx.prefs.AutoStart);
    QCOMPARE(QFile::exists(path), !added.isNull());
    QCOMPARE(fileBytes(path), switched);

    // Ticked again in the program: the entry is on again.
    s.ctx.prefs.AutoStart = true;
    s.store.SavePreferences();
    QCOMPARE(SessionAutostart::state(GLINTORA_APP_ID), SessionAutostart::State::On);
    QVERIFY(s.ctx.prefs.AutoStart);
    QVERIFY(s.reports().isEmpty());
}

void TestPreferencesStore::unchangedSaveLeavesTheFileAlone()
{
    const QString path = home() + "/config/glintora/glintora.ini";
    Start s(home());
    s.store.LoadPreferences();
    addDrive(s.ctx.drives, localComputer(), "C", true);
    // The first save writes the new drive.
    s.store.SavePreferences();
    const ino_t saved = inode(path);
    QVERIFY(saved != 0);

    s.store.SavePreferences();
    // Nothing changed, so the file keeps its inode: it was not replaced.
    QCOMPARE(inode(path), saved);
    QVERIFY(s.reports().isEmpty());
}

void TestPreferencesStore::changesAloneAreSaved()
{
    const QString path = home() + "/config/glintora/glintora.ini";
    Start s(home());
    s.store.LoadPreferences();
    // A first start: the defaults and the version marker are news to the file.
    s.store.saveChanges();
    const ino_t first = inode(path);
    QVERIFY(first != 0);
    QVERIFY(fileLines(path).contains("RefreshSpeed=25"));
    QCOMPARE(SessionAutostart::state(GLINTORA_APP_ID), SessionAutostart::State::On);
    // A repeat with nothing new keeps the inode.
    s.store.saveChanges();
    QCOMPARE(inode(path), first);

    s.ctx.prefs.RefreshSpeed = 40;
    addDrive(s.ctx.drives, "pc", "D", false);
    s.store.saveChanges();
    QVERIFY(fileLines(path).contains("RefreshSpeed=40"));
    QVERIFY(fileLines(path).contains("Drives=pc>D>0|"));
    const ino_t second = inode(path);
    // A change replaces the file with a new one.
    QVERIFY(second != first);
    s.store.saveChanges();
    QCOMPARE(inode(path), second);

    // What other parts put into the store directly goes out with the next save as well.
    s.ctx.settings.setValue("TipsSystem", "Shown", "1");
    s.store.saveChanges();
    QVERIFY(fileLines(path).contains("Shown=1"));

    s.ctx.prefs.AutoStart = false;
    // Turning the option off removes the entry through saveChanges as well.
    s.store.saveChanges();
    QCOMPARE(SessionAutostart::state(GLINTORA_APP_ID), SessionAutostart::State::Absent);
    QVERIFY(s.reports().isEmpty());
}

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "test_preferencesstore.moc"
