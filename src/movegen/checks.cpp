#include "movegen/checks.h"

#include "core/attack.h"
#include "core/slider_reach.h"
#include "core/square.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"

// The piece on sq alone stands between the enemy king and one of our sliders.
static inline int discovery_candidate(const Board *board, Square sq, Square enemy_king, Colour us) {
    return attack_slider_behind(board, sq, enemy_king, us);
}

// The steps must end with a 0, which stops the loop.
static inline void push_empty_steps(const Board *board, MoveList *list, Square from, const int *steps) {
    for (int k = 0; steps[k] != 0; k++) {
        int to = from + steps[k];
        if (board->cells[to] == Empty) movelist_push(list, move_build(from, to));
    }
}

// The empty squares from which a bishop or a rook would attack the enemy king: its reach from
// the king's square, without the pieces there.
struct KingLines {
    SquareSet bishop, rook;
};

// The slider's moves onto the squares of targets (its lines to the enemy king), ray by ray in
// the order of Directions and outwards along each ray, as a walk of the rays finds them.
template <const auto &Directions, bool Diagonal, bool Straight>
static inline void slider_checks(const Board *board, MoveList *list, Square from, SquareSet targets) {
    const int index = sq_index(from);
    const SquareSet reach = (Diagonal ? reach_bishop(board->occupied, index) : 0) |
                            (Straight ? reach_rook(board->occupied, index) : 0);
    const SquareSet reached = reach & targets;
    if (reached == 0) return;
    for (const int d : Directions) {
        SquareSet on_ray = reached & SQUARE_SETS.ray[index][d];
        while (on_ray != 0) {
            const int to = direction_downwards(d) ? set_highest(on_ray) : set_lowest(on_ray);
            on_ray ^= SquareSet{1} << to;
            movelist_push(list, (Move)((index << MOVE_ORIGIN_SHIFT) | to));
        }
    }
}

static void checks_by_piece(const Board *board, MoveList *list, Square from, Square enemy_king, Colour us,
                            const KingLines *lines) {
    const int *cells = board->cells;
    int piece = cells[from];
    if (discovery_candidate(board, from, enemy_king, us)) {
        if (piece_is_knight(piece)) {
            push_empty_steps(board, list, from, KNIGHT_STEPS);
        } else if (piece_is_king(piece)) {
            // A king step along the uncovered line keeps it shut.
            int line = attack_slider_step(from - enemy_king);
            for (int k = 0; k < 8; k++) {
                int to = from + KING_STEPS[k];
                if (cells[to] == Empty && attack_slider_step(to - enemy_king) != line)
                    movelist_push(list, move_build(from, to));
            }
        } else if (!piece_is_queen(piece)) {
            // A bishop can shield the king only on a rank or file and a rook only on a
            // diagonal (else it would already give check), so every move leaves the line.
            const int *steps = piece_is_rook(piece) ? ROOK_STEPS : BISHOP_STEPS;
            for (int k = 0; steps[k] != 0; k++)
                for (int to = from + steps[k]; cells[to] == Empty; to += steps[k])
                    movelist_push(list, move_build(from, to));
        }
        return;
    }
    if (piece_is_knight(piece)) {
        // The empty squares a knight's step from both, from the lowest up: the order of the
        // knight's steps, which lead to ascending square indexes.
        const int index = sq_index(from);
        for (SquareSet to = SQUARE_SETS.knight[index] & SQUARE_SETS.knight[sq_index(enemy_king)] & ~board->occupied;
             to != 0; to &= to - 1)
            movelist_push(list, (Move)((index << MOVE_ORIGIN_SHIFT) | set_lowest(to)));
    } else if (piece_is_queen(piece)) {
        slider_checks<QUEEN_DIRECTIONS, true, true>(board, list, from, lines->bishop | lines->rook);
    } else if (piece_is_rook(piece)) {
        slider_checks<ROOK_DIRECTIONS, false, true>(board, list, from, lines->rook);
    } else if (piece_is_bishop(piece)) {
        slider_checks<BISHOP_DIRECTIONS, true, false>(board, list, from, lines->bishop);
    }
}

// A pawn on from pushed by one square onto to (both given), when from holds our pawn and to
// is empty.
static inline void push_if(const Board *board, MoveList *list, Piece pawn, Square from, Square to) {
    // Neither square is tested against the board's edge. With the king on its first rank, White's
    // origin lies two ranks below the board, so border cells must never look like a pawn.
    if (board->cells[from] == pawn && board->cells[to] == Empty) movelist_push(list, move_build(from, to));
}

static inline void double_push_if(const Board *board, MoveList *list, Piece pawn, Square from, Square mid, Square to) {
    if (board->cells[from] == pawn && board->cells[mid] == Empty && board->cells[to] == Empty)
        movelist_push(list, move_build_flagged(from, to, MoveDoublePush));
}

void movegen_checks_pieces(const Board *board, MoveList *list) {
    int us = board->side;
    int king = board_king(board, colour_other(us));
    const int king_index = sq_index(king);
    const KingLines lines{reach_bishop(board->occupied, king_index) & ~board->occupied,
                          reach_rook(board->occupied, king_index) & ~board->occupied};
    for (const int *p = board->piece_list[us]; *p != SquareNone; p++)
        checks_by_piece(board, list, *p, king, us, &lines);

    // Pushes onto a square from which the pawn attacks the king.
    int pawn = pawn_of(us);
    if (us == White) {
        push_if(board, list, pawn, king - 33, king - 17);
        push_if(board, list, pawn, king - 31, king - 15);
        if (sq_rank(king) == 4) {
            double_push_if(board, list, pawn, king - 49, king - 33, king - 17);
            double_push_if(board, list, pawn, king - 47, king - 31, king - 15);
        }
    } else {
        push_if(board, list, pawn, king + 31, king + 15);
        push_if(board, list, pawn, king + 33, king + 17);
        if (sq_rank(king) == 3) {
            double_push_if(board, list, pawn, king + 47, king + 31, king + 15);
            double_push_if(board, list, pawn, king + 49, king + 33, king + 17);
        }
    }

    // Pushes that uncover a check; a push from the seventh rank would promote.
    int up = us == White ? 16 : -16;
    int seventh = us == White ? 6 : 1;
    int second = us == White ? 1 : 6;
    for (const int *p = board->pawn_list[us]; *p != SquareNone; p++) {
        int from = *p;
        if (sq_rank(from) == seventh || !discovery_candidate(board, from, king, us)) continue;
        int to = from + up;
        if (board->cells[to] != Empty || attack_slider_step(to - king) == attack_slider_step(from - king)) continue;
        movelist_push(list, move_build(from, to));
        if (sq_rank(from) == second && board->cells[to + up] == Empty)
            movelist_push(list, move_build_flagged(from, to + up, MoveDoublePush));
    }
}

// The test reads board->side after move_play, when the opponent is to move. The move is taken back
// before it is listed, so the Board is restored either way.
void movegen_add_if_check(Board *board, MoveList *list, Move move) {
    UndoRecord undo;
    move_play(board, move, &undo);
    int check = attack_colour_in_check(board, board->side);
    move_unplay(board, move, &undo);
    if (check) movelist_push(list, move);
}

// Out of line for the reason movegen_tactical is: the engine's build inlined it into the
// quiescence search and measured slower for it.
[[gnu::noinline]] void movegen_checks(Board *board, MoveList *list) {
    movelist_clear(list);
    movegen_checks_pieces(board, list);
    MoveList castles;
    movelist_clear(&castles);
    movegen_castles(board, &castles);
    for (int i = 0; i < castles.count; i++) movegen_add_if_check(board, list, castles.moves[i]);
}

int move_gives_check(Board *board, Move move) {
    // Such a move changes more than a plain step from origin to target, so the tests below would
    // misjudge it.
    if (move_is_special(move)) {
        UndoRecord undo;
        move_play(board, move, &undo);
        int check = attack_colour_in_check(board, board->side);
        move_unplay(board, move, &undo);
        return check;
    }
    int from = move_origin(move);
    int to = move_target(move);
    int us = board->side;
    int king = board_king(board, colour_other(us));
    if (attack_piece_reaches(board, board->cells[from], to, king)) return 1;
    // A shielding piece checks only by leaving the line: with a rook on e1 and the king on e8, a
    // bishop going e4-d5 does, a pawn going e4-e5 does not.
    return discovery_candidate(board, from, king, us) &&
           attack_slider_step(to - king) != attack_slider_step(from - king);
}
