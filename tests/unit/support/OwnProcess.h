// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of the test's own that ends with the test, by its process id, or with the test's
// process should that die first.
class OwnProcess {
public:
    OwnProcess() = default;
    OwnProcess(const OwnProcess&) = delete;
    OwnProcess& operator=(const OwnProcess&) = delete;
    ~OwnProcess() { stop(); }

    // Xvfb; the display's name, e.g. ":5", or empty when it did not come up.
    QByteArray startXServer()
    {
        const QByteArray number = startTelling([](const QByteArray& fd) {
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0",
                   "320x240x24", nullptr);
        });
        return number.isEmpty() ? QByteArray() : ':' + number;
    }

    // A session bus of the test's own; its address, or empty when it did not come up.
    QByteArray startSessionBus()
    {
        return startTelling([](const QByteArray& fd) {
            const QByteArray printAddress = "--print-address=" + fd;
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.constData(),
                   nullptr);
        });
    }

    // The tray host the end-to-end tests use, on the display in DISPLAY.
    void startTrayHost()
    {
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("trayer", "trayer", "--edge", "top", "--align", "right", "--widthtype",
                   "request", "--height", "24", "--transparent", "false", "--tint", "0xc0c0c0",
                   nullptr);
            _exit(127);
        }
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    // Starts what `exec` runs in a child, handing it the number of a descriptor to write one
    // line to once it is ready: that line, or empty when none came within ten seconds.
    template <typename Exec> QByteArray startTelling(Exec exec)
    {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return {};
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            fcntl(pipeFds[1], F_SETFD, 0);
            exec(QByteArray::number(pipeFds[1]));
            _exit(127);
        }
        close(pipeFds[1]);
        QByteArray line;
        pollfd readable{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&readable, 1, 10000) == 1 && read(pipeFds[0], &c, 1) == 1 &&
               c != '\n')
            line.append(c);
        close(pipeFds[0]);
        return c == '\n' ? line : QByteArray();
    }

    pid_t m_pid = -1;
};
