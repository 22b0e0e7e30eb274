#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/fatal.h"

// Milliseconds since the system started; wraps after 49.7 days, which a timer spanning the wrap
// sees as a negative period and its readers clamp to 0.
double now_real() { return (double)GetTickCount() * 0.001; }

// This C library counts clock() in milliseconds (CLOCKS_PER_SEC is 1000), from process start.
double now_cpu() {
    clock_t ticks = clock();
    if (ticks == (clock_t)-1) fatal_exit("now_cpu(): clock(): %s\n", strerror(errno));
    return (double)ticks / (double)CLOCKS_PER_SEC;
}
