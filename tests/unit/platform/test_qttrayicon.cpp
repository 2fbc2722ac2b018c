#include "platform/fake/FakeClock.h"
#include "platform/qt/QtTrayIcon.h"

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
} // namespace

// Labels and mount points reach the tray's tool-tips, also from other computers' pages:
// whatever they hold shows as the characters they are.
class TestQtTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolTipsShowTheirText_data();
    void toolTipsShowTheirText();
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

QTEST_MAIN(TestQtTrayIcon)
#include "test_qttrayicon.moc"
