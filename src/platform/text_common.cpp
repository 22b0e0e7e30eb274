/*
 * Compares, copies, escapes and reads plain C strings. Copies come from memory_alloc and are
 * released through memory_free. The line reader carries one flag in LineEnds from call to call, so
 * successive reads of a stream must pass the same record.
 */
#include "platform/text.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/fatal.h"
#include "platform/memory.h"

int text_equal_nocase(const char *a, const char *b) {
    for (; *a != '\0' && *b != '\0'; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return 0;
    return *a == '\0' && *b == '\0' ? 1 : 0;
}

char *text_dup(const char *text) {
    size_t size = strlen(text) + 1;
    char *copy = (char *)memory_alloc(size);
    memcpy(copy, text, size);
    return copy;
}

void text_assign(char **target, const char *text) {
    // Copy before freeing: text may be the very string *target holds.
    char *copy = text_dup(text);
    memory_free(*target);
    *target = copy;
}

int text_escape_unprintable(const char *in, char *out, int size) {
    static const char HEX[] = "0123456789abcdef";
    int used = 0;
    for (const unsigned char *c = (const unsigned char *)in; *c != '\0'; c++) {
        char piece[4];
        int length = 0;
        if (*c >= 0x20 && *c < 0x7F) {
            piece[length++] = (char)*c;
        } else {
            piece[length++] = '\\';
            piece[length++] = 'x';
            piece[length++] = HEX[*c >> 4];
            piece[length++] = HEX[*c & 15];
        }
        // Tested for the whole piece, so an escape is never split: with size 5, an 'a' followed by
        // byte 0x0A leaves just "a", since 1 + 4 exceeds 4.
        if (used + length > size - 1) break;
        memcpy(out + used, piece, (size_t)length);
        used += length;
    }
    if (size > 0) out[used] = '\0';
    return used;
}

int text_read_line(FILE *stream, char *buffer, int size, LineEnds *ends) {
    const int after_return = ends->after_return;
    // The flag covers just the next byte: "go\r\n" returns "go" at the carriage return, and the
    // next call meets the line feed at length 0.
    ends->after_return = 0;
    int length = 0;
    int c = EOF;
    while (length < size - 1 && (c = getc(stream)) != EOF) {
        if (c == '\n') {
            if (length == 0 && after_return) {
                buffer[0] = '\0';
                return LINE_END_ONLY;
            }
            break;
        }
        if (c == '\r') {
            ends->after_return = 1;
            break;
        }
        buffer[length++] = (char)c;
    }
    buffer[length] = '\0';
    // Text cut off by the end of input still counts as a line.
    if (c == EOF) {
        if (ferror(stream)) fatal_exit("my_file_read_line(): fgets(): %s\n", strerror(errno));
        if (length == 0) return 0;
    }
    return 1;
}
