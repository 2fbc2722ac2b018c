// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeClock.h"
#include "platform/qt/QtTrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocument>

namespace {
// The text a tool-tip shows for what the tray was given: Qt takes text that looks like markup
// as rich text.
QString shownText(const QString& given)
{
    if (!Qt::mightBeRichText(given))
        return given;
    QTextDocument document;
    document.setHtml(given);
    return document.toPlainText();
}
QImage filled(const QColor& colour)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// The colour of the picture the tray was last handed.
QColor shownColour(const QtTrayIcon& icon)
{
    const auto* tray = icon.findChild<QSystemTrayIcon*>();
    if (!tray)
        return {};
    return tray->icon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8);
}
} // namespace

// Labels and mount points reach the tray's tool-tips, also from other computers' pages:
// whatever they hold shows as the characters they are.
class TestQtTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolTipsShowTheirText_data();
    void toolTipsShowTheirText();
    void picturesAtMostEveryFiftyMs_data();
    void picturesAtMostEveryFiftyMs();
    void theNewestWaitingPictureGoesLater();
    void menuKeptOnlyForAHostThatShowsIt();
};

void TestQtTrayIcon::toolTipsShowTheirText_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("plain") << "/srv/data";
    QTest::newRow("bold") << "<b>Films</b>";
    QTest::newRow("picture") << "<img src=\"file:///etc/hostname\">";
    QTest::newRow("link") << "<a href=\"http://127.0.0.1/\">here</a>";
    QTest::newRow("table") << "<table><tr><td>x</td></tr></table>";
    QTest::newRow("escaped markup") << "&lt;b&gt; &amp; co";
    QTest::newRow("spaces kept") << "<i>a</i>   b";
    QTest::newRow("markup on a second line") << "/mnt/x\n<b>y</b>";
    QTest::newRow("a lone angle") << "a < b > c";
}

void TestQtTrayIcon::toolTipsShowTheirText()
{
    QFETCH(QString, label);
    FakeClock clock;
    QtTrayIcon icon(clock);
    const QString tip = QStringLiteral("Logical Disk \\\\files\\D: (") + label + ")";
    icon.setToolTip(tip);
    QCOMPARE(icon.toolTip(), tip);
    const auto* tray = icon.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QCOMPARE(shownText(tray->toolTip()), tip);
}

void TestQtTrayIcon::picturesAtMostEveryFiftyMs_data()
{
    // Each step: the fake clock moves on by `ms`, the icon gets a picture of `colour`, and
    // the tray then shows `shown`.
    QTest::addColumn<QList<int>>("ms");
    QTest::addColumn<QList<QColor>>("colours");
    QTest::addColumn<QList<QColor>>("shown");

    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), w(Qt::white);
    QTest::newRow("far apart") << QList<int>{0, 50, 200} << QList<QColor>{r, g, b}
                               << QList<QColor>{r, g, b};
    QTest::newRow("every 25 ms") << QList<int>{0, 25, 25, 25, 25} << QList<QColor>{r, g, b, w, r}
                                 << QList<QColor>{r, r, b, b, r};
    QTest::newRow("a burst") << QList<int>{0, 1, 1, 1, 47} << QList<QColor>{r, g, b, w, g}
                             << QList<QColor>{r, r, r, r, g};
    QTest::newRow("too soon") << QList<int>{0, 46, 4} << QList<QColor>{r, g, b}
                              << QList<QColor>{r, r, b};
    QTest::newRow("a little early goes, its turn kept")
        << QList<int>{0, 48, 48, 48} << QList<QColor>{r, g, b, w} << QList<QColor>{r, g, g, w};
}

void TestQtTrayIcon::picturesAtMostEveryFiftyMs()
{
    QFETCH(QList<int>, ms);
    QFETCH(QList<QColor>, colours);
    QFETCH(QList<QColor>, shown);

    FakeClock clock;
    QtTrayIcon icon(clock);
    for (qsizetype i = 0; i < ms.size(); ++i) {
        clock.advanceMs(ms.at(i));
        icon.setIcon(filled(colours.at(i)));
        QCOMPARE(shownColour(icon), shown.at(i));
    }
}

void TestQtTrayIcon::theNewestWaitingPictureGoesLater()
{
    // With no picture after them, the waiting ones are not lost: the newest is handed over
    // once its wait has passed.
    FakeClock clock;
    QtTrayIcon icon(clock);
    icon.setIcon(filled(Qt::red));
    clock.advanceMs(10);
    icon.setIcon(filled(Qt::green));
    icon.setIcon(filled(Qt::blue));
    QCOMPARE(shownColour(icon), QColor(Qt::red));
    QTRY_COMPARE(shownColour(icon), QColor(Qt::blue));
}

void TestQtTrayIcon::menuKeptOnlyForAHostThatShowsIt()
{
    // No StatusNotifierItem host here: Qt's own tray icon would pop a menu it holds up by
    // itself on a right press, over the program's own.
    FakeClock clock;
    QtTrayIcon icon(clock);
    icon.setInTray(true);
    QMenu menu;
    QVERIFY(!icon.offerHostMenu(&menu));
    const auto* tray = icon.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QCOMPARE(tray->contextMenu(), nullptr);
}

QTEST_MAIN(TestQtTrayIcon)
#include "test_qttrayicon.moc"
