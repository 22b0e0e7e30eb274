#pragma once
// The console streams the engine talks through. Standard input is read unbuffered so that
// the pending-input test, which asks the system, never misses bytes parked in a stream buffer.

// Puts standard input and standard output into unbuffered mode, standard input read as the
// bytes sent (stdin_keep_line_ends). Call once, before any I/O.
void stdio_setup();

// Where the C library turns a carriage return and line feed into a line feed as it reads (the
// text mode of Windows), it waits after a carriage return for the next byte to know whether
// one follows: a line ended by a carriage return alone would not be read until more input
// came. Standard input from a pipe or a file is then read as bytes, and the line reader ends
// lines itself. A console (a person typing) keeps its mode. Nothing to do elsewhere.
void stdin_keep_line_ends();

// 1 when at least one byte can be read from standard input without blocking (end of input
// counts as readable: the following read sees it). Never waits.
int input_available();

// 1 when standard error is a terminal (a person watching), 0 for a file or a pipe.
int console_stderr_is_terminal();
