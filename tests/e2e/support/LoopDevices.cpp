// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopDevices.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/loop.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {
const char* const Control = "/dev/loop-control";
// The kernel makes and removes a device in tens of milliseconds, mostly waiting: several at
// once keep hundreds of them to seconds.
constexpr int Workers = 16;
// Numbers taken by others meanwhile are skipped; this many skipped ends the search.
constexpr int MaxSkipped = 1000;
// A device still held open for a moment after its file system was unmounted.
constexpr int RemoveAttempts = 25;

int highestLoopNumber()
{
    static const QRegularExpression loop(QStringLiteral("^loop(\\d+)$"));
    int highest = -1;
    for (const QString& name :
         QDir(QStringLiteral("/sys/class/block")).entryList(QDir::AllEntries)) {
        const QRegularExpressionMatch match = loop.match(name);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest;
}

// Runs `work` on every worker thread and waits for them all.
template <typename Work> void onWorkers(int workers, const Work& work)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
}
} // namespace

bool LoopDevices::canCreate()
{
    return geteuid() == 0 && ::access(Control, R_OK | W_OK) == 0;
}

LoopDevices::LoopDevices()
    : m_control(::open(Control, O_RDWR | O_CLOEXEC))
    , m_next(highestLoopNumber() + 1)
{
    if (m_control < 0)
        m_error = QLatin1String(Control) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(std::strerror(errno));
}

LoopDevices::~LoopDevices()
{
    std::atomic<size_t> next{0};
    onWorkers(int(std::min(m_numbers.size(), size_t(Workers))), [&] {
        for (size_t i = next++; i < m_numbers.size(); i = next++) {
            // A device attached by someone else meanwhile is theirs: it stays.
            for (int attempt = 0; attempt < RemoveAttempts; ++attempt) {
                if (::ioctl(m_control, LOOP_CTL_REMOVE, m_numbers[i]) >= 0 || errno != EBUSY)
                    break;
                ::usleep(20000);
            }
        }
    });
    if (m_control >= 0)
        ::close(m_control);
}

bool LoopDevices::add(int count)
{
    if (m_control < 0)
        return false;
    const size_t wanted = m_numbers.size() + size_t(count);
    const int last = m_next + count + MaxSkipped;
    std::atomic<int> next{m_next};
    std::atomic<int> toMake{count};
    std::atomic<int> failure{0};
    std::mutex made;
    onWorkers(std::min(count, Workers), [&] {
        while (failure == 0 && toMake-- > 0) {
            for (;;) {
                const int number = next++;
                if (number >= last)
                    return;
                if (::ioctl(m_control, LOOP_CTL_ADD, number) >= 0) {
                    const std::lock_guard lock(made);
                    m_numbers.push_back(number);
                    break;
                }
                if (errno != EEXIST) {
                    failure = errno;
                    return;
                }
            }
        }
    });
    m_next = next;
    if (failure != 0)
        m_error = QStringLiteral("making a loop device: ") +
                  QString::fromLocal8Bit(std::strerror(failure));
    else if (m_numbers.size() < wanted)
        m_error = QStringLiteral("no free loop device numbers");
    return m_numbers.size() == wanted;
}

QString LoopDevices::last() const
{
    if (m_numbers.empty())
        return {};
    return QStringLiteral("/dev/loop%1").arg(m_numbers.back());
}
