#pragma once
// The record of one search thread: everything a search writes while it runs on one thread.
// The search functions are handed it; what they write beyond it is the shared transposition
// table and, for the main thread alone, the SearchContext the record points to (the stop
// control and progress). The main thread's record also carries the results the driver
// reports; a helper's record is the same kind, searched the same way, never reported.
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <type_traits>

#include "core/board.h"
#include "core/move.h"
#include "eval/evaluate.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/settings.h"

struct BestResult {
    Move move;  // MoveNone until the root search reports one
    int value;
    int bound;  // BOUND_UPPER 1, BOUND_LOWER 2, exact 3
    int depth;  // the iteration that produced it
    PvLine pv;  // starts with move
};

constexpr int MULTIPV_MAX = 64;

// The root move list and the bookkeeping between iterations.
struct RootState {
    MoveList moves;  // values: each move's result in the last iteration
    int iteration;   // depth of the iteration in progress
    Move current_move;
    int current_index;  // 0-based position of current_move in moves
    int move_count;
    int previous_value;        // BestResult.value at the end of the previous iteration
    int value_dropped;         // this iteration's latest best is 50 or more below previous_value
    int value_dropped_before;  // value_dropped at the end of the last completed iteration > 1
    int best_changed;          // a later root move beat the best on its null-window try
    int easy_move;             // after iteration 1 the first move led the second by 50 or more
    int stop_wanted;           // the limits ask to end the search as soon as it may end
    // "MultiPV": the lines of the iteration in progress. line_index is the line being searched
    // (0: the first, whose result alone the stop rules and the reports follow); the lines
    // before it are in lines, in the order found.
    int line_index;
    BestResult lines[MULTIPV_MAX];
};

// The deepest node that searches moves; below it the static evaluation answers. Its killers
// and a line with a move from every height up to it, and the terminator, must fit.
constexpr int SEARCH_HEIGHT_CAP = 62;
// The deepest iteration, for the main thread and the helpers alike.
constexpr int LAST_ITERATION = 47;
static_assert(LAST_ITERATION < SEARCH_HEIGHT_CAP);
static_assert(SEARCH_HEIGHT_CAP < KILLER_PLIES);
static_assert(SEARCH_HEIGHT_CAP + 2 <= PV_LINE_CAPACITY);

struct SearchContext;

struct SearchThread {
    int index;                // 0 for the main thread, 1 and up for the helpers (search_is_main)
    SearchContext *context;   // the search this thread takes part in
    Board board;              // working copy of the root position; discarded after a cut-off
    SearchSettings settings;  // copied from the options at the search start
    OrderTables order;        // killers and history; cleared at every search start
    EvalCache eval;           // material and pawn tables; kept from search to search
    RootState root;
    BestResult best;
    int64_t nodes;        // nodes of the current search
    int64_t tb_hits;      // endgame-table probes of the current search that gave a result
    int max_height;       // seldepth
    int poll_countdown;   // nodes left until the next checkpoint
    int poll_interval;    // added back at each checkpoint
    jmp_buf abort_point;  // where a cut-off search resumes, in the driver
    // The main thread's: where it resumes when a helper has completed the iteration it is
    // searching (see HelperFinish).
    jmp_buf iteration_point;
};

// The main thread's role: it alone polls the input, reports, keeps the stop rules and sets the
// pace of the iterations. A helper searches beside it and reports nothing.
static inline int search_is_main(const SearchThread *t) { return t->index == 0; }

// The cut-off abandons search frames without running destructors: everything they hold
// must be trivially destructible.
static_assert(std::is_trivially_destructible_v<Board>);
static_assert(std::is_trivially_destructible_v<MoveList>);
static_assert(std::is_trivially_destructible_v<PvLine>);
static_assert(std::is_trivially_destructible_v<SearchThread>);

// The counters that the main thread sums while the other threads search: written by their
// own thread alone, read by any, each access a relaxed atomic one (plain moves on x86-64).
static inline void search_counter_bump(int64_t *counter) {
    std::atomic_ref<int64_t> c(*counter);
    c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
static inline int64_t search_counter_read(const int64_t *counter) {
    return std::atomic_ref<int64_t>(*const_cast<int64_t *>(counter)).load(std::memory_order_relaxed);
}

// Counts a node of any kind and keeps the deepest height reached (seldepth).
static inline void search_count_node(SearchThread *t, int height) {
    search_counter_bump(&t->nodes);
    t->poll_countdown--;
    if (height > t->max_height) t->max_height = height;
}
