// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/XkbKeyboardLight.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// An X server of the test's own, so the indicator it changes is no one else's. It ends with
// the test, by its process id, or with the test's process should that die first.
class OwnXServer {
public:
    // The display's name, e.g. ":5"; empty when Xvfb did not come up.
    QByteArray start()
    {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return {};
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            fcntl(pipeFds[1], F_SETFD, 0);
            const QByteArray fd = QByteArray::number(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0",
                   "320x240x24", nullptr);
            _exit(127);
        }
        close(pipeFds[1]);
        QByteArray number;
        pollfd readable{pipeFds[0], POLLIN, 0};
        char c = 0;
        // Xvfb writes the number and a newline once it takes clients.
        while (m_pid > 0 && poll(&readable, 1, 10000) == 1 && read(pipeFds[0], &c, 1) == 1 &&
               c != '\n')
            number.append(c);
        close(pipeFds[0]);
        return number.isEmpty() || c != '\n' ? QByteArray() : ':' + number;
    }

    ~OwnXServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
};
} // namespace

// The X keyboard's Scroll Lock indicator, watched on a connection of the test's own.
class TestXkbKeyboardLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void indicatorIsLeftAsFound_data();
    void indicatorIsLeftAsFound();

private:
    bool shown() const;
    void show(bool on);

    Display* m_display = nullptr;
    Atom m_name = None;
};

void TestXkbKeyboardLight::initTestCase()
{
    QString whyNot;
    if (!XkbKeyboardLight::open(&whyNot))
        QSKIP(qPrintable(QStringLiteral("needs Xvfb: ") + whyNot));
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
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
    show(found);
    QString whyNot;
    auto light = XkbKeyboardLight::open(&whyNot);
    QVERIFY2(light, qPrintable(whyNot));
    QCOMPARE(light->lit(), found);
    QCOMPARE(light->setLit(!found), !found);
    QCOMPARE(shown(), !found);
    light.reset();
    QCOMPARE(shown(), found);
}

int main(int argc, char** argv)
{
    OwnXServer server;
    const QByteArray display = server.start();
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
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
