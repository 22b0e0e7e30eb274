#include "movegen/evasions.h"

#include <assert.h>

#include "core/square.h"
#include "movegen/generate.h"
#include "movegen/legality.h"

// A piece on sq is pinned when an enemy slider would hit the king through sq once it were empty.
static inline int pinned(const Board *board, Square sq, Square king_sq, Colour them) {
    return attack_slider_behind(board, sq, king_sq, them);
}

// Pawn captures onto the checker's square, then en-passant captures when the checker is the
// pawn that has just advanced two squares. An en-passant capture is judged by the king's
// safety with both pawns lifted (the taken pawn may shield the king on another line).
static int evasion_pawn_captures(const Board *board, MoveList *list, Square target, int test_only) {
    int us = board->side;
    int them = colour_other(us);
    int king_sq = board_king(board, us);
    int pawn = pawn_of(us);
    int left = us == White ? -17 : 15;  // origin offsets, the a-side first
    int right = us == White ? -15 : 17;
    int origins[2] = {target + left, target + right};
    for (int k = 0; k < 2; k++) {
        int from = origins[k];
        if (board->cells[from] != pawn || pinned(board, from, king_sq, them)) continue;
        if (test_only) return 1;
        movegen_pawn_move(list, from, target);
    }
    int ep = board->ep_target;
    if (ep == SquareNone || sq_ep_partner(ep) != target) return 0;
    int ep_origins[2] = {ep + left, ep + right};
    for (int k = 0; k < 2; k++) {
        int from = ep_origins[k];
        if (board->cells[from] != pawn || move_en_passant_exposes(board, king_sq, from, ep)) continue;
        if (test_only) return 1;
        movelist_push(list, move_build_flagged(from, ep, MoveEnPassant));
    }
    return 0;
}

// Moves of the non-king pieces onto target, in piece-list order.
static int evasion_piece_moves(const Board *board, MoveList *list, Square target, int test_only) {
    int us = board->side;
    int them = colour_other(us);
    const int *squares = board->piece_list[us];
    int king_sq = squares[0];
    for (const int *p = squares + 1; *p != SquareNone; p++) {
        int from = *p;
        if (!attack_piece_reaches(board, board->cells[from], from, target)) continue;
        if (pinned(board, from, king_sq, them)) continue;
        if (test_only) return 1;
        movelist_push(list, move_build(from, target));
    }
    return 0;
}

// A pawn push onto the empty target: the single push, else the double push when the square
// between is empty too.
static int evasion_pawn_blocks(const Board *board, MoveList *list, Square target, int test_only) {
    int us = board->side;
    int them = colour_other(us);
    int king_sq = board_king(board, us);
    int pawn = pawn_of(us);
    int back = us == White ? -16 : 16;
    int double_rank = us == White ? 3 : 4;
    int from = target + back;
    if (board->cells[from] == pawn) {
        if (pinned(board, from, king_sq, them)) return 0;
        if (test_only) return 1;
        movegen_pawn_move(list, from, target);
        return 0;
    }
    if (board->cells[from] != Empty || sq_rank(target) != double_rank) return 0;
    from += back;
    if (board->cells[from] != pawn || pinned(board, from, king_sq, them)) return 0;
    if (test_only) return 1;
    movelist_push(list, move_build_flagged(from, target, MoveDoublePush));
    return 0;
}

int evasion_scan(const Board *board, MoveList *list, const CheckInfo *info, int test_only) {
    movelist_clear(list);
    int us = board->side;
    int them = colour_other(us);
    int king_sq = info->king_square;
    int them_bit = colour_bit(them);
    // The step straight away from a sliding checker stays on its line: attack_square_hit
    // cannot see that, as the king itself still blocks the line.
    int away_a = -info->checker_step[0];
    int away_b = -info->checker_step[1];
    for (int k = 0; k < 8; k++) {
        int d = KING_STEPS[k];
        if (d == away_a || d == away_b) continue;
        int to = king_sq + d;
        int content = board->cells[to];
        if (content != Empty && !(content & them_bit)) continue;
        if (attack_square_hit(board, to, them)) continue;
        if (test_only) return 1;
        movelist_push(list, move_build(king_sq, to));
    }
    if (info->checker_count > 1) return 0;

    int checker = info->checker_from[0];
    if (evasion_pawn_captures(board, list, checker, test_only)) return 1;
    if (evasion_piece_moves(board, list, checker, test_only)) return 1;

    int step = info->checker_step[0];
    if (step != 0) {
        for (int sq = king_sq + step; sq != checker; sq += step) {
            if (evasion_pawn_blocks(board, list, sq, test_only)) return 1;
            if (evasion_piece_moves(board, list, sq, test_only)) return 1;
        }
    }
    assert(movelist_valid(list));
    return 0;
}

void movegen_evasions(const Board *board, MoveList *list, const CheckInfo *info) { evasion_scan(board, list, info, 0); }

int movegen_has_evasion(const Board *board, const CheckInfo *info) {
    MoveList scratch;
    return evasion_scan(board, &scratch, info, 1);
}
