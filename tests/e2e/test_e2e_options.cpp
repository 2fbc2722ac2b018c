// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"
#include "DrivesProgram.h"
#include "PainterRig.h"
#include "VirtualDesktop.h"
#include "WaitUntil.h"
#include "leds/ColourValue.h"
#include "platform/fake/FakeDiskCounters.h"
#include "platform/fake/FakeLocalVolumes.h"
#include "platform/qt/QtTrayIcon.h"
#include "ui/OptionsPage.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <optional>

namespace {
// Side of one drive's tray icon in pixels; bandShownAt slides a window of this size over the
// grabbed slot.
constexpr int Icon = 16;
// Only this many top rows of each icon (the label band) are compared, so LED pixels below them
// never affect the match.
constexpr int BandRows = 9;
// Offset from the band position found by bandShownAt to the read LED's glint pixel, which the
// colour test reads to see the active read colour.
constexpr QPoint ReadGlint{1, 10};
// Offset to a read LED pixel that must stay (0, 96, 0) while blue is being picked, so the pick
// shows on the glint and leaves this pixel as it is.
constexpr QPoint ReadBody{4, 13};

QString describe(QRgb c)
{
    // Alpha is dropped so failure messages compare plain colours: qRgb(0, 255, 0) gives "(0, 255,
    // 0)".
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Where in a tray slot the label band of `expected` shows: its letter pixels in the text
// colour, and no text colour anywhere else in the band.
std::optional<QPoint> bandShownAt(const QImage& slot, const QImage& expected)
{
    // Alpha is masked off both here and in each pixel test, so a grabbed pixel with any alpha
    // still counts as text when its RGB matches.
    const QRgb text = toRgb(PainterRig::Text) & 0xFFFFFF;
    // Tries every top-left position where a whole icon fits, top row first, and returns the first
    // match; a slot smaller than Icon in either direction gives nullopt.
    for (int top = 0; top + Icon <= slot.height(); ++top) {
        for (int left = 0; left + Icon <= slot.width(); ++left) {
            bool all = true;
            for (int y = 0; y < BandRows && all; ++y) {
                for (int x = 0; x < Icon && all; ++x) {
                    // A pixel matches when both images agree on whether it is text-coloured; other
                    // colours may differ freely, so a different background still matches.
                    const bool wantText = (expected.pixel(x, y) & 0xFFFFFF) == text;
                    const bool isText = (slot.pixel(left + x, top + y) & 0xFFFFFF) == text;
                    all = wantText == isText;
                }
            }
            if (all)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

// One drive's idle icon with its letter in `font`, as the program's painter paints it.
QImage idleIcon(const QString& letter, const DriveLetterFont& font)
{
    // A fresh rig per call, so the font of one call never carries into the next.
    PainterRig rig;
    rig.painter.SetDLFont(font, false);
    rig.painter.DrawLeds(rig.painter.picTrayIcon);
    DriveRecord drive;
    drive.Letter = letter;
    rig.painter.PaintDriveLabel(drive, false);
    // Zero read and zero write activity gives the idle state that the tray is compared against.
    rig.showActivity(0, 0);
    // Copied because the rig and its painter are destroyed on return.
    return rig.painter.picture().copy();
}
} // namespace

// The Options tab's effects on a real tray host: the program itself with a font from its
// settings file and with its help button, and the main form in this process, on the tray of
// the same virtual display, for picking colours through the real widgets.
class TestE2EOptions : public QObject {
    Q_OBJECT
public:
    // Held by reference: main owns the desktop, and it must outlive this object.
    explicit TestE2EOptions(VirtualDesktop& desktop)
        : m_desktop(desktop)
    {
    }

private Q_SLOTS:
    void init();
    void helpOpensTheInstalledIndex();
    void storedFontChangesTheLetters();
    void pickedColourShowsBeforeOkAndCancelRestores();

private:
    QString rootLetter() const;
    void store(const QHash<QString, QString>& preferences) const;
    void stopProgram(QProcess& program) const;

    VirtualDesktop& m_desktop;
};

void TestE2EOptions::init()
{
    // Runs before each test, so preferences written by one test never reach the next; each test
    // then writes its own through store().
    QFile::remove(m_desktop.settingsPath());
}

QString TestE2EOptions::rootLetter() const
{
    // Asks the program for its drive table with --list, in the desktop's environment, and parses
    // one tab-separated line per drive.
    QProcess list;
    list.setProcessEnvironment(m_desktop.programEnvironment());
    list.start(QStringLiteral(GLINTORA_EXE), {QStringLiteral("--list")});
    list.waitForFinished(30000);
    for (const QString& line :
         QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        // A line counts only with exactly six fields and "/" as the sixth; the result is empty
        // when no line matches or the program printed nothing within 30 s.
        if (fields.size() == 6 && fields[5] == QStringLiteral("/"))
            return fields[0];
    }
    return {};
}

void TestE2EOptions::store(const QHash<QString, QString>& preferences) const
{
    QSettings settings(m_desktop.settingsPath(), QSettings::IniFormat);
    // Each given key goes under Preferences/; the two fixed values below are written after the
    // loop, so they win over a FlashScrollLock passed in.
    for (auto it = preferences.begin(); it != preferences.end(); ++it)
        settings.setValue(QStringLiteral("Preferences/") + it.key(), it.value());
    settings.setValue(QStringLiteral("Preferences/FlashScrollLock"), QStringLiteral("0"));
    // The hint about the hidden dialog was dismissed once already.
    settings.setValue(QStringLiteral("TipsSystem/glintora_RestoringtheGlintoradialog"), "1");
    // Flushed before the program is launched, because the program reads the file from disk.
    settings.sync();
}

void TestE2EOptions::stopProgram(QProcess& program) const
{
    // Returns at once when already stopped; otherwise asks politely, then kills after 15 s.
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

void TestE2EOptions::helpOpensTheInstalledIndex()
{
    // Installed as a user installs it, under a prefix of its own.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    // Installs the build tree into the temporary prefix, so the help button must find the index
    // through the installed layout.
    install.start(QStringLiteral(GLINTORA_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(GLINTORA_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QCOMPARE(install.exitCode(), 0);
    const QString index = prefix.path() + QStringLiteral("/share/glintora/help/index.html");
    QVERIFY(QFile::exists(index));

    // The desktop's opener, replaced by one that writes down what it was asked to open.
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString opened = tools.path() + QStringLiteral("/opened.txt");
    QFile opener(tools.path() + QStringLiteral("/xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // The script appends each argument on its own line; the record file exists only once the
    // opener has been called, which the wait below relies on.
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$GLINTORA_OPENED\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    store({});
    QProcessEnvironment env = m_desktop.programEnvironment();
    // Putting the tools directory first makes the program find this xdg-open before any other.
    env.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + env.value("PATH"));
    env.insert(QStringLiteral("GLINTORA_OPENED"), opened);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(prefix.path() + QStringLiteral("/bin/glintora"), {});
    QVERIFY(program.waitForStarted(5000));
    const auto dialogShown = [&] {
        for (const QString& title : m_desktop.visibleWindowTitles()) {
            if (title.startsWith(QStringLiteral("Glintora")))
                return true;
        }
        return false;
    };
    QVERIFY2(waitUntil(dialogShown, 30000), "the dialog never showed");
    // Alt+H is "Help…".
    QVERIFY(m_desktop.xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                               QStringLiteral("^Glintora"), QStringLiteral("windowfocus"),
                               QStringLiteral("--sync")}));
    QTest::qWait(300);
    QVERIFY(m_desktop.xdotool({QStringLiteral("key"), QStringLiteral("alt+h")}));
    QVERIFY2(waitUntil([&] { return QFile::exists(opened); }, 15000),
             "the desktop was never asked to open anything");
    QVERIFY(m_desktop.screenshot(artefact(QStringLiteral("options-help.png"))));
    // The record is read only after the program stops, so the single line counted below means help
    // asked exactly once.
    stopProgram(program);
    QFile record(opened);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QStringList asked =
        QString::fromLocal8Bit(record.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QUrl(asked.first()).toLocalFile(), index);
}

void TestE2EOptions::storedFontChangesTheLetters()
{
    const QString root = rootLetter();
    QVERIFY(!root.isEmpty());
    DriveLetterFont builtIn;
    builtIn.Name = QStringLiteral("04b_25");
    builtIn.Size = 11;
    DriveLetterFont stored;
    stored.Name = QStringLiteral("DejaVu Sans");
    stored.Size = 12;
    stored.Bold = true;
    const QImage withBuiltIn = idleIcon(root, builtIn);
    const QImage withStored = idleIcon(root, stored);
    // Unless the stored face's icon lacks the built-in band, the tray check below could not tell
    // the two fonts apart.
    QVERIFY2(!bandShownAt(withStored, withBuiltIn), "the two faces print the same letters");

    // "\\\\" in C++ source is two backslashes; with host box and root A the value reads
    // \\box>A>0|.
    store({{QStringLiteral("Drives"), QStringLiteral("\\\\") + QSysInfo::machineHostName() +
                                          QLatin1Char('>') + root + QStringLiteral(">0|")},
           {QStringLiteral("FontName"), stored.Name},
           {QStringLiteral("FontSize"), QStringLiteral("12")},
           {QStringLiteral("FontBold"), QStringLiteral("1")}});
    QVERIFY(m_desktop.launch({QStringLiteral("/min")}));
    QVERIFY2(m_desktop.waitForTrayIcons(1, 30000), "the drive icon never docked");
    const QRect icon = m_desktop.trayIcons().first();
    QImage slot;
    // Every poll grabs the slot again, and slot keeps the last grab, so the saved artefact shows
    // the final state even on failure.
    const bool shown = waitUntil(
        [&] {
            slot = m_desktop.grab(icon);
            return bandShownAt(slot, withStored).has_value();
        },
        15000);
    // Saved ten times enlarged before the check, so a failing run still leaves a picture.
    QVERIFY(slot.scaled(slot.size() * 10).save(artefact(QStringLiteral("options-font-tray.png"))));
    QVERIFY2(shown, "the tray icon does not show the stored face");
    // The built-in face must not appear anywhere in the slot either.
    QVERIFY(!bandShownAt(slot, withBuiltIn));
    stopProgram(m_desktop.program());
}

void TestE2EOptions::pickedColourShowsBeforeOkAndCancelRestores()
{
    // Sets the in-process program up with real Qt tray icons, one fake volume C on "/", and a zero
    // rate for "C:", so its icon stays idle.
    const auto realTray = [](Platform& platform) {
        platform.trayIcons = std::make_unique<QtTrayIconFactory>(*platform.clock);
        static_cast<FakeLocalVolumes&>(*platform.localVolumes).list = {
            {'C', "/", "/dev/sda1", "ext4", "System", 8, 1}};
        static_cast<FakeDiskCounters&>(*platform.localCounters)
            .set(CounterKind::VolumeRate, QStringLiteral("C:"), 0.0, 0.0);
    };
    QTemporaryDir home;
    DrivesProgram p(home.path(), realTray);
    QVERIFY(p.loaded);
    // The icon docks through this process's own event loop.
    QVERIFY2(waitUntil([&] { return m_desktop.trayIcons().size() == 1; }, 30000),
             "the drive icon never docked");
    const QRect icon = m_desktop.trayIcons().first();
    DriveLetterFont builtIn;
    builtIn.Name = QStringLiteral("04b_25");
    builtIn.Size = 11;
    const QImage idle = idleIcon(QStringLiteral("C"), builtIn);
    std::optional<QPoint> at;
    // Keeps the position of C's band in the grab; every later pixel read is an offset from it.
    QVERIFY2(waitUntil([&] { return (at = bandShownAt(m_desktop.grab(icon), idle)).has_value(); },
                       15000),
             "the drive icon does not show C");
    // Grabs anew on each call, so each wait sees the current tray.
    const auto glint = [&] { return describe(m_desktop.grab(icon).pixel(*at + ReadGlint)); };
    const QString green = describe(qRgb(0, 255, 0));
    const QString blue = describe(qRgb(0, 0, 255));
    // An idle read LED shows its glint in the active read colour.
    QVERIFY2(waitUntil([&] { return glint() == green; }, 5000), qPrintable(glint()));

    p.form.tsTabs().setCurrentWidget(&p.form.optionsPage());
    auto* picker = p.form.findChild<QColorDialog*>(QStringLiteral("cpkCtrl"));
    QLineEdit* html = nullptr;
    const auto edits = picker->findChildren<QLineEdit*>();
    // Spin boxes hold line edits of their own; the edit whose parent is not a spin box is the one
    // that takes an HTML colour name.
    for (QLineEdit* edit : edits) {
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            html = edit;
    }
    QVERIFY(html);
    // Clicks the read button for the picker, then replaces the edit's text with #0000ff.
    const auto pickBlue = [&] {
        QTest::mouseClick(p.form.findChild<QPushButton*>(QStringLiteral("chkRead1")),
                          Qt::LeftButton);
        html->selectAll();
        QTest::keyClicks(html, QStringLiteral("#0000ff"));
    };
    auto* buttons = picker->findChild<QDialogButtonBox*>();

    pickBlue();
    QVERIFY2(waitUntil([&] { return glint() == blue; }, 5000), qPrintable(glint()));
    QVERIFY(m_desktop.screenshot(artefact(QStringLiteral("options-picking.png"))));
    QCOMPARE(describe(m_desktop.grab(icon).pixel(*at + ReadBody)), describe(qRgb(0, 96, 0)));
    // Cancel must bring green back on the tray and leave the stored read colour unchanged.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY2(waitUntil([&] { return glint() == green; }, 5000), qPrintable(glint()));
    // The expected values are written as 0xBBGGRR: green is 0x00FF00 and blue, below, is 0xFF0000.
    QCOMPARE(p.ctx.prefs.ReadON, Colour(0xFF00));

    pickBlue();
    QVERIFY2(waitUntil([&] { return glint() == blue; }, 5000), qPrintable(glint()));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // A pause after OK, so a late change back to green would show in the check that follows.
    QTest::qWait(500);
    QCOMPARE(glint(), blue);
    QCOMPARE(p.ctx.prefs.ReadON, Colour(0xFF0000));
    p.controller.exit();
}

int main(int argc, char** argv)
{
    // This process's windows and tray icons live in the virtual display too, under the
    // program's name so that the tray host's windows of ours are found.
    VirtualDesktop desktop;
    // Without a display nothing can run: the reason is printed and the process exits with 1.
    if (!desktop.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.errorText()));
        return 1;
    }
    // This process's widgets go to the virtual X display through xcb, never to a Wayland session;
    // the session bus is pointed at a path under the desktop's home.
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("RESOURCE_NAME", "glintora");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QFile::encodeName("unix:path=" + desktop.home() + "/no-bus"));
    // Created after the environment is set, because Qt reads its platform variables when the
    // application is constructed.
    QApplication app(argc, argv);
    TestE2EOptions test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_options.moc"
