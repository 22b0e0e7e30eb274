/*
 * Runs a program by fork and execv, then polls waitpid between five-millisecond sleeps until the
 * child ends or its time is up. A failed execv travels back as the child's exit status. The path
 * lookup reads the /proc/self/exe link.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

int process_run_program(const char *const *argv, int timeout_ms) {
    const pid_t pid = fork();
    if (pid < 0) return PROCESS_NOT_STARTED;
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            dup2(null_fd, 0);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        execv(argv[0], (char *const *)argv);
        // _exit skips the exit handlers and stdio flush inherited from the parent, which belong to
        // the parent alone.
        _exit(127);
    }
    // Polled every few milliseconds: a child that ends early is seen at once, a hung one is
    // killed at the limit.
    for (int waited_ms = 0;; waited_ms += 5) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFSIGNALED(status)) return PROCESS_SIGNALLED + WTERMSIG(status);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
            return code == 127 ? PROCESS_NOT_STARTED : code;
        }
        if (done < 0 && errno != EINTR) return PROCESS_NOT_STARTED;
        if (waited_ms >= timeout_ms) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie stays behind.
            waitpid(pid, &status, 0);
            return PROCESS_TIMED_OUT;
        }
        const struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

int process_executable_path(char *out, int size) {
    const ssize_t length = readlink("/proc/self/exe", out, (size_t)size - 1);
    // readlink adds no terminator, and a length of size - 1 may mean a cut path.
    if (length <= 0 || length >= size - 1) return 0;
    out[length] = '\0';
    return 1;
}
