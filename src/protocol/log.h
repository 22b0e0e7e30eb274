#pragma once
// The engine's only way to talk to the interface. Both functions also copy the line to the
// protocol transcript while the option "Log" is on: "< line" for lines read, "> line" for
// lines written, appended to the file named by "LogFile", opened and closed per line.
#include "protocol/engine.h"

// Formats one line (printf conventions, at most 4095 characters) and writes it with a line
// feed to standard output.
void uci_send(Engine *e, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Reads one line from standard input into buffer (at most size - 1 characters, the line feed
// removed; a longer line arrives in pieces). At end of input the process ends with status 0.
// Returns 0 at the end of input (buffer then holds an empty line), else 1.
int uci_read_line(Engine *e, char *buffer, int size);
