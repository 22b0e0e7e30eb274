/*
 * Appends each move's text where the previous one ended; 63 moves of 6 characters, 62 blanks and
 * the terminator come to 441.
 */
#include "search/pv.h"

int pv_to_text(const Board *board, const PvLine *line, char *buf, int size) {
    if (size < 512) return 0;  // 63 moves of at most 6 characters each fit
    int at = 0;
    for (int i = 0; i < PV_LINE_CAPACITY && line->moves[i] != MoveNone; i++) {
        if (i > 0) buf[at++] = ' ';
        move_write_text(board, line->moves[i], buf + at, size - at);
        while (buf[at] != '\0') at++;
    }
    buf[at] = '\0';
    return 1;
}
