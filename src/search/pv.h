#pragma once
// Principal variations: up to 63 moves followed by MoveNone.

#include <type_traits>

#include "core/board.h"
#include "core/move.h"

constexpr int PV_LINE_CAPACITY = 64;  // 63 moves and the terminator

struct PvLine {
    Move moves[PV_LINE_CAPACITY];
};
static_assert(std::is_trivially_destructible_v<PvLine>);

static inline void pv_reset(PvLine *line) { line->moves[0] = MoveNone; }

// Copies the source up to and including its terminator.
static inline void pv_assign(PvLine *dst, const PvLine *src) {
    int i = 0;
    for (; i < PV_LINE_CAPACITY - 1 && src->moves[i] != MoveNone; i++) dst->moves[i] = src->moves[i];
    dst->moves[i] = MoveNone;
}

// dst = move followed by the source's moves; dst and src must be different lines. A
// source of 63 moves loses its last one, so the line never outgrows its capacity.
static inline void pv_join(PvLine *dst, Move move, const PvLine *src) {
    dst->moves[0] = move;
    int i = 0;
    for (; i < PV_LINE_CAPACITY - 2 && src->moves[i] != MoveNone; i++) dst->moves[i + 1] = src->moves[i];
    dst->moves[i + 1] = MoveNone;
}

// The two lines hold the same moves, up to their terminators.
static inline int pv_same(const PvLine *a, const PvLine *b) {
    for (int i = 0; i < PV_LINE_CAPACITY; i++) {
        if (a->moves[i] != b->moves[i]) return 0;
        if (a->moves[i] == MoveNone) return 1;
    }
    return 1;
}

// The moves' texts separated by single blanks, written as the game of board writes them
// (move_write_text); returns 0 and writes nothing when size is below 512. An empty line
// gives the empty text.
int pv_to_text(const Board *board, const PvLine *line, char *buf, int size);
