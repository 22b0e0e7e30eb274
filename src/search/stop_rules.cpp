#include "search/stop_rules.h"

#include <csetjmp>

#include "search/parallel/helper.h"
#include "search/parallel/pool.h"
#include "search/reports.h"

constexpr int VALUE_DROP = 50;
constexpr int EASY_MARGIN = 50;
// Past the hard time, iteration 1 may end at a checkpoint once it has run this long and one
// root move has a value: an iteration that takes far longer than usual must not lose on time.
constexpr double FIRST_ITERATION_CUT = 0.05;
// Between iterations, the share of the soft time after which the search ends when the best
// move stayed the same (STABLE_SHARE) or was an easy one (EASY_SHARE).
constexpr double STABLE_SHARE = 0.6;
constexpr double EASY_SHARE = 0.2;

// A search stopped in iteration 1 answers with the best root move found so far or, before
// any has a value, with the first move of the root list (a line of that move alone, with no
// score to report). Returns 0 when the root has no move to give.
static int stop_answer_first(SearchThread *t) {
    if (t->best.move != MoveNone) return 1;
    const MoveList *moves = &t->root.moves;
    if (moves->count == 0) return 0;
    BestResult *b = &t->best;
    b->move = moves->moves[0];
    b->value = 0;
    b->bound = 0;
    b->depth = 1;
    b->pv.moves[0] = b->move;
    b->pv.moves[1] = MoveNone;
    return 1;
}

void stop_checkpoint(SearchThread *t) {
    if (!search_is_main(t)) {
        helper_checkpoint(t);
        return;
    }
    SearchContext *c = t->context;
    RootState *r = &t->root;
    report_progress(c);
    const SearchOutlets *outlets = &c->request.outlets;
    if (outlets->poll_input != nullptr) outlets->poll_input(outlets->owner);
    // A helper has completed the iteration in progress: the main thread takes its result.
    if (c->state.helpers > 0 && c->state.line_count == 1 && c->state.may_stop &&
        finish_is_ready(&c->finish, r->iteration))
        std::longjmp(t->iteration_point, 1);
    const SearchLimits *l = &c->request.limits;
    const double elapsed = c->progress.elapsed;
    if (l->depth_capped && r->iteration > l->depth_cap) r->stop_wanted = 1;
    if (l->timed && elapsed >= l->hard_time) r->stop_wanted = 1;
    if (l->timed && elapsed >= l->soft_time && !r->value_dropped && !r->value_dropped_before && r->current_index == 0)
        r->stop_wanted = 1;
    if (l->node_capped && c->progress.nodes >= l->node_cap) r->stop_wanted = 1;
    // The limits let iteration 1 complete, unless it has run past the hard time and a little
    // more and some root move has a value.
    const int first_cut = !c->state.may_stop && l->timed && !l->open_ended && elapsed >= l->hard_time &&
                          elapsed >= FIRST_ITERATION_CUT && t->best.move != MoveNone;
    // "stop", "quit" and the end of input end iteration 1 too, at once.
    const int first_stopped = !c->state.may_stop && c->state.stop_requested && stop_answer_first(t);
    // Every search frame is abandoned in place: they hold only trivially destructible
    // records, the working Board is rebuilt before its next use, and the answer is already
    // in the thread's best result.
    if (stop_should_end(c, r) || first_cut || first_stopped) std::longjmp(t->abort_point, 1);
}

void stop_note_best(SearchThread *t) {
    const BestResult *b = &t->best;
    RootState *r = &t->root;
    // With several lines wanted, the rules follow the first line alone.
    if (t->root.line_index > 0) return;
    if (b->depth <= 1) return;
    if (b->value <= r->previous_value - VALUE_DROP) {
        r->stop_wanted = 0;
        r->value_dropped = 1;
        r->easy_move = 0;
    } else {
        r->value_dropped = 0;
    }
}

int stop_after_iteration(SearchThread *t, int depth) {
    SearchContext *c = t->context;
    const SearchLimits *limits = &c->request.limits;
    RootState *r = &t->root;
    const double elapsed = c->progress.elapsed;
    c->state.may_stop = 1;
    if (depth == 1 && r->moves.count > 1 && r->moves.values[0] >= r->moves.values[1] + EASY_MARGIN) r->easy_move = 1;
    if (depth > 1) {
        r->value_dropped_before = r->value_dropped;
        r->value_dropped = 0;
    }
    r->previous_value = t->best.value;
    if (limits->depth_capped && depth >= limits->depth_cap) r->stop_wanted = 1;
    if (limits->node_capped && c->progress.nodes >= limits->node_cap) r->stop_wanted = 1;
    if (limits->timed && elapsed >= limits->soft_time && !r->value_dropped_before) r->stop_wanted = 1;
    if (limits->timed && elapsed >= STABLE_SHARE * limits->soft_time && !r->value_dropped_before && !r->best_changed)
        r->stop_wanted = 1;
    if (limits->timed && elapsed >= EASY_SHARE * limits->soft_time && r->easy_move) r->stop_wanted = 1;
    return stop_should_end(c, r);
}
