#include "movegen/game_end.h"

#include "core/attack.h"
#include "core/square.h"
#include "movegen/evasions.h"

int board_is_checkmate(const Board *board) {
    CheckInfo info;
    attack_gather(board, &info);
    return info.checker_count != 0 && !movegen_has_evasion(board, &info);
}

// Neither side has a pawn, rook or queen, and the minor pieces cannot mate: at most one in
// total, or one bishop each on squares of the same shade.
static int board_material_insufficient(const Board *board) {
    const int *n = board->census;
    if (n[PawnIndex + Black] | n[PawnIndex + White] | n[RookIndex + Black] | n[RookIndex + White] |
        n[QueenIndex + Black] | n[QueenIndex + White])
        return 0;
    const int knights = n[KnightIndex + Black] + n[KnightIndex + White];
    if (knights + n[BishopIndex + Black] + n[BishopIndex + White] <= 1) return 1;
    // Then each king's only companion is its bishop, second in its list.
    return n[BishopIndex + Black] == 1 && n[BishopIndex + White] == 1 && knights == 0 &&
           sq_shade(board->piece_list[Black][1]) == sq_shade(board->piece_list[White][1]);
}

int board_is_draw(const Board *board) {
    // A mate given on the hundredth quiet ply stands.
    if (board->quiet_plies >= FIFTY_MOVE_PLIES)
        return board->quiet_plies > FIFTY_MOVE_PLIES || !board_is_checkmate(board);
    if (board_material_insufficient(board)) return 1;
    if (board->quiet_plies <= 3) return 0;
    // Same side to move: every second key, from four plies back, as far as the clock allows
    // (quiet_plies <= history_len keeps the scan inside the history).
    for (int i = 4; i <= board->quiet_plies; i += 2)
        if (board->key_history[board->history_len - i] == board->key) return 1;
    return 0;
}
