#include "platform/linux/SysfsKeyboardLight.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<SysfsKeyboardLight> SysfsKeyboardLight::open(const QString& ledsFolder)
{
    std::vector<int> fds;
    QStringList paths;
    const QStringList leds = QDir(ledsFolder)
                                 .entryList({QStringLiteral("*::scrolllock")},
                                            QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& led : leds) {
        const QString path = ledsFolder + QLatin1Char('/') + led + QStringLiteral("/brightness");
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        fds.push_back(fd);
        paths.append(path);
    }
    if (fds.empty())
        return nullptr;
    return std::unique_ptr<SysfsKeyboardLight>(new SysfsKeyboardLight(std::move(fds), paths));
}

SysfsKeyboardLight::SysfsKeyboardLight(std::vector<int> fds, QStringList paths)
    : m_fds(std::move(fds))
    , m_paths(std::move(paths))
{
}

SysfsKeyboardLight::~SysfsKeyboardLight()
{
    for (int fd : m_fds)
        ::close(fd);
}

QString SysfsKeyboardLight::description() const
{
    return QStringLiteral("the keyboard LED ") + m_paths.join(QStringLiteral(", "));
}

bool SysfsKeyboardLight::lit() const
{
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
