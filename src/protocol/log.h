#pragma once
// The engine's only way to talk to the interface. Both functions also copy the line to the
// protocol transcript while the option "Log" is on: "< line" for lines read, "> line" for
// lines written, appended to the file named by "LogFile", opened and closed per line.
#include "protocol/engine.h"

// Formats one line (printf conventions, at most 4095 characters) and writes it with a line
// feed to standard output.
void uci_send(Engine *e, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Reads one line from standard input into buffer (at most size - 1 characters; a line feed,
// a carriage return or both end it and are removed; a longer line arrives in pieces).
// Returns 0 at the end of input, else 1; buffer holds an empty line at the end of input and
// after a line feed that only completed the previous line's end (which is not logged).
int uci_read_line(Engine *e, char *buffer, int size);
