// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SysfsKeyboardLight.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the whole text into a fresh or emptied file; true only when opening succeeds and every
// byte is written.
bool write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Strips surrounding whitespace such as the trailing newline, so the result compares against the
// bare values written; a file that won't open gives an empty array.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}
} // namespace

// The kernel's LED files, laid out in a folder: each LED driven, then left as found.
class TestSysfsKeyboardLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachLedIsLeftAsFound_data();
    void eachLedIsLeftAsFound();
};

void TestSysfsKeyboardLight::eachLedIsLeftAsFound_data()
{
    QTest::addColumn<QByteArray>("brightness");
    QTest::addColumn<QByteArray>("triggers");
    QTest::addColumn<QByteArray>("trigger"); // after the light went
    QTest::newRow("lit, on the key's trigger")
        << QByteArray("1") << QByteArray("none [kbd-scrolllock] kbd-numlock")
        << QByteArray("kbd-scrolllock");
    QTest::newRow("dark, on the key's trigger")
        << QByteArray("0") << QByteArray("none [kbd-scrolllock] kbd-numlock")
        << QByteArray("kbd-scrolllock");
    // No trigger to give back: the written file is left as the light's writes left it.
    QTest::newRow("lit by hand, no trigger")
        << QByteArray("1") << QByteArray("[none] kbd-scrolllock")
        << QByteArray("[none] kbd-scrolllock");
}

void TestSysfsKeyboardLight::eachLedIsLeftAsFound()
{
    QFETCH(QByteArray, brightness);
    QFETCH(QByteArray, triggers);
    QFETCH(QByteArray, trigger);
    QTemporaryDir leds;
    // Two LEDs of the same kind under different inputs, so each of them must be driven and
    // restored, not only the first one found.
    QStringList names{"input3::scrolllock", "input7::scrolllock"};
    for (const QString& name : names) {
        const QString led = leds.path() + '/' + name;
        QVERIFY(QDir().mkpath(led));
        QVERIFY(write(led + "/brightness", brightness + '\n'));
        QVERIFY(write(led + "/trigger", triggers + '\n'));
    }
    auto light = SysfsKeyboardLight::open(leds.path());
    QVERIFY(light);
    // The light's state comes from the brightness files as laid out, where "1" counts as lit.
    QCOMPARE(light->lit(), brightness == "1");
    // Asks for the opposite of what was found: found "1", so both brightness files must now read
    // "0", and the other way round.
    light->setLit(brightness != "1");
    for (const QString& name : names)
        QCOMPARE(read(leds.path() + '/' + name + "/brightness"), brightness == "1" ? "0" : "1");
    // Destroying the light restores what it found: the old brightness, and the trigger name that
    // was bracketed, so "none [kbd-scrolllock] kbd-numlock" ends as "kbd-scrolllock".
    light.reset();
    for (const QString& name : names) {
        QCOMPARE(read(leds.path() + '/' + name + "/brightness"), brightness);
        QCOMPARE(read(leds.path() + '/' + name + "/trigger"), trigger);
    }
}

QTEST_GUILESS_MAIN(TestSysfsKeyboardLight)
#include "test_sysfskeyboardlight.moc"
