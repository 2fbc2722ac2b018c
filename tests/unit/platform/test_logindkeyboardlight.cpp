// SPDX-License-Identifier: GPL-3.0-or-later
#include "MockedLogin.h"
#include "platform/linux/LogindKeyboardLight.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Calls = QList<QPair<QString, uint>>;

// The keyboard light through a mocked login manager, over a folder of LEDs laid out as the
// kernel's.
class TestLogindKeyboardLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyKeyboardFollows_data();
    void everyKeyboardFollows();
    void eachLedIsLeftAsFound();
    void keyboardPluggedInLaterFollows();
    void refusedRequestIsNotTakenForDone();
    void slowLoginManagerDoesNotHoldUpTheLight_data();
    void slowLoginManagerDoesNotHoldUpTheLight();
    void noLightWithoutSessionOrKeyboard();

private:
    void addLed(const QString& name, int brightness, int maximum = 1);
    std::unique_ptr<LogindKeyboardLight> open(const QString& session = "c7");

    std::unique_ptr<MockedLogin> m_login;
    std::unique_ptr<QTemporaryDir> m_leds;
    // While the file "answer" in it is missing, the slow login manager answers no
    // SetBrightness call.
    std::unique_ptr<QTemporaryDir> m_gate;
    QString m_whyNot;
};

void TestLogindKeyboardLight::init()
{
    m_login = std::make_unique<MockedLogin>();
    m_leds = std::make_unique<QTemporaryDir>();
    m_whyNot.clear();
    m_gate = std::make_unique<QTemporaryDir>();
    const QByteArray test = QTest::currentTestFunction();
    const bool withSetBrightness = test != QByteArrayLiteral("refusedRequestIsNotTakenForDone");
    // Held until the test lets it answer, for ten seconds at most.
    const QString slowAnswer = QStringLiteral("import os, time\n"
                                              "for _ in range(200):\n"
                                              "    if os.path.exists('%1'): break\n"
                                              "    time.sleep(0.05)\n")
                                   .arg(m_gate->filePath(QStringLiteral("answer")));
    const bool slow = test == QByteArrayLiteral("slowLoginManagerDoesNotHoldUpTheLight");
    if (!m_login->start(withSetBrightness, slow ? slowAnswer : QString()))
        QSKIP("needs dbus-daemon and python3-dbusmock");
}

void TestLogindKeyboardLight::cleanup()
{
    m_login.reset();
    m_leds.reset();
    m_gate.reset();
}

void TestLogindKeyboardLight::addLed(const QString& name, int brightness, int maximum)
{
    const QString led = m_leds->path() + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(led));
    for (const auto& [file, value] :
         {std::pair{"brightness", brightness}, std::pair{"max_brightness", maximum}}) {
        QFile f(led + QLatin1Char('/') + QLatin1String(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(value) + '\n');
    }
}

std::unique_ptr<LogindKeyboardLight> TestLogindKeyboardLight::open(const QString& session)
{
    return LogindKeyboardLight::open(m_login->bus(), session, m_leds->path(), &m_whyNot);
}

void TestLogindKeyboardLight::everyKeyboardFollows_data()
{
    QTest::addColumn<int>("maximum");
    QTest::newRow("on/off LEDs") << 1;
    QTest::newRow("LEDs with levels") << 255;
}

void TestLogindKeyboardLight::everyKeyboardFollows()
{
    QFETCH(int, maximum);
    addLed("input3::scrolllock", 0, maximum);
    addLed("input7::scrolllock", 0, maximum);
    // Other lights of the same keyboard are not ours.
    addLed("input3::capslock", 0);
    addLed("input3::numlock", 0);
    auto light = open();
    QVERIFY2(light, qPrintable(m_whyNot));
    QVERIFY(!light->lit());
    QVERIFY(light->setLit(true));
    QVERIFY(light->lit());
    QVERIFY(!light->setLit(false));
    QVERIFY(!light->lit());
    const uint on = uint(maximum);
    QTRY_COMPARE(m_login->brightnessCalls(), (Calls{{"input3::scrolllock", on},
                                                    {"input7::scrolllock", on},
                                                    {"input3::scrolllock", 0},
                                                    {"input7::scrolllock", 0}}));
}

void TestLogindKeyboardLight::eachLedIsLeftAsFound()
{
    addLed("input3::scrolllock", 1);
    addLed("input7::scrolllock", 0);
    auto light = open();
    QVERIFY2(light, qPrintable(m_whyNot));
    // The first keyboard tells the state found.
    QVERIFY(light->lit());
    light->setLit(false);
    light->setLit(true);
    // The light's own requests answered first: both LEDs lit.
    QTRY_COMPARE(m_login->brightnessCalls().size(), 3);
    QCOMPARE(m_login->brightnessCalls().last(), qMakePair(QString("input3::scrolllock"), 1u));
    const int before = int(m_login->brightnessCalls().size());
    light.reset();
    const Calls calls = m_login->brightnessCalls();
    QCOMPARE(calls.mid(before), (Calls{{"input3::scrolllock", 1}, {"input7::scrolllock", 0}}));
}

void TestLogindKeyboardLight::keyboardPluggedInLaterFollows()
{
    addLed("input3::scrolllock", 0);
    auto light = open();
    QVERIFY2(light, qPrintable(m_whyNot));
    QVERIFY(light->setLit(true));
    QTRY_COMPARE(m_login->brightnessCalls().size(), 1);
    addLed("input9::scrolllock", 0);
    // Told by the folder's watcher; failing that, at the next change of the light.
    QTRY_VERIFY(m_login->brightnessCalls().contains(qMakePair(QString("input9::scrolllock"), 1u)));
    QVERIFY(!light->setLit(false));
    QTRY_VERIFY(m_login->brightnessCalls().endsWith(qMakePair(QString("input9::scrolllock"), 0u)));
    // Found dark, it goes back to dark.
    light->setLit(true);
    light.reset();
    QVERIFY(m_login->brightnessCalls().endsWith(qMakePair(QString("input9::scrolllock"), 0u)));
}

void TestLogindKeyboardLight::refusedRequestIsNotTakenForDone()
{
    // This session has no SetBrightness: every request fails.
    addLed("input3::scrolllock", 0);
    auto light = open();
    QVERIFY2(light, qPrintable(m_whyNot));
    light->setLit(true);
    // The refusal, once answered, is what the light is known to show; asking again does not
    // take it for done either.
    QTRY_VERIFY(!light->lit());
    QVERIFY(!light->setLit(true));
    QVERIFY(!light->lit());
}

void TestLogindKeyboardLight::slowLoginManagerDoesNotHoldUpTheLight_data()
{
    QTest::addColumn<QList<bool>>("burst");
    QTest::addColumn<QList<uint>>("sent");
    QTest::newRow("on") << QList<bool>{true} << QList<uint>{1};
    QTest::newRow("on, off") << QList<bool>{true, false} << QList<uint>{1, 0};
    // The last state is the one already out.
    QTest::newRow("on, off, on") << QList<bool>{true, false, true} << QList<uint>{1};
    QTest::newRow("on, off, on, off") << QList<bool>{true, false, true, false} << QList<uint>{1, 0};
}

void TestLogindKeyboardLight::slowLoginManagerDoesNotHoldUpTheLight()
{
    QFETCH(QList<bool>, burst);
    QFETCH(QList<uint>, sent);
    addLed("input3::scrolllock", 0);
    auto light = open();
    QVERIFY2(light, qPrintable(m_whyNot));
    // The login manager answers none of these yet: each returns at once with the state asked.
    for (bool on : burst) {
        QCOMPARE(light->setLit(on), on);
        QCOMPARE(light->lit(), on);
    }
    QFile gate(m_gate->filePath(QStringLiteral("answer")));
    QVERIFY(gate.open(QIODevice::WriteOnly));
    gate.close();
    // One request out at a time, the latest wanted one sent when it is answered.
    Calls expected;
    for (uint value : sent)
        expected.append({"input3::scrolllock", value});
    QTRY_COMPARE(m_login->brightnessCalls(), expected);
    QCOMPARE(light->lit(), burst.last());
}

void TestLogindKeyboardLight::noLightWithoutSessionOrKeyboard()
{
    addLed("input3::capslock", 0);
    QVERIFY(!open());
    QVERIFY2(m_whyNot.contains("no keyboard with a Scroll Lock LED"), qPrintable(m_whyNot));
    addLed("input3::scrolllock", 0);
    QVERIFY(!open("c99"));
    QVERIFY2(m_whyNot.contains("no session \"c99\""), qPrintable(m_whyNot));
}

QTEST_GUILESS_MAIN(TestLogindKeyboardLight)
#include "test_logindkeyboardlight.moc"
