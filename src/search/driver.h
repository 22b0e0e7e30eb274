#pragma once
// The search driver: iterative deepening over the root search, the further lines of
// "MultiPV", and the helper threads started and stopped around the main thread's iterations.
// Everything it works on is in the SearchContext it is handed; the helper threads' records
// belong to the pool (search/parallel/pool). When a search ends is decided by the stop rules
// (search/stop_rules), what it reports by search/reports.
#include "search/search_context.h"
#include "search/search_thread.h"

// A context for searches on table with the options' values, the evaluation's parameters and
// the helper threads of pool: the main thread's record and the records of search_reset. Once,
// before the context's first search.
void search_context_init(SearchContext *c, HashTable *tt, const OptionValues *options, const EvalParams *eval_params,
                         ThreadPool *pool);

// Empties the material and pawn tables of every thread record.
void search_clear_eval_caches(SearchContext *c);

// Clears the search records for a new search: limits, stop control, progress, the main
// thread's result and counters.
void search_reset(SearchContext *c);
// The search state that "ucinewgame" leaves: an empty transposition table, no killers or
// history in any thread record, and search_reset's records. The material and pawn tables
// are kept: their entries depend on the position alone.
void search_new_game(SearchContext *c);
// Searches c->request.board (its piece-square sums taken afresh with the context's evaluation
// parameters) within c->request.limits until a limit, "stop" or the last
// iteration ends it; the answer is then in c->main_thread.best.
void search_run(SearchContext *c);
