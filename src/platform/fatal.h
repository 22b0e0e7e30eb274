#pragma once
// The one exit for unrecoverable conditions: the formatted message goes to standard error
// exactly as formatted (callers supply the line feed) and the process ends with status 1.
// Nothing reaches standard output or the protocol log.

[[noreturn]] void fatal_exit(const char *format, ...) __attribute__((format(printf, 1, 2)));
