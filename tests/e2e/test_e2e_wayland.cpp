// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "SwaySession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using Calls = QList<QPair<QString, uint>>;

namespace {
const QString Led = QStringLiteral("input3::scrolllock");

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Every container in sway's tree, depth first, floating ones included.
void collect(const QJsonObject& node, QList<QJsonObject>& out)
{
    out.append(node);
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray())
            collect(child.toObject(), out);
    }
}
} // namespace

// The real program natively on Wayland (QT_QPA_PLATFORM=wayland) under sway with waybar as
// the tray host and the login manager mocked: the Scroll Lock light through the session's
// SetBrightness, the tray through StatusNotifierItem, the dialog floating at its size.
class TestE2EWayland : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lightAndTrayFollowWrites();
    void dialogFloatsAtItsSize();

private:
    // Watches the test drive with the light on; false when the program does not list it.
    bool watchTestDrive();
    // The SetBrightness calls on our LED since `from`.
    Calls callsSince(int from) const;

    std::unique_ptr<LoopDrive> m_drive;
    std::unique_ptr<SwaySession> m_session;
};

void TestE2EWayland::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    for (const char* tool : {"sway", "waybar", "grim", "swaymsg", "dbus-daemon", "setpriv"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1: scripts/install-deps.sh").arg(tool)));
    }
    m_drive = std::make_unique<LoopDrive>(QStringLiteral("GLINTWAY"), 128);
    QVERIFY2(m_drive->isMounted(), qPrintable(m_drive->errorText()));
    m_session = std::make_unique<SwaySession>();
    if (!m_session->start())
        QFAIL(qPrintable(m_session->errorText()));
}

void TestE2EWayland::cleanup()
{
    m_session.reset();
    m_drive.reset();
}

bool TestE2EWayland::watchTestDrive()
{
    // The program runs as the session's user: the drive must be reachable for it.
    for (const QString& dir : {QFileInfo(m_drive->mountPoint()).path(), m_drive->mountPoint()}) {
        if (chmod(QFile::encodeName(dir).constData(), 0755) != 0)
            return false;
    }
    QString letter;
    const QString listing =
        m_session->runToEnd(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--list")});
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 6 && fields[5] == m_drive->mountPoint())
            letter = fields[0];
    }
    if (letter.isEmpty())
        return false;
    {
        QSettings settings(m_session->settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/Drives"), QStringLiteral("\\\\") +
                                                                    QSysInfo::machineHostName() +
                                                                    '>' + letter + ">0|");
        settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), "1");
        settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    }
    return m_session->handHomeToUser();
}

Calls TestE2EWayland::callsSince(int from) const
{
    return m_session->brightnessCalls().mid(from);
}

void TestE2EWayland::lightAndTrayFollowWrites()
{
    // The keyboard's light was on when the program came: it goes back on at the end.
    QVERIFY(m_session->addKeyboardLed(Led, 1));
    QVERIFY2(watchTestDrive(), "the program does not list the test drive");
    // A dark desktop palette, as a dark theme's: the black letter must stay readable on
    // waybar's dark bar.
    QVERIFY(m_session->useDarkPalette());
    QVERIFY(m_session->launch(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/min")}));
    QVERIFY2(waitUntil([&] { return !m_session->trayItems().isEmpty(); }, 30000),
             "no StatusNotifierItem registered with waybar's tray");

    // Quiet: dark, through the login manager.
    QVERIFY2(waitUntil(
                 [&] {
                     return callsSince(0).contains({Led, 0u});
                 },
                 20000),
             "the light was never put out while the drive is quiet");
    const int quiet = int(m_session->brightnessCalls().size());
    QImage busy;
    {
        DiskWriter dd;
        QVERIFY(dd.start(m_drive->mountPoint()));
        const bool lit = waitUntil([&] { return callsSince(quiet).contains({Led, 1u}); }, 15000);
        if (lit)
            busy = m_session->screenshot(artefact(QStringLiteral("wayland-tray-busy.png")));
        dd.stop();
        QVERIFY2(lit, "the light never went on while dd wrote");
    }
    QVERIFY(!busy.isNull());
    const int lit = int(m_session->brightnessCalls().size());
    QVERIFY2(waitUntil(
                 [&] {
                     return callsSince(lit).contains({Led, 0u});
                 },
                 15000),
             "the light stays on after the writes");
    // The tray icon in waybar's bar: the right end of the top 32 pixels holds more than the
    // bar's own colour.
    const QColor bar(0x1d, 0x1f, 0x21);
    int iconPixels = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = busy.width() - 64; x < busy.width(); ++x)
            iconPixels += busy.pixelColor(x, y) != bar ? 1 : 0;
    }
    QVERIFY2(iconPixels > 100, qPrintable(QStringLiteral("%1 icon pixels").arg(iconPixels)));
    // The letter's band (the icon's upper half, 24 pixels tall from y = 4): the black letter
    // has a light edge, where without it there is only the dark bar and the black letter.
    int edgePixels = 0;
    for (int y = 4; y < 15; ++y) {
        for (int x = busy.width() - 64; x < busy.width(); ++x) {
            const QColor c = busy.pixelColor(x, y);
            edgePixels += c.red() > 150 && c.green() > 150 && c.blue() > 150 ? 1 : 0;
        }
    }
    qInfo("tray icon: %d pixels off the bar's colour, %d light edge pixels in the letter band",
          iconPixels, edgePixels);
    QVERIFY2(edgePixels >= 10, qPrintable(QStringLiteral("%1 edge pixels").arg(edgePixels)));

    m_session->program().terminate();
    QCOMPARE(m_session->waitForExit(30000), 0);
    QStringList seen;
    for (const auto& [led, value] : m_session->brightnessCalls())
        seen.append(QStringLiteral("%1=%2").arg(led).arg(value));
    qInfo("SetBrightness calls: %s", qPrintable(seen.join(QStringLiteral(", "))));
    // Left as found: lit.
    QCOMPARE(m_session->brightnessCalls().last(), qMakePair(Led, 1u));
}

void TestE2EWayland::dialogFloatsAtItsSize()
{
    QVERIFY2(watchTestDrive(), "the program does not list the test drive");
    QVERIFY(m_session->launch(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/log=errors")}));
    const qint64 pid = m_session->program().processId();
    QJsonObject dialog;
    QList<QJsonObject> all;
    const bool found = waitUntil(
        [&] {
            all.clear();
            collect(m_session->swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).object(),
                    all);
            for (const QJsonObject& node : all) {
                if (node.value(QStringLiteral("pid")).toInteger() == pid &&
                    node.value(QStringLiteral("visible")).toBool()) {
                    dialog = node;
                    return true;
                }
            }
            return false;
        },
        30000);
    QVERIFY2(found, "sway shows no window of the program");
    m_session->screenshot(artefact(QStringLiteral("wayland-dialog.png")));
    QCOMPARE(dialog.value(QStringLiteral("type")).toString(), QStringLiteral("floating_con"));
    const QJsonObject rect = dialog.value(QStringLiteral("window_rect")).toObject();
    qInfo("dialog %dx%d", rect.value("width").toInt(), rect.value("height").toInt());
    // Its own size: far from the 1024x736 a tiled window gets.
    QVERIFY(rect.value(QStringLiteral("width")).toInt() < 900);
    QVERIFY(rect.value(QStringLiteral("height")).toInt() < 700);

    m_session->program().terminate();
    QCOMPARE(m_session->waitForExit(30000), 0);
    // The Wayland back-end ran, and said once what this session cannot give and why.
    QFile log(m_session->appFolder() + QStringLiteral("/errorLog.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    qInfo("error log: %s", qPrintable(text.trimmed()));
    QVERIFY(text.contains(QStringLiteral("Wayland desktop")));
    QVERIFY(text.contains(QStringLiteral("where other windows' title bars are")));
    QCOMPARE(int(text.count(QStringLiteral("Not available"))), 1);
}

QTEST_GUILESS_MAIN(TestE2EWayland)
#include "test_e2e_wayland.moc"
