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
#include <QRegularExpression>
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

// One item of a dbusmenu layout as GetLayout gave it.
struct MenuItem {
    int id = 0;
    QString label;
    // -1: not a toggle.
    int toggleState = -1;
};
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
    void trayHostShowsTheMenus();

private:
    // The program's visible window in sway's tree, or an empty object.
    QJsonObject shownWindow() const;
    // The items of the menu that the tray item "service/path" exports, as a host that shows
    // it gets them.
    QList<MenuItem> hostMenu(const QString& item, QString* menuPath) const;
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
    QJsonObject dialog;
    const bool found = waitUntil(
        [&] {
            dialog = shownWindow();
            return !dialog.isEmpty();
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
QJsonObject TestE2EWayland::shownWindow() const
{
    const qint64 pid = m_session->program().processId();
    QList<QJsonObject> all;
    collect(m_session->swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}).object(), all);
    for (const QJsonObject& node : all) {
        if (node.value(QStringLiteral("pid")).toInteger() == pid &&
            node.value(QStringLiteral("visible")).toBool())
            return node;
    }
    return {};
}

QList<MenuItem> TestE2EWayland::hostMenu(const QString& item, QString* menuPath) const
{
    const qsizetype slash = item.indexOf('/');
    const QString service = item.left(slash);
    const QString reply = m_session->busCall({QStringLiteral("--dest=") + service, item.mid(slash),
                                              QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                              QStringLiteral("string:org.kde.StatusNotifierItem"),
                                              QStringLiteral("string:Menu")});
    static const QRegularExpression path(QStringLiteral(R"re(object path "([^"]*)")re"));
    *menuPath = path.match(reply).captured(1);
    if (menuPath->isEmpty())
        return {};
    // As waybar does when it opens the menu: the items are asked for right after.
    const QStringList menu{QStringLiteral("--dest=") + service, *menuPath};
    m_session->busCall(menu + QStringList{QStringLiteral("com.canonical.dbusmenu.AboutToShow"),
                                          QStringLiteral("int32:0")});
    const QString layout =
        m_session->busCall(menu + QStringList{QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                                              QStringLiteral("int32:0"), QStringLiteral("int32:-1"),
                                              QStringLiteral("array:string:")});
    // Each item is a struct of its id, its properties and its children; the properties come
    // before the next item's struct.
    static const QRegularExpression start(QStringLiteral(R"re(struct \{\s*int32 (-?\d+))re"));
    static const QRegularExpression label(
        QStringLiteral(R"re(string "label"\s*variant\s*string "([^"]*)")re"));
    static const QRegularExpression toggle(
        QStringLiteral(R"re(string "toggle-state"\s*variant\s*int32 (-?\d+))re"));
    static const QRegularExpression visible(
        QStringLiteral(R"re(string "visible"\s*variant\s*boolean false)re"));
    QList<MenuItem> items;
    QList<QRegularExpressionMatch> starts;
    for (auto it = start.globalMatch(layout); it.hasNext();)
        starts.append(it.next());
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i].capturedEnd();
        const qsizetype to = i + 1 < starts.size() ? starts[i + 1].capturedStart() : layout.size();
        const QString properties = layout.mid(from, to - from);
        const QRegularExpressionMatch name = label.match(properties);
        if (!name.hasMatch() || visible.match(properties).hasMatch())
            continue;
        const QRegularExpressionMatch state = toggle.match(properties);
        items.append({starts[i].captured(1).toInt(), name.captured(1),
                      state.hasMatch() ? state.captured(1).toInt() : -1});
    }
    return items;
}

void TestE2EWayland::trayHostShowsTheMenus()
{
    QVERIFY2(watchTestDrive(), "the program does not list the test drive");
    QVERIFY(m_session->launch(QStringLiteral(GLINTORA_EXE), {QStringLiteral("/min")}));
    QStringList items;
    QVERIFY2(waitUntil(
                 [&] {
                     items = m_session->trayItems();
                     return !items.isEmpty();
                 },
                 30000),
             "no StatusNotifierItem registered with waybar's tray");
    auto labels = [](const QList<MenuItem>& menu) {
        QStringList all;
        for (const MenuItem& entry : menu)
            all.append(entry.label);
        return all;
    };
    auto find = [](const QList<MenuItem>& menu, const QString& text) {
        for (const MenuItem& entry : menu) {
            if (entry.label == text)
                return entry;
        }
        return MenuItem{-1, {}, -1};
    };
    // A drive's element: its own "Open" and the check marks of the preferences.
    QString path;
    QList<MenuItem> driveMenu;
    for (const QString& item : items) {
        driveMenu = hostMenu(item, &path);
        qInfo("%s: menu %s: %s", qPrintable(item), qPrintable(path),
              qPrintable(labels(driveMenu).join(QStringLiteral(" | "))));
        if (!labels(driveMenu).filter(QStringLiteral("Open \\\\")).isEmpty())
            break;
    }
    QVERIFY2(path != QStringLiteral("/NO_DBUSMENU"), "the tray items export no menu");
    const QString open = QStringLiteral("Open \\\\") + QSysInfo::machineHostName() + '\\';
    const QStringList openDrive = labels(driveMenu).filter(open);
    QCOMPARE(openDrive.size(), 1);
    for (const char* text : {"Open Glintora", "Tray Icons", "Flash ScrollLock Led", "Exit"})
        QVERIFY2(labels(driveMenu).contains(QLatin1String(text)), text);
    QCOMPARE(find(driveMenu, QStringLiteral("Tray Icons")).toggleState, 1);
    QCOMPARE(find(driveMenu, QStringLiteral("Flash ScrollLock Led")).toggleState, 1);

    // Its "Tray Icons" takes the drives' elements out: the application's icon takes over,
    // and its menu has no "Open" of a drive.
    const MenuItem trayIcons = find(driveMenu, QStringLiteral("Tray Icons"));
    for (const QString& item : items) {
        QString itemPath;
        if (!labels(hostMenu(item, &itemPath)).filter(open).isEmpty()) {
            const qsizetype slash = item.indexOf('/');
            m_session->busCall({QStringLiteral("--dest=") + item.left(slash), itemPath,
                                QStringLiteral("com.canonical.dbusmenu.Event"),
                                QStringLiteral("int32:%1").arg(trayIcons.id),
                                QStringLiteral("string:clicked"), QStringLiteral("variant:int32:0"),
                                QStringLiteral("uint32:0")});
            break;
        }
    }
    QList<MenuItem> appMenu;
    QString appItem;
    const bool appIcon = waitUntil(
        [&] {
            for (const QString& item : m_session->trayItems()) {
                const QList<MenuItem> menu = hostMenu(item, &path);
                if (!menu.isEmpty() && labels(menu).filter(open).isEmpty() &&
                    find(menu, QStringLiteral("Tray Icons")).toggleState == 0) {
                    appMenu = menu;
                    appItem = item;
                    return true;
                }
            }
            return false;
        },
        15000);
    qInfo("application icon: %s", qPrintable(labels(appMenu).join(QStringLiteral(" | "))));
    QVERIFY2(appIcon, "no tray item with the application icon's menu after Tray Icons");
    QVERIFY(labels(appMenu).contains(QStringLiteral("Open Glintora")));
    QVERIFY(labels(appMenu).contains(QStringLiteral("Exit")));

    // Its "Open Glintora" brings the dialog up.
    QVERIFY(shownWindow().isEmpty());
    const qsizetype slash = appItem.indexOf('/');
    m_session->busCall(
        {QStringLiteral("--dest=") + appItem.left(slash), path,
         QStringLiteral("com.canonical.dbusmenu.Event"),
         QStringLiteral("int32:%1").arg(find(appMenu, QStringLiteral("Open Glintora")).id),
         QStringLiteral("string:clicked"), QStringLiteral("variant:int32:0"),
         QStringLiteral("uint32:0")});
    QVERIFY2(waitUntil([&] { return !shownWindow().isEmpty(); }, 15000),
             "Open Glintora of the host's menu shows no dialog");

    m_session->program().terminate();
    QCOMPARE(m_session->waitForExit(30000), 0);
}

QTEST_GUILESS_MAIN(TestE2EWayland)
#include "test_e2e_wayland.moc"
