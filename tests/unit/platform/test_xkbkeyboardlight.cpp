// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnProcess.h"
#include "platform/x11/XkbKeyboardLight.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

// The X keyboard's Scroll Lock indicator, watched on a connection of the test's own.
class TestXkbKeyboardLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void indicatorIsLeftAsFound_data();
    void indicatorIsLeftAsFound();

private:
    // Reads the indicator from the server over the test's own connection, so a check never depends
    // on the light being tested.
    bool shown() const;
    void show(bool on);

    // The test's own connection, opened only once a light has proven it can be opened. It is
    // closed when the test case ends.
    Display* m_display = nullptr;
    Atom m_name = None;
};

void TestXkbKeyboardLight::initTestCase()
{
    QString whyNot;
    // The returned light is not kept: this call only decides whether the whole case runs or is
    // skipped with the reason it reports.
    if (!XkbKeyboardLight::open(&whyNot))
        QSKIP(qPrintable(QStringLiteral("needs Xvfb: ") + whyNot));
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
    // False lets the atom be created if the server does not know the name yet.
    m_name = XInternAtom(m_display, "Scroll Lock", False);
}

void TestXkbKeyboardLight::cleanupTestCase()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool TestXkbKeyboardLight::shown() const
{
    Bool state = False;
    XkbGetNamedIndicator(m_display, m_name, nullptr, &state, nullptr, nullptr);
    return state != False;
}

void TestXkbKeyboardLight::show(bool on)
{
    // Changes the state without creating a new indicator. XSync then makes sure the server holds
    // the new state before the light opens and reads it.
    XkbSetNamedIndicator(m_display, m_name, True, on ? True : False, False, nullptr);
    XSync(m_display, False);
}

void TestXkbKeyboardLight::indicatorIsLeftAsFound_data()
{
    QTest::addColumn<bool>("found");
    QTest::newRow("found dark") << false;
    QTest::newRow("found lit") << true;
}

void TestXkbKeyboardLight::indicatorIsLeftAsFound()
{
    QFETCH(bool, found);
    // The indicator starts in the row's state, so the two rows test a light that found it dark and
    // one that found it lit.
    show(found);
    QString whyNot;
    auto light = XkbKeyboardLight::open(&whyNot);
    QVERIFY2(light, qPrintable(whyNot));
    QCOMPARE(light->lit(), found);
    QCOMPARE(light->setLit(!found), !found);
    QCOMPARE(shown(), !found);
    // Destroying the light must put the indicator back to the state it found.
    light.reset();
    QCOMPARE(shown(), found);
}

int main(int argc, char** argv)
{
    // An X server of the test's own, so the indicator it changes is no one else's.
    OwnProcess server;
    const QByteArray display = server.startXServer();
    // An empty result means no server of the test's own was started.
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        // Makes Qt use the X server started above.
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        // Never the display of whoever runs the tests.
        qunsetenv("DISPLAY");
    }
    QGuiApplication app(argc, argv);
    TestXkbKeyboardLight test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_xkbkeyboardlight.moc"
