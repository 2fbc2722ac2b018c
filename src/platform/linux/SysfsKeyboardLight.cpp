// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/SysfsKeyboardLight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Trimmed contents; an unreadable file gives an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// The kernel lists every trigger and brackets the chosen one: "none [kbd-scrolllock] ...".
QByteArray chosenTrigger(const QByteArray& list)
{
    const qsizetype open = list.indexOf('[');
    // The search for ']' starts at '['. "none [kbd-scrolllock] x" gives open 5 and close 20, so
    // mid(6, 14) is "kbd-scrolllock".
    const qsizetype close = list.indexOf(']', open);
    if (open < 0 || close < 0)
        return {};
    const QByteArray chosen = list.mid(open + 1, close - open - 1);
    // "none" becomes empty, so the destructor writes no trigger back.
    return chosen == "none" ? QByteArray() : chosen;
}

void writeTo(const QString& path, const QByteArray& text)
{
    // Opening write-only truncates; a failed open writes nothing and reports nothing.
    QFile f(path);
    // A trigger this user may not set stays as the kernel has it.
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}
} // namespace

std::unique_ptr<SysfsKeyboardLight> SysfsKeyboardLight::open(const QString& ledsFolder)
{
    std::vector<int> fds;
    QStringList paths;
    QList<Found> found;
    // Sorted by name, so the same LED comes first each time, and that one answers lit().
    const QStringList leds = QDir(ledsFolder)
                                 .entryList({QStringLiteral("*::scrolllock")},
                                            QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& led : leds) {
        const QString path = ledsFolder + QLatin1Char('/') + led + QStringLiteral("/brightness");
        // Only LEDs whose brightness opens for reading and writing are kept.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        fds.push_back(fd);
        paths.append(path);
        const QString dir = ledsFolder + QLatin1Char('/') + led + QLatin1Char('/');
        // Brightness and trigger are read before any write, so the destructor can give back what
        // was found; fds, paths and found stay index-aligned.
        found.append({readAll(path), chosenTrigger(readAll(dir + QStringLiteral("trigger")))});
    }
    if (fds.empty())
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SysfsKeyboardLight>(
        new SysfsKeyboardLight(std::move(fds), paths, std::move(found)));
}

SysfsKeyboardLight::SysfsKeyboardLight(std::vector<int> fds, QStringList paths, QList<Found> found)
    : m_fds(std::move(fds))
    , m_paths(std::move(paths))
    , m_found(std::move(found))
{
}

SysfsKeyboardLight::~SysfsKeyboardLight()
{
    for (std::size_t i = 0; i < m_fds.size(); ++i) {
        const Found& f = m_found[qsizetype(i)];
        // The state first: setting a trigger then lets the key drive the LED again.
        [[maybe_unused]] const ssize_t written =
            ::pwrite(m_fds[i], f.brightness.constData(), size_t(f.brightness.size()), 0);
        ::close(m_fds[i]);
        if (!f.trigger.isEmpty())
            writeTo(QFileInfo(m_paths[qsizetype(i)]).path() + QStringLiteral("/trigger"),
                    f.trigger);
    }
}

QString SysfsKeyboardLight::description() const
{
    return QStringLiteral("the keyboard LED ") + m_paths.join(QStringLiteral(", "));
}

bool SysfsKeyboardLight::lit() const
{
    // The buffer is zeroed and gets at most 15 bytes, so it stays terminated; only the first
    // character matters: "0" is off, anything else is lit, and a failed read is off.
    char text[16] = {};
    const ssize_t n = ::pread(m_fds.front(), text, sizeof text - 1, 0);
    return n > 0 && text[0] != '0';
}

bool SysfsKeyboardLight::setLit(bool on)
{
    const char value = on ? '1' : '0';
    for (int fd : m_fds) {
        // A failed write shows in the state read back.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, &value, 1, 0);
    }
    return lit();
}
