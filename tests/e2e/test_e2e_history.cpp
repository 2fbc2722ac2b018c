// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DiskWriter.h"
#include "LoopDrive.h"
#include "VirtualDesktop.h"
#include "WatchedDrives.h"

#include <QImage>
#include <QTest>

#include <memory>

// The real program under Xvfb + trayer watching three loop drives, one of them written in
// bursts: "Activity History…" from a tray icon's menu shows a chart per drive, at 100 % and
// at 200 %, and leaves screenshots for a person to check the bursts' places.
class TestE2EHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void burstsShowInTheHistoryWindow_data();
    void burstsShowInTheHistoryWindow();

private:
    std::unique_ptr<VirtualDesktop> m_desktop;
    std::vector<std::unique_ptr<LoopDrive>> m_drives;
};

namespace {
const QString Title = QStringLiteral("Activity History");

// Pixels of the default write colour at full strength: the outline of a written second.
int writeOutlinePixels(const QImage& screen, int belowTray)
{
    int count = 0;
    for (int y = belowTray; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                ++count;
        }
    }
    return count;
}
} // namespace

void TestE2EHistory::init()
{
    if (!LoopDrive::canCreate())
        QSKIP("needs root and the loop-device tools");
    for (const char* label : {"HISTA", "HISTB", "HISTC"}) {
        m_drives.push_back(std::make_unique<LoopDrive>(QString::fromLatin1(label), 64));
        QVERIFY2(m_drives.back()->isMounted(), qPrintable(m_drives.back()->errorText()));
    }
    m_desktop = std::make_unique<VirtualDesktop>();
    if (!m_desktop->start())
        QFAIL(qPrintable(m_desktop->errorText()));
}

void TestE2EHistory::cleanup()
{
    qunsetenv("QT_SCALE_FACTOR");
    m_desktop.reset();
    m_drives.clear();
}

void TestE2EHistory::burstsShowInTheHistoryWindow_data()
{
    QTest::addColumn<QByteArray>("scale");
    QTest::newRow("100%") << QByteArray("1");
    QTest::newRow("200%") << QByteArray("2");
}

void TestE2EHistory::burstsShowInTheHistoryWindow()
{
    QFETCH(QByteArray, scale);
    const QHash<QString, QString> byMount = m_desktop->lettersByMountPoint();
    QStringList letters;
    for (const auto& drive : m_drives)
        letters.append(byMount.value(drive->mountPoint()));
    QVERIFY2(!letters.contains(QString()), qPrintable(letters.join(',')));
    watchDrives(*m_desktop, letters, false);
    qputenv("QT_SCALE_FACTOR", scale);
    QVERIFY(m_desktop->launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop->waitForTrayIcons(3, 30000), "the drives' icons never docked");

    // The middle drive: quiet, written for 4 s, quiet for 10 s, written for 4 s, then quiet.
    DiskWriter dd;
    QTest::qWait(3000);
    for (int burst = 0; burst < 2; ++burst) {
        QVERIFY(dd.start(m_drives[1]->mountPoint()));
        QTest::qWait(4000);
        dd.stop();
        QTest::qWait(burst == 0 ? 10000 : 4000);
    }

    // "Activity History…" is the item above the separator over "Exit", the menu's last.
    const QRect icon = m_desktop->trayIcons().first();
    QVERIFY(m_desktop->xdotool({QStringLiteral("mousemove"), QString::number(icon.center().x()),
                                QString::number(icon.center().y()), QStringLiteral("click"),
                                QStringLiteral("3")}));
    QVERIFY2(m_desktop->waitForPopup(true, 10000), "no menu");
    QVERIFY(m_desktop->xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Up"),
                                QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop->visibleWindowTitles().contains(Title), 10000);
    // Renewed once a second: the charts have caught up with the last cycle.
    QTest::qWait(2500);
    const QString name = QStringLiteral("history-%1.png").arg(scale == "1" ? "100" : "200");
    QVERIFY(m_desktop->screenshot(artefact(name)));
    // The written seconds are drawn; the tray above is left out.
    QVERIFY2(writeOutlinePixels(m_desktop->grab(), 40) > 20, "no written second in the charts");

    m_desktop->program().terminate();
    QCOMPARE(m_desktop->waitForExit(30000), 0);
}

QTEST_GUILESS_MAIN(TestE2EHistory)
#include "test_e2e_history.moc"
