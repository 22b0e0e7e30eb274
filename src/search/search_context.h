#pragma once
// The state of one search as a whole, beside the per-thread records: what a "go" asks for,
// the control of the running search, what has been done so far, and the main thread's
// record. Its owner (the engine, the developer tool, a test) hands it by pointer to every
// function of the driver; each SearchThread points back at its context.
#include <cstdint>
#include <type_traits>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "platform/clock.h"
#include "search/parallel/busy.h"
#include "search/parallel/finish.h"
#include "search/parallel/pool.h"
#include "search/search_thread.h"
#include "search/strength.h"
#include "search/time_control.h"
#include "search/tt.h"

// How the search reaches whoever started it: owner is handed back to both. Either outlet may
// be null: no "info" lines are sent, or no input is read at the checkpoints (the developer
// tool and the tests).
struct SearchOutlets {
    void (*send_line)(void *owner, const char *line);  // one whole line, without its line feed
    void (*poll_input)(void *owner);                   // called at the main thread's checkpoints
    void *owner;
};

// What a "go" searches.
struct SearchRequest {
    Board board;          // the position to search, copied in before search_run
    MoveList root_moves;  // legal moves of board, generated at each search start
    int tb_root;          // the root moves to search were ranked by the endgame tables
    int tb_value;         // then: their table result in the search's scale
    SearchLimits limits;
    SearchOutlets outlets;  // kept by search_reset; set by whoever starts a search
};

// Control of the running search; written by the main thread alone.
struct SearchState {
    int may_stop;             // set after the first iteration: no limit ends the search before
    int stop_requested;       // set by "stop"
    double last_report_time;  // seconds: elapsed at the last once-a-second line
    int helpers;              // helper threads searching beside the main thread (Threads - 1)
    int show_wdl;             // "UCI_ShowWDL": each score line also gives its win/draw/loss chances
    int wdl_material;         // the root's material, which the chances are read with
    // "MultiPV": the main thread finds line_count best lines per iteration, each further one
    // with the moves of the lines before it left out.
    int line_count;  // 1..MULTIPV_MAX, at most the number of root moves
    // A search below full strength finds more lines than "MultiPV" asks for: only the first
    // lines_shown (1..line_count) are sent, and with lines_shown 1 as a single line.
    int lines_shown;
    // The ranked lines of the last iteration that completed all of its lines.
    int complete_count;
    BestResult complete_lines[MULTIPV_MAX];
    // The lines last sent as one set, best first; shown[0] is the answer. After a completed
    // iteration they are its lines; after a cut-off, the lines the cut iteration completed,
    // then those of the last complete iteration that start with another move.
    int shown_count;
    BestResult shown[MULTIPV_MAX];
};

// What the search has done so far, as reported.
struct SearchProgress {
    Timer timer;    // started at the search start, never stopped
    int64_t nodes;  // at the last refresh
    int64_t tb_hits;
    double elapsed;   // seconds, at the last refresh
    double nps;       // nodes per second, the time counted as at least one millisecond
    double cpu_load;  // 0..1
};

struct SearchContext {
    SearchRequest request;
    SearchState state;
    SearchProgress progress;
    HashTable *tt;                   // the transposition table all threads share; owned elsewhere
    const OptionValues *options;     // read at the search start; owned elsewhere
    const EvalParams *eval_params;   // what every thread evaluates with; owned elsewhere
    ThreadPool *pool;                // the helper threads; owned elsewhere
    SearchThread main_thread;        // index 0: its best result is the search's answer
    BusyTable busy;                  // the moves the threads are searching, while helpers run
    HelperFinish finish;             // an iteration a helper completed first, while helpers run
    StrengthRandom strength_random;  // the choice of a search below full strength; kept across games
};

static_assert(SEARCH_THREADS_MAX <= TT_WRITERS_MAX, "every search thread has a fill counter of its own");
static_assert(std::is_trivially_destructible_v<SearchRequest>);
static_assert(std::is_trivially_destructible_v<SearchProgress>);
static_assert(std::is_trivially_destructible_v<SearchContext>);
