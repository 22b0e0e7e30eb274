#include "search/node_search.h"

#include <cassert>

#include "core/attack.h"
#include "eval/evaluate.h"
#include "movegen/checks.h"
#include "movegen/evasions.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen/make_move.h"
#include "search/ordering.h"
#include "search/parallel/busy.h"
#include "search/quiesce.h"
#include "search/stop_rules.h"
#include "search/tt.h"
#include "search/value.h"
#include "tablebase/probes.h"

int node_side_has_pieces(const Board *board) {
    const int *census = board->census;
    const int c = board->side;
    return census[KnightIndex + c] + census[BishopIndex + c] + census[RookIndex + c] + census[QueenIndex + c] > 0;
}

int node_null_needs_verification(const Board *board) {
    for (int c = Black; c <= White; c++) {
        const int *census = board->census;
        if (census[QueenIndex + c] == 0 && census[RookIndex + c] == 0 &&
            census[KnightIndex + c] + census[BishopIndex + c] <= 1)
            return 1;
    }
    return 0;
}

int node_child_depth(SearchThread *t, int depth, Move move, int in_check, int single_reply) {
    Board *board = &t->board;
    const SearchSettings *s = &t->settings;
    int d = depth - 1;
    if (s->extend_checks && move_gives_check(board, move)) d = depth;
    if (s->extend_evasions && in_check) d++;
    if (s->extend_single_reply && single_reply) d++;
    if (s->extend_pawn_push) {
        const int mover = move_mover(board, move);
        if (piece_is_pawn(mover)) {
            const int seventh = board->side == White ? 6 : 1;
            if (sq_rank(move_target(move)) == seventh && exchange_eval(board, move) >= 0) d++;
        }
    }
    if (d < 0) d = 0;
    if (d > depth) d = depth;
    return d;
}

// A table-only look at a child for the enhanced cut-off; counts no node.
// The null-move verification: a plain search of every move, no table, no null move.
static int node_search_verify(SearchThread *t, int alpha, int beta, int depth, int height, PvLine *pv, int kind,
                              Move hash_move, Move *best_move);

static int node_probe_child(SearchThread *t, int alpha, int depth, int height, PvLine *pv, int kind) {
    Board *board = &t->board;
    pv_reset(pv);
    if (board_is_draw(board)) return 0;
    if (board_is_checkmate(board)) return height - SCORE_MATE;
    Move move;
    int stored_depth, bound, value;
    if (depth > 0 && kind != KIND_PRINCIPAL &&
        tt_probe(t->context->tt, board->key, &move, &stored_depth, &bound, &value)) {
        if (stored_depth < depth && value < -SCORE_MATE_BOUND && (bound & BOUND_UPPER)) {
            stored_depth = depth;
            bound = BOUND_UPPER;
        }
        if (stored_depth >= depth) {
            const int v = value_from_tt(value, height);
            if (t->settings.cut_pv_on_hash && bound == BOUND_EXACT) return v;
            if ((bound & BOUND_UPPER) && v <= alpha) return v;
        }
    }
    return height > SEARCH_HEIGHT_CAP ? evaluate(t->context->eval_params, board, &t->eval) : PROBE_NO_BOUND;
}

// ---- The node search, step by step ----

// Probes the table for this node and applies its cut-off. Returns 1 with *value set when
// the stored bound settles the node; *hash_move is the stored move (or MoveNone) either way.
// Mate bounds count whatever their depth.
static inline int node_tb_cutoff(SearchThread *t, int alpha, int beta, int depth, int height, int kind, Move *hash_move,
                                 int *value) {
    Board *board = &t->board;
    int stored_depth, bound, stored;
    *hash_move = MoveNone;
    if (!tt_probe(t->context->tt, board->key, hash_move, &stored_depth, &bound, &stored) || kind == KIND_PRINCIPAL)
        return 0;
    if (stored_depth < depth) {
        if (stored < -SCORE_MATE_BOUND && (bound & BOUND_UPPER)) {
            stored_depth = depth;
            bound = BOUND_UPPER;
        } else if (stored > SCORE_MATE_BOUND && (bound & BOUND_LOWER)) {
            stored_depth = depth;
            bound = BOUND_LOWER;
        }
    }
    if (stored_depth < depth) return 0;
    const int v = value_from_tt(stored, height);
    if ((t->settings.cut_pv_on_hash && bound == BOUND_EXACT) || ((bound & BOUND_LOWER) && v >= beta) ||
        ((bound & BOUND_UPPER) && v <= alpha)) {
        *value = v;
        return 1;
    }
    return 0;
}

// Depth credited to a table result stored in the transposition table: the tables know the
// result, so a later search of the node to a few more plies need not search it again.
constexpr int TABLEBASE_DEPTH_BONUS = 6;
// A table result at any height the search reaches is decisive and below every mate score.
static_assert(SCORE_TABLEBASE_WIN - 256 >= 10000 && SCORE_TABLEBASE_WIN + 256 < SCORE_MATE_BOUND,
              "a table result at any height is decisive and below every mate score");

// The endgame tables at a node just reached by a capture or pawn move (the tables' own
// fifty-move count starts there), without castling rights and with few enough pieces. A win
// is a lower bound (a real mate may still score higher), a loss an upper bound, a draw exact.
// Returns 1 with *value when the result settles the node, after storing it in the
// transposition table. Otherwise a principal node keeps the bound it gives: *floor for a win
// (alpha raised to it), *ceiling for a loss.
static inline int node_tablebase(SearchThread *t, int *alpha, int beta, int depth, int height, int kind, int *floor,
                                 int *ceiling, int *value) {
    const Board *board = &t->board;
    const SearchSettings *s = &t->settings;
    if (board->quiet_plies != 0 || tablebase_piece_count(board) > s->tb_pieces || depth < s->tb_depth ||
        board->castle_rights != 0)
        return 0;
    const int wdl = tablebase_probe(board);
    if (wdl == TABLEBASE_NONE) return 0;
    search_counter_bump(&t->tb_hits);
    const int v = tablebase_value(wdl, s->tb_rule50, height);
    const int bound = v > SCORE_TABLEBASE_CURSED    ? BOUND_LOWER
                      : v < -SCORE_TABLEBASE_CURSED ? BOUND_UPPER
                                                    : BOUND_EXACT;
    if (bound == BOUND_EXACT || (bound == BOUND_LOWER && v >= beta) || (bound == BOUND_UPPER && v <= *alpha)) {
        int stored_depth = depth + TABLEBASE_DEPTH_BONUS;
        if (stored_depth > 255) stored_depth = 255;
        tt_save(t->context->tt, t->index, board->key, MoveNone, stored_depth, bound, value_to_tt(v, height));
        *value = v;
        return 1;
    }
    if (kind == KIND_PRINCIPAL) {
        if (bound == BOUND_LOWER) {
            *floor = v;
            if (v > *alpha) *alpha = v;
        } else {
            *ceiling = v;
        }
    }
    return 0;
}

// The enhanced transposition cut-off: a child whose table bound already refutes this node.
// Returns 1 with *value, *best_move and a one-move pv when one does.
static inline int node_child_refutes(SearchThread *t, const MoveList *list, int beta, int depth, int height, int kind,
                                     int in_check, int single_reply, PvLine *pv, int *value, Move *best_move) {
    Board *board = &t->board;
    PvLine child;
    UndoRecord undo;
    // Every child's entry is fetched at once, before the first probe waits for its own.
    for (int i = 0; i < list->count; i++) tt_prefetch(t->context->tt, move_key_estimate(board, list->moves[i]));
    for (int i = 0; i < list->count; i++) {
        const Move move = list->moves[i];
        const int d = node_child_depth(t, depth, move, in_check, single_reply);
        move_play(board, move, &undo);
        const int v = -node_probe_child(t, -beta, d, height + 1, &child, -kind);
        move_unplay(board, move, &undo);
        if (v >= beta) {
            *value = v;
            *best_move = move;
            pv->moves[0] = move;
            pv->moves[1] = MoveNone;
            return 1;
        }
    }
    return 0;
}

// What the null-move try decided.
enum NullOutcome {
    NULL_NO_CUT,       // search the moves
    NULL_CUT,          // the null move failed high: the node is a cut node without a best move
    NULL_CUT_VERIFIED  // the verification search confirmed the fail high with a real move
};

// The null move: the side to move passes, and a reduced null-window search still fails
// high. Where zugzwang is likely the fail high is verified by a plain reduced search of
// the moves.
static inline NullOutcome node_null_move(SearchThread *t, int alpha, int beta, int depth, int height, Move hash_move,
                                         PvLine *pv, int *value, Move *best_move) {
    Board *board = &t->board;
    const SearchSettings *s = &t->settings;
    PvLine child;
    UndoRecord undo;
    const int d = depth - s->null_reduction - 1;
    int v;
    move_play_null(board, &undo);
    if (d > 0)
        v = -node_search(t, -beta, -beta + 1, d, height + 1, &child, KIND_EXPECT_LOW);
    else
        v = -quiesce(t, -beta, -beta + 1, height + 1, &child, s->qs_checks_after_null ? 1 : 0);
    move_unplay_null(board, &undo);
    if (v < beta) return NULL_NO_CUT;
    if (node_null_needs_verification(board) && depth - s->null_reduction > 0) {
        Move verified_move;
        const int w = node_search_verify(t, alpha, beta, depth - s->null_reduction, height, &child, KIND_EXPECT_HIGH,
                                         hash_move, &verified_move);
        if (w < beta) return NULL_NO_CUT;
        *value = w;
        *best_move = verified_move;
        pv_assign(pv, &child);
        return NULL_CUT_VERIFIED;
    }
    *value = v < SCORE_MATE_BOUND ? v : SCORE_MATE_BOUND;
    *best_move = MoveNone;
    return NULL_CUT;
}

// Internal iterative deepening: a reduced search of a principal node without a table move
// finds a first move to try.
static inline Move node_iid_move(SearchThread *t, int alpha, int beta, int depth, int height) {
    PvLine child;
    const int v = node_search(t, alpha, beta, depth - 2, height, &child, KIND_PRINCIPAL);
    if (v <= alpha) node_search(t, -SCORE_MATE, beta, depth - 2, height, &child, KIND_PRINCIPAL);
    return child.moves[0];
}

// The move loop: principal-variation search of every move, best first, until one fails
// high. Pseudo-legal lists are tested for legality move by move. Returns the best value,
// SCORE_NONE when no move was legal.
static inline int node_move_loop(SearchThread *t, MoveList *list, int pseudo_legal, const CheckInfo *info, int alpha,
                                 int beta, int depth, int height, int kind, int in_check, int single_reply,
                                 Move hash_move, PvLine *pv, Move *best_move) {
    Board *board = &t->board;
    PvLine child;
    UndoRecord undo;
    int best = SCORE_NONE;
    order_score_list(&t->order, board, list, height, hash_move);
    // Beside other threads, a move that one of them is searching waits until the others are
    // done (never the first: it may set the bound the others are searched with). Not at a
    // node expected to fail high: its first moves are likely to cut it off, so a thread that
    // passes a busy one would search the next for nothing, while one that follows the other
    // thread into the move shares the work below it, where the moves are put off.
    const int sharing = t->context->state.helpers > 0 && depth >= BUSY_DEPTH;
    const int may_defer = sharing && kind != KIND_EXPECT_HIGH;
    BusyDeferral deferred;
    busy_deferral_reset(&deferred);
    MovePicker picker;
    movepicker_start(&picker);
    for (;;) {
        Move move = movelist_pick(list, &picker);
        const int was_deferred = move == MoveNone;
        if (was_deferred) {
            if (!busy_take_deferred(&deferred, &move)) break;
        } else {
            // From depth 2 on every child probes the table: its entry is fetched while the move
            // is tested and played.
            if (depth > 1) {
                tt_prefetch(t->context->tt, move_key_estimate(board, move));
                // Once the list is sorted the move after this one is known: its entry arrives
                // while this one is searched.
                // Its busy mark too, which another thread may have written since this thread
                // last read it.
                const Move next = movelist_peek(list, &picker);
                if (next != MoveNone) {
                    const uint64_t next_key = move_key_estimate(board, next);
                    tt_prefetch(t->context->tt, next_key);
                    if (sharing) busy_prefetch(&t->context->busy, next_key);
                }
            }
            if (pseudo_legal && !move_is_legal_pinned(board, move, info)) continue;
        }
        uint64_t busy_key = 0;
        if (sharing) {
            busy_key = move_key_estimate(board, move);
            if (!busy_claim_or_defer(&t->context->busy, &deferred, busy_key,
                                     may_defer && !was_deferred && best != SCORE_NONE, move))
                continue;
        }
        const int d = node_child_depth(t, depth, move, in_check, single_reply);
        move_play(board, move, &undo);
        if (d > 0 && depth <= 1) tt_prefetch(t->context->tt, board->key);
        int v;
        if (kind != KIND_PRINCIPAL) {
            v = -node_search(t, -beta, -alpha, d, height + 1, &child, -kind);
        } else if (best == SCORE_NONE) {
            v = -node_search(t, -beta, -alpha, d, height + 1, &child, KIND_PRINCIPAL);
        } else {
            v = -node_search(t, -alpha - 1, -alpha, d, height + 1, &child, KIND_EXPECT_HIGH);
            if (v > alpha) v = -node_search(t, -beta, -alpha, d, height + 1, &child, KIND_PRINCIPAL);
        }
        move_unplay(board, move, &undo);
        if (sharing) busy_release(&t->context->busy, busy_key);
        if (v > best) {
            best = v;
            pv_join(pv, move, &child);
            if (v > alpha) {
                alpha = v;
                *best_move = move;
                if (v >= beta) break;
            }
        }
    }
    return best;
}

static int node_search_verify(SearchThread *t, int alpha, int beta, int depth, int height, PvLine *pv, int kind,
                              Move hash_move, Move *best_move) {
    // Off the principal variation the move loop searches every child with the full window and
    // no extension for check or a single reply: the plain search the verification asks for.
    assert(kind != KIND_PRINCIPAL);
    Board *board = &t->board;
    pv_reset(pv);
    search_count_node(t, height);
    CheckInfo info;
    attack_gather(board, &info);
    *best_move = MoveNone;
    MoveList list;
    movegen_all(board, &list);
    const int best = node_move_loop(t, &list, 1, &info, alpha, beta, depth, height, kind, 0, 0, hash_move, pv,
                                    best_move);
    return best == SCORE_NONE ? 0 : best;
}

// The node's result into the table: a lower bound when it beat the original alpha, an upper
// bound when it stayed below beta, exact when both.
static inline void node_store(SearchThread *t, int best, Move best_move, int old_alpha, int beta, int depth,
                              int height) {
    Board *board = &t->board;
    int bound = 0;
    if (best > old_alpha) bound |= BOUND_LOWER;
    if (best < beta) bound |= BOUND_UPPER;
    tt_save(t->context->tt, t->index, board->key, best_move, depth, bound, value_to_tt(best, height));
}

int node_search(SearchThread *t, int alpha, int beta, int depth, int height, PvLine *pv, int kind) {
    Board *board = &t->board;
    const SearchSettings *s = &t->settings;

    // The horizon: the quiescence search takes over.
    if (depth <= 0) return quiesce(t, alpha, beta, height, pv, s->qs_checks ? 1 : 0);

    // Counting, and the periodic checkpoint at full nodes only.
    pv_reset(pv);
    search_count_node(t, height);
    const int full_node = depth > 3 || kind == KIND_PRINCIPAL;
    if (full_node && t->poll_countdown <= 0) {
        t->poll_countdown += t->poll_interval;
        stop_checkpoint(t);
    }

    // Draws by repetition, the fifty-move rule and material.
    if (board_is_draw(board)) return 0;

    // Mate-distance bounds; a checkmate found here scores as one.
    int lo = value_mated_below(height);
    if (lo > alpha && board_is_checkmate(board)) lo = height - SCORE_MATE;
    int value;
    if (value_mate_distance_cut(lo, height, &alpha, &beta, &value)) return value;

    // The transposition table.
    Move hash_move;
    if (node_tb_cutoff(t, alpha, beta, depth, height, kind, &hash_move, &value)) return value;

    // The endgame tables.
    int tb_floor = -SCORE_MATE, tb_ceiling = SCORE_MATE;
    if (s->tb_pieces != 0 && node_tablebase(t, &alpha, beta, depth, height, kind, &tb_floor, &tb_ceiling, &value))
        return value;

    // Too deep to search.
    if (height > SEARCH_HEIGHT_CAP) return evaluate(t->context->eval_params, board, &t->eval);

    // The move list: legal up front in check and at full nodes, pseudo-legal later otherwise.
    CheckInfo info;
    attack_gather(board, &info);
    const int in_check = info.checker_count != 0;
    int single_reply = 0;
    int have_list = 0;
    MoveList list;
    if (in_check) {
        movegen_evasions(board, &list, &info);
        if (list.count == 0) return height - SCORE_MATE;
        single_reply = list.count == 1;
        have_list = 1;
    } else if (full_node) {
        movegen_all(board, &list);
        movelist_keep_legal(board, &list, &info);
        if (list.count == 0) return 0;
        have_list = 1;
    }

    // The node's result: a cut-off by a child's table bound or by the null move, else the
    // move loop. Only a real best move teaches the killers and the history.
    const int old_alpha = alpha;
    int best = SCORE_NONE;
    Move best_move = MoveNone;
    int reward = 1;
    const int child_refutes = s->enhanced_cutoff && depth > 3 && kind != KIND_PRINCIPAL && have_list &&
                              list.count > 0 &&
                              node_child_refutes(t, &list, beta, depth, height, kind, in_check, single_reply, pv, &best,
                                                 &best_move);
    if (!child_refutes) {
        NullOutcome null = NULL_NO_CUT;
        if (s->null_move && depth > 1 && kind != KIND_PRINCIPAL && !in_check && !value_is_mate_score(beta) &&
            node_side_has_pieces(board) &&
            (!s->null_move_eval_gate || evaluate(t->context->eval_params, board, &t->eval) >= beta))
            null = node_null_move(t, alpha, beta, depth, height, hash_move, pv, &best, &best_move);
        if (null == NULL_CUT) {
            reward = 0;
        } else if (null == NULL_NO_CUT) {
            const int pseudo_legal = !have_list;
            if (pseudo_legal) movegen_all(board, &list);
            if (s->iid && depth > 2 && kind == KIND_PRINCIPAL && hash_move == MoveNone)
                hash_move = node_iid_move(t, alpha, beta, depth, height);
            best = node_move_loop(t, &list, pseudo_legal, &info, alpha, beta, depth, height, kind, in_check,
                                  single_reply, hash_move, pv, &best_move);
            // A pseudo-legal list without a legal move.
            if (best == SCORE_NONE) best = 0;
        }
    }

    // A table bound of a principal node holds whatever the moves gave.
    if (best < tb_floor) best = tb_floor;
    if (best > tb_ceiling) best = tb_ceiling;

    if (reward && best_move != MoveNone) order_reward(&t->order, board, best_move, depth, height);
    node_store(t, best, best_move, old_alpha, beta, depth, height);
    return best;
}
