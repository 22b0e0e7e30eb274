#include "search/quiesce.h"

#include "core/attack.h"
#include "eval/evaluate.h"
#include "movegen/checks.h"
#include "movegen/evasions.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen/make_move.h"
#include "search/ordering.h"
#include "search/stop_rules.h"
#include "search/value.h"

// Searches one move; returns 1 when it produced a cut-off (v >= beta).
static inline int qs_try(SearchThread *t, Move move, int *alpha, int beta, int height, PvLine *pv, int checks_left,
                         int *best) {
    Board *board = &t->board;
    UndoRecord undo;
    PvLine child;
    move_play(board, move, &undo);
    const int v = -quiesce(t, -beta, -*alpha, height + 1, &child, checks_left - 1);
    move_unplay(board, move, &undo);
    if (v > *best) {
        *best = v;
        pv_join(pv, move, &child);
        if (v > *alpha) {
            *alpha = v;
            if (v >= beta) return 1;
        }
    }
    return 0;
}

int quiesce(SearchThread *t, int alpha, int beta, int height, PvLine *pv, int checks_left) {
    Board *board = &t->board;
    search_count_node(t, height);
    // The quiescence search has checkpoints too: its trees can grow large (iteration 1 of a
    // position full of queens, whose first plies are all extended or quiescent), and the
    // clock and a node cap must reach them.
    if (t->poll_countdown <= 0) {
        t->poll_countdown += t->poll_interval;
        stop_checkpoint(t);
    }
    pv_reset(pv);

    if (board_is_draw(board)) return 0;

    CheckInfo info;
    attack_gather(board, &info);
    MoveList list;
    const int in_check = info.checker_count != 0;
    if (in_check) {
        movegen_evasions(board, &list, &info);
        if (list.count == 0) return height - SCORE_MATE;
    }

    // Mate-distance bounds: nothing here can beat a mate found nearer the root.
    int value;
    if (value_mate_distance_cut(value_mated_below(height), height, &alpha, &beta, &value)) return value;

    if (height > SEARCH_HEIGHT_CAP) return evaluate(t->context->eval_params, board, &t->eval);

    int best = SCORE_NONE;
    if (in_check) {
        order_score_list(&t->order, board, &list, height, MoveNone);
        MovePicker picker;
        movepicker_start(&picker);
        for (Move move; (move = movelist_pick(&list, &picker)) != MoveNone;) {
            if (qs_try(t, move, &alpha, beta, height, pv, checks_left, &best)) return best;
        }
        return best;
    }

    best = evaluate(t->context->eval_params, board, &t->eval);
    if (best > alpha) {
        alpha = best;
        if (best >= beta) return best;
    }

    movegen_tactical(board, &list);
    order_score_tactical(board, &list);
    MovePicker picker;
    movepicker_start(&picker);
    for (Move move; (move = movelist_pick(&list, &picker)) != MoveNone;) {
        if (!move_is_legal_pinned(board, move, &info)) continue;
        if (move_is_promotion(move) && move_promotion_field(move) != PromotionFieldQueen) continue;  // queens only
        // The cheap test first: most captures of a bigger piece need no exchange evaluation.
        if (!order_capture_wins(board, move) && exchange_eval(board, move) < 0) continue;
        if (qs_try(t, move, &alpha, beta, height, pv, checks_left, &best)) return best;
    }

    if (checks_left > 0) {
        movegen_checks(board, &list);
        order_score_list(&t->order, board, &list, height, MoveNone);
        movepicker_start(&picker);
        for (Move move; (move = movelist_pick(&list, &picker)) != MoveNone;) {
            if (!move_is_legal_pinned(board, move, &info)) continue;
            if (exchange_eval(board, move) < 0) continue;
            if (qs_try(t, move, &alpha, beta, height, pv, checks_left, &best)) return best;
        }
    }
    return best;
}
