// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/UnixSignalTermination.h"

#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

// SIGHUP: the terminal the program was started from went away. The program runs on in the
// tray, not in the terminal, so it ends in order as it does on SIGTERM.
constexpr int Endings[] = {SIGTERM, SIGINT, SIGHUP};
// What the process was started with, given back at the end. A signal the starter ignores
// (nohup, a background job of a script) stays ignored.
struct sigaction g_before[std::size(Endings)];

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}
} // namespace

UnixSignalTermination::UnixSignalTermination()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &UnixSignalTermination::onReadable);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Endings); ++i) {
        sigaction(Endings[i], nullptr, &g_before[i]);
        if (g_before[i].sa_handler != SIG_IGN)
            sigaction(Endings[i], &action, nullptr);
    }
}

UnixSignalTermination::~UnixSignalTermination()
{
    if (g_pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(Endings); ++i)
        sigaction(Endings[i], &g_before[i], nullptr);
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void UnixSignalTermination::onReadable()
{
    char buffer[16];
    while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
    }
    Q_EMIT requested();
}
