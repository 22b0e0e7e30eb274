#include "core/attack.h"

static int slider_step_entries[ATTACK_TABLE_SIZE];
const int (&SLIDER_STEP)[ATTACK_TABLE_SIZE] = slider_step_entries;
static int attack_bits_entries[ATTACK_TABLE_SIZE];
const int (&ATTACK_BITS)[ATTACK_TABLE_SIZE] = attack_bits_entries;
static int slider_bits_entries[ATTACK_TABLE_SIZE];
const int (&SLIDER_BITS)[ATTACK_TABLE_SIZE] = slider_bits_entries;

static void attack_mark_slider(int step, int bit) {
    for (int k = 1; k <= 7; k++) {
        const int i = k * step + ATTACK_TABLE_OFFSET;
        slider_step_entries[i] = step;
        attack_bits_entries[i] |= bit;
        slider_bits_entries[i] |= bit;
    }
}

void attack_tables_init() {
    for (int i = 0; i < ATTACK_TABLE_SIZE; i++)
        slider_step_entries[i] = attack_bits_entries[i] = slider_bits_entries[i] = 0;
    // Pawns attack towards the enemy: a black pawn on a hits a - 17 and a - 15 (delta
    // t - a = -17, -15); a white pawn hits a + 15 and a + 17.
    attack_bits_entries[-17 + ATTACK_TABLE_OFFSET] |= BlackPawnBit;
    attack_bits_entries[-15 + ATTACK_TABLE_OFFSET] |= BlackPawnBit;
    attack_bits_entries[15 + ATTACK_TABLE_OFFSET] |= WhitePawnBit;
    attack_bits_entries[17 + ATTACK_TABLE_OFFSET] |= WhitePawnBit;
    for (int i = 0; KNIGHT_STEPS[i] != 0; i++) attack_bits_entries[KNIGHT_STEPS[i] + ATTACK_TABLE_OFFSET] |= KnightBit;
    for (int i = 0; BISHOP_STEPS[i] != 0; i++) attack_mark_slider(BISHOP_STEPS[i], DiagonalBit);
    for (int i = 0; ROOK_STEPS[i] != 0; i++) attack_mark_slider(ROOK_STEPS[i], StraightBit);
    for (int i = 0; KING_STEPS[i] != 0; i++) attack_bits_entries[KING_STEPS[i] + ATTACK_TABLE_OFFSET] |= KingBit;
}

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
