#pragma once
// Child processes: one program run to its end under a time limit, and the path of the running
// program (so that a command can run itself as the child).

// What process_run_program returns besides an exit code (0..255).
constexpr int PROCESS_SIGNALLED = 1000;    // plus the signal number: the child was killed by it
constexpr int PROCESS_TIMED_OUT = -1;      // killed after timeout_ms
constexpr int PROCESS_NOT_STARTED = -2;    // the program could not be started
constexpr int PROCESS_NOT_SUPPORTED = -3;  // child processes are not available on this system

// Runs argv[0] with the arguments of the null-terminated argv, its standard input empty and its
// standard output and error thrown away. Returns its exit code, PROCESS_SIGNALLED + the
// signal that ended it, or one of the negative values above.
int process_run_program(const char *const *argv, int timeout_ms);

// Writes the path of the running program into out; 0 when it is not known.
int process_executable_path(char *out, int size);
