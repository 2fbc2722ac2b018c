// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextRig.h"
#include "TempHome.h"
#include "indicators/ScrollLockLight.h"
#include "platform/fake/FakeKeyboardLight.h"
#include "platform/fake/FakeScreenSaver.h"

#include <QTest>

namespace {
// A ContextRig with a ScrollLockLight driven by a fake keyboard light and a fake screen saver. The
// lambda reads inStandby on each call, so a test can set standby after the light is built.
// keyboard, saver and inStandby are declared before light so that they exist before light is
// constructed with them.
struct LightRig : ContextRig {
    explicit LightRig(const QString& home)
        : ContextRig(home)
        , light(ctx, keyboard, saver, [this] { return inStandby; })
    {
        // fakeClock() casts this clock back without a check, so whatever is installed here must be
        // a FakeClock.
        platform.clock = std::make_unique<FakeClock>();
        log.setMode(ErrorLog::Both);
    }
    // This cast is valid only because the constructor installed a FakeClock.
    FakeClock& fakeClock() { return static_cast<FakeClock&>(*platform.clock); }

    FakeKeyboardLight keyboard;
    FakeScreenSaver saver;
    bool inStandby = false;
    ScrollLockLight light;
};
} // namespace

// The light's decision at the end of a cycle: what it shows afterwards and how many
// requests it cost.
class TestScrollLockLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_home.renew()); }
    void decision_data();
    void decision();
    void usersOwnChangeIsUndoneAtTheNextCycle();
    void lightThatDoesNotFollowRestsAndIsLoggedOnce();
    void noLightIsLoggedOnceAndNothingElseHappens();

private:
    TempHome m_home;
};

// Each row gives the light's state before the cycle, the state the cycle asks for, the screen
// saver, standby, and the expected state and request count. With the screen saver on or in
// standby, the light keeps whatever it showed at no cost. Otherwise a request goes out only when
// the wanted state differs from the current one.
void TestScrollLockLight::decision_data()
{
    QTest::addColumn<bool>("litBefore");
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<bool>("screenSaver");
    QTest::addColumn<bool>("standby");
    QTest::addColumn<bool>("litAfter");
    QTest::addColumn<int>("requests");

    QTest::newRow("activity lights a dark light") << false << true << false << false << true << 1;
    QTest::newRow("quiet darkens a lit light") << true << false << false << false << false << 1;
    QTest::newRow("activity, already lit: no request")
        << true << true << false << false << true << 0;
    QTest::newRow("quiet, already dark: no request")
        << false << false << false << false << false << 0;
    QTest::newRow("screen saver keeps it dark") << false << true << true << false << false << 0;
    QTest::newRow("screen saver keeps it lit") << true << false << true << false << true << 0;
    QTest::newRow("standby keeps it dark") << false << true << false << true << false << 0;
    QTest::newRow("standby keeps it lit") << true << false << false << true << true << 0;
}

void TestScrollLockLight::decision()
{
    QFETCH(bool, litBefore);
    QFETCH(bool, wanted);
    QFETCH(bool, screenSaver);
    QFETCH(bool, standby);
    LightRig rig(m_home.path());
    rig.keyboard.state = litBefore;
    rig.saver.on = screenSaver;
    rig.inStandby = standby;

    rig.light.SetScrollLockLed(wanted);

    // QTEST compares against the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(rig.keyboard.state, "litAfter");
    QTEST(rig.keyboard.requests, "requests");
    // An empty log shows that none of these ordinary decisions is reported.
    QCOMPARE(rig.logText(), QString());
}

void TestScrollLockLight::usersOwnChangeIsUndoneAtTheNextCycle()
{
    LightRig rig(m_home.path());
    rig.light.SetScrollLockLed(true);
    QVERIFY(rig.keyboard.state);
    // The user presses Scroll Lock; the disk is still busy.
    rig.keyboard.state = false;
    // The light compares with the keyboard's actual state on every cycle, not with what it last
    // set. So the user's press counts as a difference and costs a second request, which makes two
    // in all.
    rig.light.SetScrollLockLed(true);
    QVERIFY(rig.keyboard.state);
    QCOMPARE(rig.keyboard.requests, 2);
    // And while it is quiet.
    rig.light.SetScrollLockLed(false);
    rig.keyboard.state = true;
    rig.light.SetScrollLockLed(false);
    QVERIFY(!rig.keyboard.state);
}

void TestScrollLockLight::lightThatDoesNotFollowRestsAndIsLoggedOnce()
{
    LightRig rig(m_home.path());
    // A stuck keyboard ignores requests. One cycle then spends exactly MaxAttempts requests before
    // the light gives up and rests.
    rig.keyboard.stuck = true;
    rig.light.SetScrollLockLed(true);
    QCOMPARE(rig.keyboard.requests, ScrollLockLight::MaxAttempts);
    // The next ticks cost nothing while it rests.
    for (int tick = 0; tick < 10; ++tick) {
        rig.fakeClock().advanceMs(25);
        rig.light.SetScrollLockLed(true);
    }
    QCOMPARE(rig.keyboard.requests, ScrollLockLight::MaxAttempts);
    // After a further RestMs the rest is over and a second round of MaxAttempts requests goes out.
    // The failure is still logged only once over both rounds.
    rig.fakeClock().advanceMs(ScrollLockLight::RestMs);
    rig.light.SetScrollLockLed(true);
    QCOMPARE(rig.keyboard.requests, 2 * ScrollLockLight::MaxAttempts);
    QCOMPARE(rig.logText().count("does not follow"), 1);
    // Once it follows again it is driven at once.
    rig.keyboard.stuck = false;
    // After the next rest the keyboard follows again, and the first cycle lights it.
    rig.fakeClock().advanceMs(ScrollLockLight::RestMs);
    rig.light.SetScrollLockLed(true);
    QVERIFY(rig.keyboard.state);
}

void TestScrollLockLight::noLightIsLoggedOnceAndNothingElseHappens()
{
    LightRig rig(m_home.path());
    // Without a light, no request is ever made. The three cycles produce one log line, marked as
    // an error, that names the option and the fake device.
    rig.keyboard.present = false;
    rig.light.SetScrollLockLed(true);
    rig.light.SetScrollLockLed(false);
    rig.light.SetScrollLockLed(true);
    QCOMPARE(rig.keyboard.requests, 0);
    const QString log = rig.logText();
    QCOMPARE(log.count("Flash ScrollLock Led does nothing here: the fake light"), 1);
    QVERIFY(log.contains("ERR: "));
}

QTEST_GUILESS_MAIN(TestScrollLockLight)
#include "test_scrolllocklight.moc"
