#pragma once
// The engine's state in one record: the options' values, the evaluation's parameters, the
// game's position, the transposition table, the search context, the protocol flags and what
// the option-dependent tables were built from.
// main() owns the one Engine of the process; the developer tool and the tests make their
// own. Every protocol function is handed it.
#include <cstdint>

#include "core/board.h"
#include "core/option_rows.h"
#include "eval/evaluate.h"
#include "platform/text.h"
#include "search/search_context.h"
#include "search/tt.h"

// The protocol state. The engine is idle when neither searching nor held_back is set.
struct UciFlags {
    int initialised;       // the option-dependent tables exist (set by startup_lazy_init, never cleared)
    int searching;         // a search is running ("go" sets it, cleared when the search returns)
    int wait_mode;         // the best move waits for "stop" or "ponderhit" ("infinite", "ponder")
    int held_back;         // a finished search's best move has not been sent yet
    int quitting;          // "quit" or the end of input came during a search: exit once it has answered
    int score_owed;        // "ponderhit" came and no result line has been sent since: clients drop
                           // the lines of a pondering search, so the answer needs one of its own
    uint64_t log_refused;  // a hash of the LogFile name that could not be opened and was reported
                           // (0: none): reported once, again only for another name or after it opened
    int counting;          // the running job is a "go perft" count (searching is set too)
};

// Lines hold at most this many characters; the rest of a longer line is the next line.
constexpr int UCI_LINE_SIZE = 65536;

// Commands read during a search that need the idle engine, held in their order until the
// search has answered. Input is read on meanwhile ("stop", "quit" and "isready" act at once),
// except while a held "go" waits for its turn: a "stop" after it is that search's, so nothing
// more is read until it runs (or while every slot is taken).
constexpr int HELD_COMMANDS_MAX = 8;
struct HeldCommands {
    int first;     // the oldest held line
    int count;     // 0..HELD_COMMANDS_MAX
    int go_waits;  // held "go" lines among them
    int is_go[HELD_COMMANDS_MAX];
    char lines[HELD_COMMANDS_MAX][UCI_LINE_SIZE];
};

// The option values the option-dependent tables were last built from, and the entry count
// that "Hash" asked for then (the table may hold fewer when memory was short).
struct BuiltTables {
    int number[OPTION_COUNT];  // OptionValues::number then
    uint32_t hash_entries;
};

struct Engine {
    OptionValues options;  // the options' values, as "setoption" left them
    // Built from options at the one-time initialisation and at each rebuild after a change of
    // the options ("isready" or "ucinewgame" while idle); a setting changed in between reaches
    // the evaluation only at that rebuild. The board and every search use its piece squares.
    EvalParams eval_params;
    Board board;           // the game's position: set by "position", copied into each search
    HashTable tt;          // sized from "Hash" at the first initialisation
    SearchContext search;  // its request, stop control, progress and main thread
    ThreadPool pool;       // the helper threads of its searches, started when first needed
    UciFlags flags;
    HeldCommands held;
    BuiltTables built;
    LineEnds input_ends;  // how the last line read from standard input ended
};
