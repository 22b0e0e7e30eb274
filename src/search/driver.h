#pragma once
// The search driver: iterative deepening over the root search, the progress reports, the
// stop rules and the cut-off of a running search by a non-local jump back to search_run.
// Owns the request, the control of the running search and the main thread's record; the
// helper threads' records belong to the pool (search/thread_pool), which the driver starts
// and stops around the main thread's iterations.
#include <cstdint>
#include <type_traits>

#include "core/board.h"
#include "core/move.h"
#include "platform/clock.h"
#include "search/search_thread.h"
#include "search/time_control.h"

// How the search reaches whoever started it. Either outlet may be null: no "info" lines are
// sent, or no input is read at the checkpoints (the developer tool and the tests).
struct SearchOutlets {
    void (*send_line)(const char *line);  // one whole line, without its line feed
    void (*poll_input)();                 // called at the main thread's checkpoints
};

// What a "go" searches.
struct SearchRequest {
    Board board;          // the engine's current position; set by "position", never searched on
    MoveList root_moves;  // legal moves of board, generated at each search start
    int table_root;       // the root moves to search were ranked by the endgame tables
    int table_value;      // then: their table result in the search's scale
    SearchLimits limits;
    SearchOutlets outlets;  // kept by search_reset; set by whoever starts a search
};

constexpr int MULTIPV_MAX = 64;

// Control of the running search; written by the main thread alone.
struct SearchState {
    int may_stop;             // set after the first iteration: nothing ends the search before
    int stop_requested;       // set by "stop"
    double last_report_time;  // seconds: elapsed at the last once-a-second line
    int helpers;              // helper threads searching beside the main thread (Threads - 1)
    // "MultiPV": the main thread finds line_count best lines per iteration, each further one
    // with the moves of the lines before it left out. line_index is the line being searched
    // (the main thread's best result holds it meanwhile); lines[0] is the answer.
    int line_count;  // 1..MULTIPV_MAX, at most the number of root moves
    int line_index;
    BestResult lines[MULTIPV_MAX];
};

// What the search has done so far, as reported.
struct SearchProgress {
    Timer timer;    // started at the search start, never stopped
    int64_t nodes;  // at the last refresh
    int64_t table_hits;
    double elapsed;   // seconds, at the last refresh
    double nps;       // 0 while elapsed is below 1 second
    double cpu_load;  // 0..1
};

static_assert(std::is_trivially_destructible_v<SearchRequest>);
static_assert(std::is_trivially_destructible_v<SearchProgress>);

extern SearchRequest search_request;
extern SearchState search_state;
extern SearchProgress search_progress;

// The main thread's record: its best result is the search's answer.
SearchThread *search_main_thread();

// Empties the material and pawn tables of every thread record.
void search_clear_eval_caches();

// Clears the search records for a new search: limits, stop control, progress, the main
// thread's result and counters.
void search_reset();
// The search state that "ucinewgame" leaves: an empty transposition table, no killers or
// history in any thread record, and search_reset's records. The material and pawn tables
// are kept: their entries depend on the position alone.
void search_new_game();
void search_run();
void search_checkpoint(SearchThread *t);
void search_report_best(SearchThread *t);
void search_report_current_move(const SearchThread *t);
void search_refresh_progress();
void search_report_progress();
// Reads the settings from the options into t and orders the root list of t's board.
void search_load_settings(SearchThread *t, MoveList *moves, const Board *board);
