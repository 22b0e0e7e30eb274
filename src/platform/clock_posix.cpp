/*
 * Reads the two clocks through gettimeofday and getrusage and joins whole seconds and microseconds
 * into one double. A failed call ends the process, so callers get no error value to check.
 */
#include "platform/clock.h"

#include <sys/resource.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

#include "platform/fatal.h"

double now_real() {
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0) fatal_exit("now_real(): gettimeofday(): %s\n", strerror(errno));
    return (double)now.tv_sec + (double)now.tv_usec * 0.000001;
}

double now_cpu() {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0) fatal_exit("now_cpu(): getrusage(): %s\n", strerror(errno));
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 0.000001;
}
