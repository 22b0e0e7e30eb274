#include "core/attack.h"

namespace {

struct AttackTables {
    int slider_step[ATTACK_TABLE_SIZE];
    int attack_bits[ATTACK_TABLE_SIZE];
    int slider_bits[ATTACK_TABLE_SIZE];
};

constexpr void attack_mark_slider(AttackTables *t, int step, int bit) {
    for (int k = 1; k <= 7; k++) {
        const int i = k * step + ATTACK_TABLE_OFFSET;
        t->slider_step[i] = step;
        t->attack_bits[i] |= bit;
        t->slider_bits[i] |= bit;
    }
}

consteval AttackTables attack_tables_build() {
    AttackTables t{};
    // Pawns attack towards the enemy: a black pawn on a hits a - 17 and a - 15 (delta
    // t - a = -17, -15); a white pawn hits a + 15 and a + 17.
    t.attack_bits[-17 + ATTACK_TABLE_OFFSET] |= BlackPawnBit;
    t.attack_bits[-15 + ATTACK_TABLE_OFFSET] |= BlackPawnBit;
    t.attack_bits[15 + ATTACK_TABLE_OFFSET] |= WhitePawnBit;
    t.attack_bits[17 + ATTACK_TABLE_OFFSET] |= WhitePawnBit;
    for (int i = 0; KNIGHT_STEPS[i] != 0; i++) t.attack_bits[KNIGHT_STEPS[i] + ATTACK_TABLE_OFFSET] |= KnightBit;
    for (int i = 0; BISHOP_STEPS[i] != 0; i++) attack_mark_slider(&t, BISHOP_STEPS[i], DiagonalBit);
    for (int i = 0; ROOK_STEPS[i] != 0; i++) attack_mark_slider(&t, ROOK_STEPS[i], StraightBit);
    for (int i = 0; KING_STEPS[i] != 0; i++) t.attack_bits[KING_STEPS[i] + ATTACK_TABLE_OFFSET] |= KingBit;
    return t;
}

constexpr AttackTables ATTACK_TABLES = attack_tables_build();

}  // namespace

const int (&SLIDER_STEP)[ATTACK_TABLE_SIZE] = ATTACK_TABLES.slider_step;
const int (&ATTACK_BITS)[ATTACK_TABLE_SIZE] = ATTACK_TABLES.attack_bits;
const int (&SLIDER_BITS)[ATTACK_TABLE_SIZE] = ATTACK_TABLES.slider_bits;

// A loaded position can hold more checkers or sliders than CheckInfo records only in ways the
// FEN reader refuses, but the appends stay bounded regardless.
static inline void gather_checker(CheckInfo *info, Square from, int step) {
    if (info->checker_count >= CHECK_MAX_CHECKERS) return;
    info->checker_from[info->checker_count] = from;
    info->checker_step[info->checker_count] = step;
    info->checker_count++;
}

static inline void gather_line(CheckInfo *info, Square from, int step) {
    if (info->line_count >= CHECK_MAX_LINES) return;
    info->line_from[info->line_count] = from;
    info->line_step[info->line_count] = step;
    info->line_count++;
}

// The enemy men that attack the king of the side to move, pawns first and then pieces in enemy
// list order, each passed to on_checker with the unit step from the king towards it (0 for a
// pawn or a knight); the enemy sliders aligned with the king behind at least one occupied
// square, in the same order, to on_line. Entry 0 of the list, the enemy king, is skipped: the
// FEN reader refuses the position where it would give check (its own king would be attacked).
template <class OnChecker, class OnLine>
static inline void attack_scan_king(const Board *board, OnChecker on_checker, OnLine on_line) {
    const int *cells = board->cells;
    const int side = board->side, other = colour_other(side);
    const int king = board_king(board, side);

    if (other == White) {
        if (cells[king - 17] == WhitePawn) on_checker(king - 17, 0);
        if (cells[king - 15] == WhitePawn) on_checker(king - 15, 0);
    } else {
        if (cells[king + 15] == BlackPawn) on_checker(king + 15, 0);
        if (cells[king + 17] == BlackPawn) on_checker(king + 17, 0);
    }

    for (const int *list = board->piece_list[other] + 1; *list != SquareNone; list++) {
        const int from = *list, p = cells[from], delta = king - from;
        if (!(p & attack_bits(delta))) continue;
        if (!piece_is_slider(p)) {
            on_checker(from, 0);
            continue;
        }
        const int step = attack_slider_step(delta);
        if (board->occupied & sq_between(from, king))
            on_line(from, -step);
        else
            on_checker(from, -step);
    }
}

void attack_gather(const Board *board, CheckInfo *info) {
    info->checker_count = 0;
    info->line_count = 0;
    info->king_square = board_king(board, board->side);
    attack_scan_king(
        board, [info](Square from, int step) { gather_checker(info, from, step); },
        [info](Square from, int step) { gather_line(info, from, step); });
    info->checker_step[info->checker_count] = 0;
    info->line_step[info->line_count] = 0;
    info->checker_from[info->checker_count] = SquareNone;
    info->line_from[info->line_count] = SquareNone;
}

int attack_checker_count(const Board *board) {
    int count = 0;
    attack_scan_king(
        board, [&count](Square, int) { count++; }, [](Square, int) {});
    return count;
}
