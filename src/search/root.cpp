/*
 * Runs an iteration over the root moves and leaves its outcome in two places: the best result in
 * t->best and the move list re-sorted for the next iteration. root_search picks a window and
 * root_move_loop searches the moves in it, after the first iteration with a null window for the
 * later moves. When several lines are wanted, root_search_lines repeats the loop on the moves not
 * yet chosen. The value in t->best must survive between iterations, since the next aspiration
 * window is built around it.
 */
#include "search/root.h"

#include "movegen/make_move.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/parallel/busy.h"
#include "search/parallel/pool.h"
#include "search/reports.h"
#include "search/search_context.h"
#include "search/stop_rules.h"
#include "search/tt.h"
#include "search/value.h"
#include "tablebase/root_ranking.h"

void root_keep_search_moves(MoveList *moves, const MoveList *wanted) {
    MoveList kept;
    kept.count = 0;
    for (int i = 0; i < moves->count; i++)
        for (int j = 0; j < wanted->count; j++)
            if (moves->moves[i] == wanted->moves[j]) {
                kept.moves[kept.count] = moves->moves[i];
                kept.values[kept.count++] = moves->values[i];
                // Stopping at the first match keeps a move listed twice in wanted from being kept
                // twice.
                break;
            }
    if (kept.count > 0) movelist_copy(moves, &kept);
}

// The helpers copy the main thread's list, kept.
void root_keep_tb_best(SearchThread *t) {
    SearchRequest *request = &t->context->request;
    // Taken before the filter shortens the list: a ranked root of 30 moves of which 4 stay adds 30
    // table hits, not 4.
    const int ranked = t->root.moves.count;
    request->tb_root = t->settings.tb_pieces > 0 &&
                       tablebase_filter_root(&request->board, &t->root.moves, t->settings.tb_pieces,
                                             t->settings.tb_rule50, &request->tb_value);
    if (request->tb_root) t->tb_hits += ranked;
}

void root_order_moves(SearchThread *t, MoveList *moves) {
    const Board *board = &t->board;
    movelist_value_by_code(moves);
    movelist_sort(moves);
    Move tt_move = MoveNone;
    int depth, bound, value;
    if (!tt_probe(t->context->tt, board->key, &tt_move, &depth, &bound, &value)) tt_move = MoveNone;
    order_score_list(&t->order, board, moves, 0, tt_move);
    movelist_sort(moves);
}

int root_search(SearchThread *t, MoveList *moves, int depth, int first) {
    if (t->settings.aspiration && !first) {
        const int v = t->best.value;
        int alpha, beta;
        // Around a mate score the window reaches to the end of the scale on that side, so a mate
        // of the same or a shorter length lands inside. Other values get a window on both sides:
        // 40 with a width of 25 gives (15, 65).
        if (v < -SCORE_MATE_BOUND) {
            alpha = -SCORE_MATE;
            beta = v + 1;
        } else if (v > SCORE_MATE_BOUND) {
            alpha = v - 1;
            beta = SCORE_MATE;
        } else {
            alpha = v - t->settings.aspiration_window;
            beta = v + t->settings.aspiration_window;
            if (alpha < -SCORE_MATE_BOUND) alpha = -SCORE_MATE_BOUND;
            if (beta > SCORE_MATE_BOUND) beta = SCORE_MATE_BOUND;
        }
        const int r = root_move_loop(t, moves, alpha, beta, depth, first);
        // A result at the very end of the scale is not searched again, as no window reaches
        // further. With (15, 65), a return of 70 fails high and the full window follows.
        const int fail_low = r <= alpha && r > -SCORE_MATE;
        const int fail_high = r >= beta && r < SCORE_MATE;
        if (!fail_low && !fail_high) return r;
    }
    return root_move_loop(t, moves, -SCORE_MATE, SCORE_MATE, depth, first);
}

int root_move_loop(SearchThread *t, MoveList *moves, int alpha, int beta, int depth, int first) {
    Board *board = &t->board;
    if (search_is_main(t)) pool_note_iteration(t->context->pool, depth);
    search_count_node(t, 0);
    for (int i = 0; i < moves->count; i++) moves->values[i] = (int16_t)SCORE_NONE;
    int best = SCORE_NONE;
    const int old_alpha = alpha;
    const int in_check = board_in_check(board);
    const int single_reply = moves->count == 1;
    PvLine child;
    UndoRecord undo;
    // Beside other threads, a root move that one of them is searching waits, as in the tree.
    const int sharing = t->context->state.helpers > 0 && depth >= BUSY_DEPTH;
    BusyDeferral deferred;  // by the moves' places in the list
    busy_deferral_reset(&deferred);
    // The first pass takes the moves in order; once next passes the end, the places come from the
    // deferred moves until none is left.
    for (int next = 0;; next++) {
        uint16_t i = (uint16_t)next;
        if (next >= moves->count && !busy_take_deferred(&deferred, &i)) break;
        const Move move = moves->moves[i];
        uint64_t busy_key = 0;
        if (sharing) {
            busy_key = move_key_estimate(board, move);
            // Deferring is allowed only in the first pass and once some move has a result, so the
            // first move is searched at once and a deferred one is not put off again.
            if (!busy_claim_or_defer(&t->context->busy, &deferred, busy_key, next < moves->count && best != SCORE_NONE,
                                     i))
                continue;
        }
        t->root.iteration = depth;
        t->root.current_move = move;
        t->root.current_index = i;
        t->root.move_count = moves->count;
        report_current_move(t);
        const int d = node_child_depth(t, depth, move, in_check, single_reply);
        move_play(board, move, &undo);
        int v;
        if (first || best == SCORE_NONE) {
            v = -node_search(t, -beta, -alpha, d, 1, &child, KIND_PRINCIPAL);
        } else {
            v = -node_search(t, -alpha - 1, -alpha, d, 1, &child, KIND_EXPECT_HIGH);
            if (v > alpha) {
                // Set before the full-window search, these already hold while it runs, and they
                // stay even if its value falls back to alpha.
                t->root.best_changed = 1;
                t->root.easy_move = 0;
                t->root.stop_wanted = 0;
                report_current_move(t);
                v = -node_search(t, -beta, -alpha, d, 1, &child, KIND_PRINCIPAL);
            }
        }
        move_unplay(board, move, &undo);
        if (sharing) busy_release(&t->context->busy, busy_key);
        // Compares with alpha as it stood before this move. With the window (15, 65) after the
        // first iteration, a first move at 40 stores 40 and raises alpha; a second at 33 stores
        // 15, the old alpha; a third at 70 stores 65 and ends the loop, while t->best keeps 70.
        moves->values[i] = (int16_t)(v <= alpha ? old_alpha : (v < beta ? v : beta));
        if (v > best) {
            // The first move searched is recorded even when it fails low, so t->best holds a move
            // of this iteration. A later one above best but not above alpha has only an upper
            // bound and does not replace it.
            if (best == SCORE_NONE || v > alpha) {
                t->best.move = move;
                t->best.value = v;
                t->best.bound = v <= alpha ? BOUND_UPPER : v >= beta ? BOUND_LOWER : BOUND_EXACT;
                t->best.depth = depth;
                pv_join(&t->best.pv, move, &child);
                report_new_best(t);
                stop_note_best(t);
            }
            best = v;
            if (v > alpha) {
                // In the first iteration alpha stays put, so the moves get values of their own to
                // sort by.
                if (!first) alpha = v;
                if (best >= beta) break;
            }
        }
    }
    movelist_sort(moves);
    return best;
}

// Best first, by value: an exact figure for every line, ties kept in the order found.
void root_rank_lines(BestResult *lines, int count) {
    for (int i = 1; i < count; i++)
        for (int j = i; j > 0 && lines[j].value > lines[j - 1].value; j--) {
            const BestResult swap = lines[j];
            lines[j] = lines[j - 1];
            lines[j - 1] = swap;
        }
}

int root_search_lines(SearchThread *t, int depth, int line_count) {
    RootState *r = &t->root;
    BestResult *lines = r->lines;
    // The bookkeeping of the stop rules belongs to the first line.
    const int best_changed = r->best_changed, easy_move = r->easy_move;
    MoveList rest;
    movelist_copy(&rest, &r->moves);
    lines[0] = t->best;
    // t->best must still be root_search's result here: its move leaves the list, so no later line
    // can start with it.
    movelist_remove(&rest, t->best.move);
    int found = 1;
    for (; found < line_count && rest.count > 0; found++) {
        // While nonzero, this keeps report_new_best from sending the later lines' bests.
        r->line_index = found;
        board_copy(&t->board, &t->context->request.board);
        root_move_loop(t, &rest, -SCORE_MATE, SCORE_MATE, depth, depth <= 1);
        lines[found] = t->best;
        movelist_remove(&rest, t->best.move);
    }
    r->line_index = 0;
    // A later line can come out above an earlier one (a move that failed low on its
    // null-window try in the first line's search may score higher in a full-window search of
    // its own).
    root_rank_lines(lines, found);
    t->best = lines[0];
    r->best_changed = best_changed;
    r->easy_move = easy_move;
    // The lines' moves first, in rank order; the other moves after them as they stood.
    MoveList ordered;
    ordered.count = 0;
    for (int i = 0; i < found; i++) {
        ordered.moves[ordered.count] = lines[i].move;
        ordered.values[ordered.count++] = (int16_t)lines[i].value;
    }
    // With 5 moves and 3 lines, rest holds the 2 moves not chosen, so the new root list has all 5
    // again, each once.
    for (int i = 0; i < rest.count; i++) {
        ordered.moves[ordered.count] = rest.moves[i];
        ordered.values[ordered.count++] = rest.values[i];
    }
    movelist_copy(&r->moves, &ordered);
    return found;
}
