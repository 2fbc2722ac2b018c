// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artefacts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

// The Debian package, as a user gets it: built from this build tree, installed with dpkg on
// this machine, run, validated, found by the icon theme, and removed without a trace.
// Root only; the functions run in order, each on what the one before left.
class TestE2EPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void buildsWithTheLibrariesItNeeds();
    void aptResolvesItOnAnEmptySystem();
    void installsWithDpkg();
    void runsFromUsrBin();
    void writesAnAutostartEntryForTheInstalledProgram();
    void installedFilesAreValid();
    void iconThemeFindsTheIcon_data();
    void iconThemeFindsTheIcon();
    void removesWithoutATrace();

private:
    struct Result {
        int status = -1;
        QString output;
        QString error;
    };
    Result run(const QString& program, const QStringList& arguments, int timeoutMs = 60000,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) const;
    QProcessEnvironment userEnvironment() const;
    bool installed() const;
    // Every path below the folders a package of ours writes to whose name says it is ours.
    QStringList leftovers() const;

    QTemporaryDir m_work;
    QString m_deb;
    // Set as soon as dpkg -i has been run, whatever its outcome, so that cleanupTestCase knows the
    // package on the machine came from this test and may be purged.
    bool m_installedByUs = false;
    // Captured from dpkg -L while the package is installed, because after the purge dpkg can no
    // longer list its files, yet removesWithoutATrace still needs them.
    QStringList m_packagePaths;
    // Paths of the package that existed before dpkg -i, such as shared folders. The removal check
    // lets these stay.
    QStringList m_existedBefore;
};

namespace {
const QString AppId = QStringLiteral(GLINTORA_APP_ID);
const QString Exe = QStringLiteral("/usr/bin/glintora");

QString desktopFile()
{
    return QStringLiteral("/usr/share/applications/") + AppId + QStringLiteral(".desktop");
}

QString metainfoFile()
{
    return QStringLiteral("/usr/share/metainfo/") + AppId + QStringLiteral(".metainfo.xml");
}
} // namespace

// Blocks until the program ends. It allows five seconds to start and timeoutMs to finish; on
// either failure it returns status -1 with only a message in error.
TestE2EPackage::Result TestE2EPackage::run(const QString& program, const QStringList& arguments,
                                           int timeoutMs, const QProcessEnvironment& env) const
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Result r;
    if (!p.waitForStarted(5000)) {
        r.error = program + QStringLiteral(" did not start");
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        // A process past its time is killed and briefly waited for, so that it is reaped before
        // the QProcess goes out of scope.
        p.kill();
        p.waitForFinished(2000);
        r.error = program + QStringLiteral(" did not end in time");
        return r;
    }
    // A crash also yields -1, so a caller comparing status with 0 never mistakes a signal for
    // success.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.error = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QProcessEnvironment TestE2EPackage::userEnvironment() const
{
    // A user of our own: the installed program must not touch the machine's settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same folder on every call: a later test sees the settings and autostart entry an earlier
    // one left in it. mkpath does nothing if the folder already exists.
    const QString home = m_work.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    // The runtime folder (the instance lock) must be the user's alone.
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // Removed so that values from the environment of the test run cannot steer where the installed
    // program looks.
    env.remove(QStringLiteral("GLINTORA_HOME"));
    env.remove(QStringLiteral("GLINTORA_PLATFORM"));
    // The program needs no display: it is started as root in a test, with no X server provided.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A socket path in the fresh home that nothing creates, so the program cannot reach the
    // machine's session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    return env;
}

bool TestE2EPackage::installed() const
{
    // dpkg-query exits non-zero for a package it has never heard of. For a removed but unpurged
    // package, the status reads differently from "install ok installed", so both cases return
    // false.
    const Result r =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("glintora")});
    return r.status == 0 && r.output.contains(QStringLiteral("install ok installed"));
}

QStringList TestE2EPackage::leftovers() const
{
    QStringList found;
    const QStringList roots{QStringLiteral("/usr/bin"),
                            QStringLiteral("/usr/share/applications"),
                            QStringLiteral("/usr/share/metainfo"),
                            QStringLiteral("/usr/share/icons/hicolor"),
                            QStringLiteral("/usr/share/man/man1"),
                            QStringLiteral("/usr/share/glintora"),
                            QStringLiteral("/usr/share/doc/glintora")};
    for (const QString& root : roots) {
        // QDirIterator lists only entries below a root, so a root whose own name carries the
        // program's name (/usr/share/glintora) is checked by itself here.
        if (QFileInfo(root).fileName().contains(QStringLiteral("glintora")) &&
            QFileInfo::exists(root))
            found.append(root);
        // A root that does not exist yields no entries. QDir::System also lists broken symlinks,
        // which a removal could leave.
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName().contains(QStringLiteral("glintora"), Qt::CaseInsensitive))
                found.append(path);
        }
    }
    return found;
}

void TestE2EPackage::initTestCase()
{
    // dpkg -i and --purge change the system's package database, which only root may do.
    if (geteuid() != 0)
        QSKIP("installs a package: needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg")).isEmpty())
        QSKIP("needs dpkg");
    // A package someone installed on purpose stays where it is.
    if (installed())
        QSKIP("a glintora package is installed on this machine; the test would remove it");
    QVERIFY(m_work.isValid());
    // Any file already present would later be taken for something the package left behind, so the
    // run stops here. leftovers() is called a second time only to build the message.
    QVERIFY2(leftovers().isEmpty(),
             qPrintable(QStringLiteral("files of glintora before the package came: ") +
                        leftovers().join(QLatin1Char(' '))));
}

void TestE2EPackage::cleanupTestCase()
{
    // A failed check half-way must not leave the package on the machine.
    if (m_installedByUs && installed())
        run(QStringLiteral("dpkg"), {QStringLiteral("--purge"), QStringLiteral("glintora")});
}

void TestE2EPackage::buildsWithTheLibrariesItNeeds()
{
    // cpack reads the configuration of this build tree and writes the package into the temporary
    // folder; it is given five minutes.
    const Result r = run(QStringLiteral("cpack"),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                          QStringLiteral(GLINTORA_BINARY_DIR "/CPackConfig.cmake"),
                          QStringLiteral("-B"), m_work.path()},
                         300000);
    QVERIFY2(r.status == 0, qPrintable(r.output + r.error));
    const QStringList debs =
        QDir(m_work.path()).entryList({QStringLiteral("glintora_*.deb")}, QDir::Files);
    // Exactly one package, so m_deb cannot pick a stale file. The folder is new for each run.
    QCOMPARE(debs.size(), 1);
    QCOMPARE(
        debs.first(),
        QStringLiteral("glintora_" GLINTORA_VERSION "_") +
            run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed() +
            QStringLiteral(".deb"));
    m_deb = m_work.path() + QLatin1Char('/') + debs.first();

    // dpkg-shlibdeps found what the executable links; the plugin it loads is named by hand.
    const Result depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QCOMPARE(depends.status, 0);
    // Each name must be followed by a space (before a version constraint such as "libc6 (>=
    // 2.34)") or by a comma. Without this, a longer package name that merely starts with the same
    // letters would also match.
    for (const char* package : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                                "libqt6dbus6", "libblkid1", "qt6-qpa-plugins"})
        QVERIFY2(depends.output.contains(QLatin1String(package) + QLatin1Char(' ')) ||
                     depends.output.contains(QLatin1String(package) + QLatin1Char(',')),
                 qPrintable(QStringLiteral("Depends lacks %1: %2")
                                .arg(QLatin1String(package), depends.output)));
}

void TestE2EPackage::aptResolvesItOnAnEmptySystem()
{
    QVERIFY2(!m_deb.isEmpty(), "no package was built");
    if (QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty())
        QSKIP("needs apt-get");
    // apt reads an empty list of installed packages as a fresh system: every dependency must
    // come from the distribution's archive, nothing from what this machine happens to have.
    const Result r =
        run(QStringLiteral("apt-get"),
            {QStringLiteral("install"), QStringLiteral("--simulate"), QStringLiteral("-o"),
             QStringLiteral("Dir::State::status=/dev/null"), m_deb},
            180000);
    QVERIFY2(r.status == 0, qPrintable(r.output + r.error));
    // The leading newline ties each match to the start of one of apt's "Inst" lines.
    QVERIFY2(r.output.contains(QStringLiteral("\nInst glintora ")), qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("\nInst libqt6widgets6")), qPrintable(r.output));
}

void TestE2EPackage::installsWithDpkg()
{
    QVERIFY2(!m_deb.isEmpty(), "no package was built");
    // dpkg-deb -c lists the archive's contents without installing anything.
    const Result listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QCOMPARE(listing.status, 0);
    // Which of its paths exist already: shared folders such as /usr/bin stay after removal.
    for (const QString& line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "drwxr-xr-x root/root 0 2026-12-13 13:29 ./usr/share/": the path is the last field.
        QString path = line.section(QLatin1Char(' '), -1).mid(1);
        // The trailing slash is chopped so the path compares equal to dpkg -L output
        // ("/usr/share"). A bare "/" has size 1 and is kept as it is.
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (QFileInfo::exists(path))
            m_existedBefore.append(path);
    }

    const Result r = run(QStringLiteral("dpkg"), {QStringLiteral("-i"), m_deb}, 180000);
    // Set before the status is checked, so a failed or partial install is still purged at cleanup.
    m_installedByUs = true;
    QVERIFY2(r.status == 0, qPrintable(r.output + r.error));
    QVERIFY(installed());

    const Result files =
        run(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("glintora")});
    QCOMPARE(files.status, 0);
    m_packagePaths = files.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected{
        Exe, desktopFile(), metainfoFile(), QStringLiteral("/usr/share/man/man1/glintora.1.gz"),
        QStringLiteral("/usr/share/icons/hicolor/scalable/apps/") + AppId + QStringLiteral(".svg"),
        // The licence and history where Debian looks, and the texts in other languages.
        QStringLiteral("/usr/share/doc/glintora/copyright"),
        QStringLiteral("/usr/share/doc/glintora/changelog.gz"),
        QStringLiteral("/usr/share/glintora/translations/glintora_de.qm"),
        QStringLiteral("/usr/share/glintora/translations/glintora_fr.qm"),
        QStringLiteral("/usr/share/glintora/help/index.de.html"),
        QStringLiteral("/usr/share/glintora/help/index.fr.html")};
    // GLINTORA_ICON_SIZES is a comma-separated list. A size of 48, for example, expects
    // /usr/share/icons/hicolor/48x48/apps/<AppId>.png.
    for (const QString& size : QStringLiteral(GLINTORA_ICON_SIZES).split(QLatin1Char(',')))
        expected.append(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(size) + AppId +
                        QStringLiteral(".png"));
    for (const QString& path : expected) {
        QVERIFY2(m_packagePaths.contains(path),
                 qPrintable(path + QStringLiteral(" not in dpkg -L")));
        // Being listed by dpkg is not enough: the file must also be on disk, and as a regular
        // file.
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" not installed")));
    }
}

void TestE2EPackage::runsFromUsrBin()
{
    QVERIFY2(installed(), "the package is not installed");
    const QProcessEnvironment env = userEnvironment();
    const Result version = run(Exe, {QStringLiteral("--version")}, 30000, env);
    QCOMPARE(version.status, 0);
    // The exact text, trailing newline included, so nothing else may be printed alongside the
    // version.
    QCOMPARE(version.output, QStringLiteral("Glintora " GLINTORA_VERSION "\n"));

    const Result list = run(Exe, {QStringLiteral("--list")}, 30000, env);
    QVERIFY2(list.status == 0, qPrintable(list.error));
    // --list must also succeed without writing anything to stderr.
    QVERIFY2(list.error.isEmpty(), qPrintable(list.error));

    // The help names where things are for this user and this installation.
    const Result help = run(Exe, {QStringLiteral("--help")}, 30000, env);
    QCOMPARE(help.status, 0);
    // The help must show paths under the fake home, which proves it uses XDG_CONFIG_HOME and
    // XDG_DATA_HOME rather than a fixed location.
    const QString home = env.value(QStringLiteral("HOME"));
    for (const QString& path :
         {home + QStringLiteral("/config/glintora/glintora.ini"),
          home + QStringLiteral("/share/glintora"), QStringLiteral("/usr/share/glintora/help")})
        QVERIFY2(help.output.contains(path),
                 qPrintable(path + QStringLiteral(" not in:\n") + help.output));

    // The manual page says the same as the help, with the installed help folder.
    const Result page =
        run(QStringLiteral("zcat"), {QStringLiteral("/usr/share/man/man1/glintora.1.gz")});
    QCOMPARE(page.status, 0);
    // Every roff manual page opens with a .TH line giving the name and section.
    QVERIFY(page.output.startsWith(QStringLiteral(".TH GLINTORA 1")));
    // In the C++ source, "\\-" is roff's escaped hyphen, so the page must contain ".B \-\-list
    // [COMPUTER]".
    for (const QString& text :
         {QStringLiteral("print the version and exit"), QStringLiteral(".B \\-\\-list [COMPUTER]"),
          QStringLiteral("/usr/share/glintora/help")})
        QVERIFY2(page.output.contains(text), qPrintable(text));
}

void TestE2EPackage::writesAnAutostartEntryForTheInstalledProgram()
{
    QVERIFY2(installed(), "the package is not installed");
    const QProcessEnvironment env = userEnvironment();
    const QString config = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // A first start: it makes the entry.
    {
        // Scoped so that the QSettings destructor writes the file before the program starts and
        // reads it.
        QSettings settings(config + QStringLiteral("/glintora/glintora.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/Drives"), QString());
    }
    QProcess program;
    program.setProcessEnvironment(env);
    // Started directly rather than through run(), because the test must signal the program while
    // it is still running.
    program.start(Exe, {QStringLiteral("/min")});
    QVERIFY(program.waitForStarted(5000));
    // Started once its lock is taken; SIGTERM then closes it like "Exit", which saves.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(env.value(QStringLiteral("XDG_RUNTIME_DIR")))
                                  .entryList({QStringLiteral("glintora*")}, QDir::AllEntries)
                                  .isEmpty(),
                             15000);
    QTest::qWait(1000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(15000));
    // NormalExit rules out the default SIGTERM action, which would end the process as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    QFile entry(config + QStringLiteral("/autostart/") + AppId + QStringLiteral(".desktop"));
    QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
    const QString text = QString::fromUtf8(entry.readAll());
    // The newlines on both sides force the line to be exactly this, naming the installed path
    // under /usr/bin.
    QVERIFY2(text.contains(QStringLiteral("\nExec=/usr/bin/glintora /min\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nIcon=") + AppId + QLatin1Char('\n')),
             qPrintable(text));
    QVERIFY(run(QStringLiteral("desktop-file-validate"), {entry.fileName()}).status == 0);
}

void TestE2EPackage::installedFilesAreValid()
{
    QVERIFY2(installed(), "the package is not installed");
    // desktop-file-validate can print warnings while still exiting 0, so its output must also be
    // empty.
    const Result desktop = run(QStringLiteral("desktop-file-validate"), {desktopFile()});
    QVERIFY2(desktop.status == 0 && desktop.output.trimmed().isEmpty(),
             qPrintable(desktop.output + desktop.error));
    const Result metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile()});
    QVERIFY2(metainfo.status == 0, qPrintable(metainfo.output + metainfo.error));
}

void TestE2EPackage::iconThemeFindsTheIcon_data()
{
    // QtTest runs iconThemeFindsTheIcon once for each row, with that row's size.
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void TestE2EPackage::iconThemeFindsTheIcon()
{
    QFETCH(int, size);
    QVERIFY2(installed(), "the package is not installed");
    QVERIFY(QIcon::hasThemeIcon(AppId));
    const QIcon icon = QIcon::fromTheme(AppId);
    // The theme must offer this exact size, so no scaled copy of another size can pass.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // Pixmaps keep premultiplied pixels: both sides are compared that way.
    const QImage picture =
        icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Saved as an artefact so the icon can be looked at when a run fails.
    QVERIFY(picture.save(artefact(QStringLiteral("package-icon-%1.png").arg(size))));
    QCOMPARE(picture.size(), QSize(size, size));
    // The theme hands out the installed file of that size itself.
    const QImage file = QImage(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(size) +
                               AppId + QStringLiteral(".png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Equal pixels prove the theme handed out the installed PNG of this size.
    QCOMPARE(picture, file);
}

void TestE2EPackage::removesWithoutATrace()
{
    QVERIFY2(installed(), "the package is not installed");
    const Result r = run(QStringLiteral("dpkg"),
                         {QStringLiteral("--purge"), QStringLiteral("glintora")}, 180000);
    QVERIFY2(r.status == 0, qPrintable(r.output + r.error));
    QVERIFY(!installed());
    // Every path dpkg listed must be gone, unless it existed before the install; shared folders
    // such as /usr/bin and /usr/share stay.
    for (const QString& path : m_packagePaths)
        QVERIFY2(!QFileInfo::exists(path) || m_existedBefore.contains(path),
                 qPrintable(path + QStringLiteral(" is left behind")));
    // leftovers() also catches files named after the program that dpkg never listed, for instance
    // ones the program wrote at run time.
    QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(QLatin1Char(' '))));
}

int main(int argc, char** argv)
{
    // The icon theme is looked up where the package put it, and nowhere else.
    qputenv("XDG_DATA_DIRS", "/usr/share");
    QGuiApplication app(argc, argv);
    // What a desktop's platform theme does, which the offscreen platform leaves out: icons
    // under every XDG data folder, in the theme every icon theme inherits.
    QStringList searchPaths;
    // With XDG_DATA_DIRS set to /usr/share, this gives the single search path /usr/share/icons.
    for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':')))
        searchPaths.append(folder + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(searchPaths);
    // hicolor is the fallback theme the freedesktop icon theme rules have every theme inherit, and
    // it is where the package installs its icons.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    TestE2EPackage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_package.moc"
