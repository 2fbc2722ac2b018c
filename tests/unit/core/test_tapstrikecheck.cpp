// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "TempHome.h"
#include "core/PreferencesStore.h"
#include "core/TapstrikeCheck.h"
#include "prefs/OptionToggles.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {
// Compared word for word, including the "\r\n" line break, so a change to the text shown must be
// made here as well.
const QString ConflictText = QStringLiteral(
    "Flashing the ScrollLock led cannot be used when Tapstrike's hotkey is configured to "
    "respond to the ScrollLock key.\r\nEither disable this option or change the hotkey for "
    "Tapstrike");
const QString ConflictTitle = QStringLiteral("Tapstrike conflict");

// The sibling program's settings file in our layout, below the test's XDG_CONFIG_HOME.
void writeTapstrike(const QVariant& altKey, const QVariant& key)
{
    // An invalid QVariant leaves that key out of the file, which the rows use for "modifier
    // absent"; sync writes the file before the check reads it.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tapstrike";
    QDir().mkpath(folder);
    QSettings s(folder + "/Tapstrike.ini", QSettings::IniFormat);
    if (altKey.isValid())
        s.setValue("Preferences/ShortcutAltKey", altKey);
    if (key.isValid())
        s.setValue("Preferences/ShortcutKey", key);
    s.sync();
}

// Every file and folder below the folder, with its size and time.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    // Hidden and system entries are included at every depth. Each line holds path, size and
    // modification time in milliseconds, and the list is sorted so that iteration order doesn't
    // matter; comparing two snapshots therefore detects any file that is created, removed, resized
    // or touched.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}
} // namespace

class TestTapstrikeCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew(true)); }
    void conflict_data();
    void conflict();
    void readingTapstrikesSettingsWritesNothing_data();
    void readingTapstrikesSettingsWritesNothing();
    void conflictSwitchesFlashingOffOnce();
    void flashingOffIsNotChecked();
    void startUpWithAConflictTellsOnceAndStartsOff_data();
    void startUpWithAConflictTellsOnceAndStartsOff();
    void tickingTheOptionWithAConflictLeavesItOff_data();
    void tickingTheOptionWithAConflictLeavesItOff();

private:
    TempHome m_home;
};

// A conflict is expected only when ShortcutKey reads as 145 and ShortcutAltKey reads as 0.
// "145abc" still counts as 145, so the key is taken from its leading digits; "0x91" is not read as
// hexadecimal 145; a modifier that is absent or not a number counts as 0.
void TestTapstrikeCheck::conflict_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("altKey");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("settings absent") << false << ""
                                     << "" << false;
    QTest::newRow("bare Scroll Lock") << true << "0"
                                      << "145" << true;
    QTest::newRow("Scroll Lock with a modifier") << true << "1"
                                                 << "145" << false;
    QTest::newRow("another key") << true << "0"
                                 << "144" << false;
    QTest::newRow("digits followed by letters") << true << "0"
                                                << "145abc" << true;
    QTest::newRow("modifier absent reads 0") << true << ""
                                             << "145" << true;
    QTest::newRow("modifier text without a number reads 0") << true << "none"
                                                            << "145" << true;
    QTest::newRow("hexadecimal is no number") << true << "0"
                                              << "0x91" << false;
}

void TestTapstrikeCheck::conflict()
{
    QFETCH(bool, written);
    QFETCH(QString, altKey);
    QFETCH(QString, key);
    QFETCH(bool, conflict);
    if (written)
        writeTapstrike(altKey.isEmpty() ? QVariant() : QVariant(altKey), key);
    ContextRig rig(m_home.path());
    QCOMPARE(TapstrikeCheck::TapstrikeUsesScrollLock(rig.ctx), conflict);
    // The check itself shows the message: exactly one box when there is a conflict and none
    // otherwise.
    QCOMPARE(rig.box().shown.size(), conflict ? 1 : 0);
    if (!conflict)
        return;
    const FakeMessageBox::Shown box = rig.box().shown.first();
    QCOMPARE(box.text, ConflictText);
    QCOMPARE(box.caption, ConflictTitle);
    QCOMPARE(box.icon, MessageBox::Icon::Information);
    QCOMPARE(box.buttons, MessageBox::Buttons::Ok);
}

void TestTapstrikeCheck::readingTapstrikesSettingsWritesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("readOnly");      // the folder and the file
    QTest::addColumn<bool>("conflict");

    const QByteArray settings("[Preferences]\nShortcutAltKey=0\nShortcutKey=145\n");
    // Not text: no settings file of the layout, so it names no key.
    const QByteArray binary = QByteArray("\xff\xfe\0", 3) + settings;
    QTest::newRow("settings") << settings << false << true;
    QTest::newRow("settings, read-only") << settings << true << true;
    QTest::newRow("not a settings file") << binary << false << false;
    QTest::newRow("not a settings file, read-only") << binary << true << false;
    // Empty content means no file is created, so only the folder is read-only.
    QTest::newRow("folder without a file, read-only") << QByteArray() << true << false;
}

// The read-only rows remove write permission from the file and its folder. The snapshots and the
// bytes read back must be unchanged, so the check may not create, rename or rewrite anything
// beside Tapstrike's settings.
void TestTapstrikeCheck::readingTapstrikesSettingsWritesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readOnly);
    QFETCH(bool, conflict);

    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tapstrike";
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/Tapstrike.ini");
    if (!content.isEmpty()) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
    }
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions openFolder =
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (readOnly) {
        // With no file, the short circuit skips setPermissions on a file that doesn't exist.
        QVERIFY(content.isEmpty() || file.setPermissions(readable));
        // The execute bits stay set, so the folder can still be entered and listed.
        QVERIFY(QFile::setPermissions(folder, openFolder));
    }
    ContextRig rig(m_home.path());
    const QStringList before = snapshot(folder);
    // Guards against a snapshot that sees nothing, which would let the before/after comparison
    // pass without testing anything.
    QVERIFY(!before.isEmpty() || content.isEmpty());
    const bool found = TapstrikeCheck::TapstrikeUsesScrollLock(rig.ctx);
    const QStringList after = snapshot(folder);
    // The temporary home goes away with its read-only folder.
    QVERIFY(QFile::setPermissions(folder, openFolder | QFileDevice::WriteOwner));
    QCOMPARE(after, before);
    QCOMPARE(found, conflict);
    if (!content.isEmpty()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

// With the option on and a conflict, the option is switched off, the untick callback runs exactly
// once and one message is shown.
void TestTapstrikeCheck::conflictSwitchesFlashingOffOnce()
{
    writeTapstrike(0, 145);
    ContextRig rig(m_home.path());
    rig.ctx.prefs.FlashScrollLock = true;
    int unticked = 0;
    TapstrikeCheck::Check4Tapstrike(rig.ctx, [&] { ++unticked; });
    QVERIFY(!rig.ctx.prefs.FlashScrollLock);
    QCOMPARE(unticked, 1);
    QCOMPARE(rig.box().shown.size(), 1);
}

// With the option off, no check happens: the callback would fail the test if it ran, and no box
// appears even though the settings conflict.
void TestTapstrikeCheck::flashingOffIsNotChecked()
{
    writeTapstrike(0, 145);
    ContextRig rig(m_home.path());
    rig.ctx.prefs.FlashScrollLock = false;
    TapstrikeCheck::Check4Tapstrike(rig.ctx, [] { QFAIL("unticked"); });
    QVERIFY(rig.box().shown.isEmpty());
}

void TestTapstrikeCheck::startUpWithAConflictTellsOnceAndStartsOff_data()
{
    QTest::addColumn<QString>("stored"); // empty: the key is absent
    QTest::newRow("stored on") << "1";
    QTest::newRow("absent") << "";
}

// Whether the stored value is "1" or absent, loading with a conflict starts with the option off
// and shows the conflict box once; saving afterwards stores "0".
void TestTapstrikeCheck::startUpWithAConflictTellsOnceAndStartsOff()
{
    QFETCH(QString, stored);
    writeTapstrike(0, 145);
    ContextRig rig(m_home.path());
    if (!stored.isEmpty())
        rig.settings->setValue("Preferences", "FlashScrollLock", stored);
    PreferencesStore store(rig.ctx);
    store.LoadPreferences();
    QVERIFY(!rig.ctx.prefs.FlashScrollLock);
    QCOMPARE(rig.box().shown.size(), 1);
    QCOMPARE(rig.box().shown.first().caption, ConflictTitle);
    store.SavePreferences();
    QCOMPARE(rig.settings->value("Preferences", "FlashScrollLock"), QStringLiteral("0"));
}

void TestTapstrikeCheck::tickingTheOptionWithAConflictLeavesItOff_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("check box") << false;
    QTest::newRow("tray menu") << true;
}

// Turning the option on from the menu toggle or from the check box must both leave it off and show
// one message. The spy must record at least one announcement so the views untick again.
void TestTapstrikeCheck::tickingTheOptionWithAConflictLeavesItOff()
{
    QFETCH(bool, fromMenu);
    writeTapstrike(0, 145);
    ContextRig rig(m_home.path());
    rig.ctx.prefs.FlashScrollLock = false;
    OptionToggles toggles(rig.ctx);
    QSignalSpy changed(&toggles, &OptionToggles::flashScrollLockChanged);
    if (fromMenu)
        toggles.toggleFlashScrollLock();
    else
        toggles.setFlashScrollLock(true);
    QVERIFY(!rig.ctx.prefs.FlashScrollLock);
    QCOMPARE(rig.box().shown.size(), 1);
    // The box and the menu item follow the last announcement: unticked.
    QVERIFY(!changed.isEmpty());

    // Without the conflict the option stays on.
    writeTapstrike(0, 144);
    toggles.setFlashScrollLock(true);
    QVERIFY(rig.ctx.prefs.FlashScrollLock);
    // Still one box: no new message is shown when there is no conflict.
    QCOMPARE(rig.box().shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestTapstrikeCheck)
#include "test_tapstrikecheck.moc"
