// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QThreadPool>

#include <malloc.h>

int main(int argc, char** argv)
{
    // glibc gives every thread that allocates an arena of its own, up to eight per core, each
    // keeping freed pages. The program's helper threads (the X event reader, the network
    // thread) allocate little and rarely; one arena beside the main one serves them all.
    mallopt(M_ARENA_MAX, 2);
    // Qt converts large images (the application icon's big sizes, at start-up) on the global
    // pool's threads, which would then wait 30 s for more work; later pictures are small.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    return Application::run(argc, argv);
}
