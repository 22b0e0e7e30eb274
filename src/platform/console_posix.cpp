/*
 * Polls descriptor 0 for input and tests descriptor 2 for a terminal, both beneath the C library's
 * streams.
 */
#include "platform/console.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fatal.h"

int input_available() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    struct timeval no_wait = {0, 0};
    // The first argument is the highest descriptor plus one, hence 1 for descriptor 0.
    int ready = select(1, &readable, nullptr, nullptr, &no_wait);
    if (ready < 0) {
        if (errno == EINTR) return 0;
        fatal_exit("input_available(): select(): %s\n", strerror(errno));
    }
    return ready > 0 && FD_ISSET(0, &readable) ? 1 : 0;
}

int console_stderr_is_terminal() { return isatty(2) ? 1 : 0; }

// The C library reads the bytes as sent.
void stdin_keep_line_ends() {}
