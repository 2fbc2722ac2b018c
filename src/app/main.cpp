#include "app/Application.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // glibc gives every thread that allocates an arena of its own, up to eight per core, each
    // keeping freed pages. The program's helper threads (the X event reader, the network
    // thread) allocate little and rarely; one arena beside the main one serves them all.
    mallopt(M_ARENA_MAX, 2);
    return Application::run(argc, argv);
}
