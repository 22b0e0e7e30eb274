#pragma once
// The search driver: iterative deepening over the root search, the progress reports, the
// stop rules and the cut-off of a running search by a non-local jump back to search_run.
// Owns the search-wide records, each a single global instance.
#include <csetjmp>
#include <cstdint>
#include <type_traits>

#include "core/board.h"
#include "core/move.h"
#include "platform/clock.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/time_control.h"

// What a "go" searches.
struct SearchRequest {
    Board board;          // the engine's current position; set by "position", never searched on
    MoveList root_moves;  // legal moves of board, generated at each search start
    SearchLimits limits;
};

// Control of the running search.
struct SearchState {
    jmp_buf abort_point;      // where a cut-off search resumes, inside search_run
    int may_stop;             // set after the first iteration: nothing ends the search before
    int stop_requested;       // set by "stop"
    int poll_countdown;       // nodes left until the next checkpoint
    int poll_interval;        // added back at each checkpoint
    double last_report_time;  // seconds: elapsed at the last once-a-second line
};

// The root move list and the bookkeeping between iterations.
struct RootState {
    MoveList moves;            // values: each move's result in the last iteration
    int iteration;             // depth of the iteration in progress
    Move current_move;
    int current_index;         // 0-based position of current_move in moves
    int move_count;
    int previous_value;        // BestResult.value at the end of the previous iteration
    int value_dropped;         // this iteration's latest best is 50 or more below previous_value
    int value_dropped_before;  // value_dropped at the end of the last completed iteration > 1
    int best_changed;          // a later root move beat the best on its null-window try
    int easy_move;             // after iteration 1 the first move led the second by 50 or more
    int stop_wanted;           // the limits ask to end the search as soon as it may end
};

// What the search has done so far.
struct SearchProgress {
    Board board;       // working copy of SearchRequest.board; discarded after a cut-off
    Timer timer;       // started at the search start, never stopped
    int max_height;    // seldepth
    int64_t nodes;
    double elapsed;    // seconds, at the last refresh
    double nps;        // 0 while elapsed is below 1 second
    double cpu_load;   // 0..1
};

struct BestResult {
    Move move;   // MoveNone until the root search reports one
    int value;
    int bound;   // BOUND_UPPER 1, BOUND_LOWER 2, exact 3
    int depth;   // the iteration that produced it
    PvLine pv;   // starts with move
};

// Switches of the root, alpha-beta and quiescence searches, read at every search start.
struct SearchSettings {
    int aspiration;
    int aspiration_window;
    int cut_pv_on_hash;
    int enhanced_cutoff;
    int null_move;
    int null_move_eval_gate;
    int null_reduction;
    int iid;
    int extend_checks;
    int extend_evasions;
    int extend_single_reply;
    int extend_pawn_push;
    int qs_checks;
    int qs_checks_after_null;
};

// The cut-off abandons search frames without running destructors: everything they hold
// must be trivially destructible.
static_assert(std::is_trivially_destructible_v<Board>);
static_assert(std::is_trivially_destructible_v<MoveList>);
static_assert(std::is_trivially_destructible_v<PvLine>);
static_assert(std::is_trivially_destructible_v<SearchRequest>);
static_assert(std::is_trivially_destructible_v<SearchProgress>);

// The deepest node that searches moves; below it the static evaluation answers. Its killers
// and a line with a move from every height up to it, and the terminator, must fit.
constexpr int SEARCH_HEIGHT_CAP = 62;
static_assert(SEARCH_HEIGHT_CAP < KILLER_PLIES);
static_assert(SEARCH_HEIGHT_CAP + 2 <= PvLineCapacity);

extern SearchRequest search_request;
extern SearchState search_state;
extern RootState root_state;
extern SearchProgress search_progress;
extern BestResult best_result;
extern SearchSettings search_settings;

// Quiet mode for the developer tool's bench and test suites: no "info" lines are sent.
extern int search_quiet;

// Counts a node of any kind and keeps the deepest height reached (seldepth).
static inline void search_count_node(int height) {
    search_progress.nodes++;
    search_state.poll_countdown--;
    if (height > search_progress.max_height) search_progress.max_height = height;
}

void search_reset();
void search_run();
void search_checkpoint();
void search_report_best();
void search_report_current_move();
void search_refresh_progress();
void search_report_progress();
void search_load_settings(MoveList *moves, const Board *board);
