#include "protocol/startup.h"

#include <cerrno>
#include <cstring>

#include "core/attack.h"
#include "core/board.h"
#include "core/keys.h"
#include "core/option_rows.h"
#include "core/slider_reach.h"
#include "core/square.h"
#include "eval/evaluate.h"
#include "platform/fatal.h"
#include "protocol/log.h"
#include "search/driver.h"
#include "search/tt.h"

uint32_t startup_hash_entry_count(int megabytes) {
    // The declared range of "Hash". setoption stores any text, and outside this range the
    // 32-bit size below would wrap or leave a table without entries.
    if (megabytes < 1) megabytes = 1;
    if (megabytes > 1024) megabytes = 1024;
    uint32_t bytes = (uint32_t)megabytes << 20;
    uint32_t power = 1;
    while (power <= bytes) power *= 2;
    return power / 32;  // half of the smallest power above: 16-byte entries, at most h MB
}

// The tables of the chess model built at run time: the castling keys, from the key numbers of
// their generated file, and the sliders' reach tables (too large to build at compile time).
// Built once, by the first Engine started (the initialiser of a local static runs once even
// when Engines start on several threads); every Engine reads them.
static void startup_fixed_tables() {
    static const int built = [] {
        if (!key_randoms_check()) fatal_exit("broken 64-bit types");
        keys_init();
        reach_tables_init();
        return 1;
    }();
    (void)built;
}

void startup_engine(Engine *e) {
    // Order matters: options first (later steps read them), then the fixed tables.
    e->options = OptionValues{};
    options_load_defaults(&e->options);
    startup_fixed_tables();
    tt_init(&e->tt);  // the record only: memory comes with the one-time initialisation
    e->flags = UciFlags{};
    e->input_ends = LineEnds{};
    e->built = BuiltTables{};
    e->eval_params = EvalParams{};
    search_context_init(&e->search, &e->tt, &e->options, &e->eval_params, &e->pool);
    board_from_fen(&e->board, START_FEN);
}

static void remember_built_values(BuiltTables *built, const OptionValues *values) {
    for (int i = 0; i < OPTION_COUNT; i++) built->number[i] = values->number[i];
}

// Any spin, check or combo but "Hash" whose value differs from the one the tables were built
// from. Only the evaluation's rows matter to its tables, but rebuilding them for another row
// costs a few microseconds and changes nothing: every table entry is a function of the weights
// alone. The strings (the log file, the table folders) never shape them.
static int weights_changed(const BuiltTables *built, const OptionValues *values) {
    for (int i = 0; i < OPTION_COUNT; i++) {
        if (OPTION_ROWS[i].id == OptionId::Hash) continue;
        if (values->number[i] != built->number[i]) return 1;
    }
    return 0;
}

// The transposition table for "Hash": a size the machine cannot give is halved until it can,
// down to 1 MB, and the size used is reported; only when even that fails does the engine end.
static void hash_table_build(Engine *e) {
    const uint32_t wanted = startup_hash_entry_count(options_number(&e->options, OptionId::Hash));
    uint32_t entries = wanted;
    while (!tt_allocate(&e->tt, entries)) {
        if (entries <= startup_hash_entry_count(1)) fatal_exit("my_malloc(): malloc(): %s\n", strerror(ENOMEM));
        entries /= 2;
    }
    e->built.hash_entries = wanted;
    if (entries < wanted)
        uci_send(e, "info string Hash of %u MB cannot be allocated: using %u MB", (unsigned)(wanted >> 16),
                 (unsigned)(entries >> 16));
}

// The evaluation's parameters from the weights. The caches hold values computed from the old
// weights, so a rebuild empties them; the current position's piece-square sums are taken
// afresh from the new table.
static void eval_tables_build(Engine *e, int first) {
    eval_params_build(&e->eval_params, &e->options);
    if (first)
        eval_cache_create(&e->search.main_thread.eval);
    else
        search_clear_eval_caches(&e->search);
    board_use_piece_squares(&e->board, &e->eval_params.piece_squares);
}

void startup_lazy_init(Engine *e) {
    if (e->flags.initialised) return;
    e->flags.initialised = 1;
    hash_table_build(e);
    eval_tables_build(e, 1);
    remember_built_values(&e->built, &e->options);
}

void startup_apply_option_changes(Engine *e) {
    if (!e->flags.initialised) return;
    const int hash_changed = startup_hash_entry_count(options_number(&e->options, OptionId::Hash)) !=
                             e->built.hash_entries;
    const int eval_changed = weights_changed(&e->built, &e->options);
    if (hash_changed) hash_table_build(e);
    if (eval_changed) eval_tables_build(e, 0);
    if (hash_changed || eval_changed) remember_built_values(&e->built, &e->options);
}

void startup_release_engine(Engine *e) {
    pool_shutdown(&e->pool);
    if (e->flags.initialised) eval_cache_destroy(&e->search.main_thread.eval);
    tt_release(&e->tt);
    options_release(&e->options);
    e->flags = UciFlags{};
}

void startup_clear_tables(Engine *e) {
    if (!e->flags.initialised) return;
    tt_erase(&e->tt);
    search_clear_eval_caches(&e->search);
}
