#pragma once
// The console streams the engine talks through. Standard input is read unbuffered so that
// the pending-input test, which asks the system, never misses bytes parked in a stream buffer.

// Puts standard input and standard output into unbuffered mode. Call once, before any I/O.
void stdio_setup();

// 1 when at least one byte can be read from standard input without blocking (end of input
// counts as readable: the following read sees it). Never waits.
int input_available();

// 1 when standard error is a terminal (a person watching), 0 for a file or a pipe.
int my_stderr_is_terminal();
