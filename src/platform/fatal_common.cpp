/*
 * Formats the message to standard error and leaves through exit, so atexit handlers still run.
 */
#include "platform/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void fatal_exit(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fflush(stderr);
    exit(1);
}
