#include "tablebase/root_ranking.h"

int tablebase_has_repeated(const Board *board) {
    // key_history[history_len - k] is the key k plies ago; the window reaches back to the
    // position after the last zeroing move. A position set from a FEN text with a non-zero
    // clock has zero keys for the plies before it: those are no positions.
    const uint64_t *history = board->key_history;
    const int newest = board->history_len;
    const int oldest = board->history_len - board->quiet_plies;
    for (int i = newest; i > oldest; i--) {
        const uint64_t key = i == newest ? board->key : history[i];
        if (key == 0) continue;
        for (int j = i - 1; j >= oldest; j--)
            if (history[j] == key) return 1;
    }
    return 0;
}

// The win/draw/loss of the position from the best rank among its moves. The prober ranks a
// win 1000 when its zeroing move comes in time, and 1000 minus the plies to it (the fifty-move
// count included) otherwise; a loss -1000 when it cannot last to the fifty-move limit, and
// -1000 plus the plies to the zeroing move otherwise, so that the longest defence ranks
// highest; the win/draw/loss ranking gives a cursed win 899 and a blessed loss -899. Under the
// fifty-move rule a rank of at least 900 is a win the rule cannot spoil (the zeroing move
// within 100 plies), one between 0 and 900 a cursed win, and the losses mirror them: a loss
// until -900, a blessed loss above it. Without the rule every positive rank is a win and every
// negative one a loss.
static int rank_result(int rank, int use_rule50) {
    const int bound = use_rule50 ? TABLEBASE_RANK_RULE50_BOUND : 1;
    if (rank >= bound) return TABLEBASE_WIN;
    if (rank > 0) return TABLEBASE_CURSED_WIN;
    if (rank == 0) return TABLEBASE_DRAW;
    if (rank > -bound) return TABLEBASE_BLESSED_LOSS;
    return TABLEBASE_LOSS;
}

static int same_move(Move move, const TablebaseRootMove *ranked) {
    // The prober names promotions queen 1, rook 2, bishop 3, knight 4; the move's promotion
    // field counts knight 0, bishop 1, rook 2, queen 3.
    const int promotion = move_is_promotion(move) ? 4 - move_promotion_field(move) : 0;
    return sq_index(move_origin(move)) == ranked->from && sq_index(move_target(move)) == ranked->to &&
           promotion == ranked->promotion;
}

int tablebase_filter_root(const Board *board, MoveList *moves, int limit, int use_rule50, int *value) {
    if (board->castle_rights != 0 || tablebase_piece_count(board) > limit || moves->count == 0) return 0;
    TablebasePosition pos;
    tablebase_position(board, &pos);
    TablebaseRootRanking ranking;  // the caller's own: engines of one process rank at once
    if (!tblib_rank_root(&pos, tablebase_has_repeated(board), use_rule50, &ranking)) return 0;
    int ranks[MOVE_LIST_CAPACITY];
    int best = -1000000;
    for (int i = 0; i < moves->count; i++) {
        int found = 0;
        for (int j = 0; j < ranking.count && !found; j++) {
            if (same_move(moves->moves[i], &ranking.moves[j])) {
                ranks[i] = ranking.moves[j].rank;
                found = 1;
            }
        }
        if (!found) return 0;
        if (ranks[i] > best) best = ranks[i];
    }
    int kept = 0;
    for (int i = 0; i < moves->count; i++) {
        if (ranks[i] != best) continue;
        moves->moves[kept] = moves->moves[i];
        moves->values[kept] = moves->values[i];
        kept++;
    }
    moves->count = kept;
    *value = tablebase_value(rank_result(best, use_rule50), use_rule50, 0);
    return 1;
}
