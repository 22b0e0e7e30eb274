#include "movegen/generate.h"

#include <assert.h>

#include "core/attack.h"
#include "core/square.h"
#include "movegen/make_move.h"

void movegen_promotions(MoveList *list, Move move) {
    movelist_push(list, (Move)(move | PromoteQueen));
    movelist_push(list, (Move)(move | PromoteKnight));
    movelist_push(list, (Move)(move | PromoteRook));
    movelist_push(list, (Move)(move | PromoteBishop));
}

void movegen_pawn_move(MoveList *list, int from, int to) {
    if (sq_on_last_rank(to))
        movegen_promotions(list, move_build(from, to));
    else
        movelist_push(list, move_build(from, to));
}

// Piece moves of the side to move in piece-list order. With Quiets false only captures.
// A target is enemy when it carries the opponent's colour bit; OffBoard carries none.
template <bool Quiets>
static inline void gen_pieces(const Board *board, MoveList *list) {
    const int *cells = board->cells;
    int them_bit = colour_bit(colour_other(board->side));
    const int *squares = board->piece_list[board->side];
    for (int from; (from = *squares) != SquareNone; squares++) {
        int piece = cells[from];
        if (piece & (KnightBit | KingBit)) {
            const int *steps = (piece & KingBit) ? KingSteps : KnightSteps;
            for (int k = 0; k < 8; k++) {
                int to = from + steps[k];
                int content = cells[to];
                if (Quiets ? (content == Empty || (content & them_bit)) : (content & them_bit) != 0)
                    movelist_push(list, move_build(from, to));
            }
            continue;
        }
        const int *steps = piece_is_queen(piece) ? QueenSteps : piece_is_rook(piece) ? RookSteps : BishopSteps;
        for (int step; (step = *steps) != 0; steps++) {
            int to = from + step;
            while (cells[to] == Empty) {
                if (Quiets) movelist_push(list, move_build(from, to));
                to += step;
            }
            if (cells[to] & them_bit) movelist_push(list, move_build(from, to));
        }
    }
}

// Pawn moves in pawn-list order: the capture towards the a-file, the other capture, then the
// push and the double push. With Quiets false: the captures, then the push promotions only.
template <bool Quiets, int Us>
static inline void gen_pawns(const Board *board, MoveList *list) {
    constexpr int up = Us == White ? 16 : -16;
    constexpr int left = up - 1;  // towards the a-file
    constexpr int right = up + 1;
    constexpr int start_rank = Us == White ? 1 : 6;
    constexpr int them_bit = Us == White ? BlackBit : WhiteBit;
    const int *cells = board->cells;
    const int *squares = board->pawn_list[Us];
    for (int from; (from = *squares) != SquareNone; squares++) {
        if (cells[from + left] & them_bit) movegen_pawn_move(list, from, from + left);
        if (cells[from + right] & them_bit) movegen_pawn_move(list, from, from + right);
        int to = from + up;
        if (cells[to] != Empty) continue;
        if (Quiets) {
            movegen_pawn_move(list, from, to);
            if (sq_rank(from) == start_rank && cells[to + up] == Empty)
                movelist_push(list, move_build_flagged(from, to + up, MoveDoublePush));
        } else if (sq_on_last_rank(to)) {
            movegen_promotions(list, move_build(from, to));
        }
    }
}

// En-passant captures onto the target, the pawn nearer the a-file first. The Board is
// trusted: the pawn to be taken is not looked for.
static inline void gen_en_passant(const Board *board, MoveList *list) {
    int target = board->ep_target;
    if (target == SquareNone) return;
    if (board->side == White) {
        if (board->cells[target - 17] == WhitePawn) movelist_push(list, move_build_flagged(target - 17, target, MoveEnPassant));
        if (board->cells[target - 15] == WhitePawn) movelist_push(list, move_build_flagged(target - 15, target, MoveEnPassant));
    } else {
        if (board->cells[target + 15] == BlackPawn) movelist_push(list, move_build_flagged(target + 15, target, MoveEnPassant));
        if (board->cells[target + 17] == BlackPawn) movelist_push(list, move_build_flagged(target + 17, target, MoveEnPassant));
    }
}

// Castling, short before long. Whether the king is in check or lands on an attacked square
// is left to the callers (they are not in check) and to the legality tests; b1/b8 must be
// empty for the long castle although the king never crosses them.
void movegen_castles(const Board *board, MoveList *list) {
    const int *cells = board->cells;
    int rights = board->castle_rights;
    if (board->side == White) {
        if ((rights & CastleWhiteKing) && cells[SquareF1] == Empty && cells[SquareG1] == Empty &&
            !attack_square_hit(board, SquareF1, Black))
            movelist_push(list, move_build_flagged(SquareE1, SquareG1, MoveCastle));
        if ((rights & CastleWhiteQueen) && cells[SquareD1] == Empty && cells[SquareC1] == Empty &&
            cells[SquareA1 + 1] == Empty && !attack_square_hit(board, SquareD1, Black))
            movelist_push(list, move_build_flagged(SquareE1, SquareC1, MoveCastle));
    } else {
        if ((rights & CastleBlackKing) && cells[SquareF8] == Empty && cells[SquareG8] == Empty &&
            !attack_square_hit(board, SquareF8, White))
            movelist_push(list, move_build_flagged(SquareE8, SquareG8, MoveCastle));
        if ((rights & CastleBlackQueen) && cells[SquareD8] == Empty && cells[SquareC8] == Empty &&
            cells[SquareA8 + 1] == Empty && !attack_square_hit(board, SquareD8, White))
            movelist_push(list, move_build_flagged(SquareE8, SquareC8, MoveCastle));
    }
}

template <bool Quiets>
static inline void gen_pieces_and_pawns(const Board *board, MoveList *list) {
    gen_pieces<Quiets>(board, list);
    if (board->side == White)
        gen_pawns<Quiets, White>(board, list);
    else
        gen_pawns<Quiets, Black>(board, list);
    gen_en_passant(board, list);
}

void movegen_all(const Board *board, MoveList *list) {
    movelist_clear(list);
    gen_pieces_and_pawns<true>(board, list);
    movegen_castles(board, list);
    assert(movelist_valid(list));
}

void movegen_tactical(const Board *board, MoveList *list) {
    movelist_clear(list);
    gen_pieces_and_pawns<false>(board, list);
    assert(movelist_valid(list));
}

void movegen_legal(Board *board, MoveList *list) {
    movelist_clear(list);
    gen_pieces_and_pawns<true>(board, list);
    if (!board_in_check(board)) movegen_castles(board, list);
    int us = board->side;
    int kept = 0;
    for (int i = 0; i < list->count; i++) {
        Move move = list->moves[i];
        UndoRecord undo;
        move_play(board, move, &undo);
        int safe = !attack_colour_in_check(board, us);
        move_unplay(board, move, &undo);
        if (safe) list->moves[kept++] = move;
    }
    list->count = kept;
    for (int i = 0; i < kept; i++) list->values[i] = 0;
    assert(movelist_valid(list));
}
