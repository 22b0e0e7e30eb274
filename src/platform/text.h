#pragma once
// Line input and the few string helpers of the option table and the protocol.
#include <cstdint>
#include <cstdio>

// 1 when both strings have the same length and equal characters after tolower.
int text_equal_nocase(const char *a, const char *b);

// A heap copy of text through memory_alloc.
char *text_dup(const char *text);

// Frees the string *target holds (if any) and stores a fresh copy of text in it.
void text_assign(char **target, const char *text);

// The leading signed decimal integer of text (blanks skipped); 0 when there is none.
int64_t text_to_int64(const char *text);

// Writes in into out (at most size - 1 characters and a terminating zero) with every byte
// that is not printable ASCII (below 0x20, 0x7F and above) as "\xNN", NN in lower-case
// hexadecimal: safe to echo on one protocol line whatever bytes a client sent. A text too long
// is cut before the first character or escape that does not fit. Returns the length written.
int text_escape_unprintable(const char *in, char *out, int size);

// What the line reader keeps between the lines of one stream: whether the last line ended
// with a carriage return, whose line feed, if one comes next, belongs to it.
struct LineEnds {
    int after_return;
};

// Reads one line of at most size - 1 characters into buffer, without its end: a line feed,
// a carriage return or both together (the carriage return first) end a line, so that lines
// from any system read alike. A longer line comes back in pieces on the following calls.
// Returns 1 for a line, 0 at end of file, and LINE_END_ONLY, with an empty buffer, when all
// it read was the line feed that completes the previous line's end: the reader never waits
// for a byte that may not come to learn whether a line feed follows a carriage return. A read
// error ends the process. Reads byte by byte: an unbuffered stream holds no byte the system
// still reports as pending.
constexpr int LINE_END_ONLY = 2;
int text_read_line(FILE *stream, char *buffer, int size, LineEnds *ends);
