#include "protocol/startup.h"

#include <cerrno>
#include <cstring>

#include "core/attack.h"
#include "core/board.h"
#include "core/keys.h"
#include "core/option_table.h"
#include "core/square.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/pst.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "protocol/endgame_tables.h"
#include "protocol/log.h"
#include "protocol/uci.h"
#include "search/driver.h"
#include "search/tt.h"

uint32_t uci_hash_entry_count(int megabytes) {
    // The declared range of "Hash". setoption stores any text, and outside this range the
    // 32-bit size below would wrap or leave a table without entries.
    if (megabytes < 1) megabytes = 1;
    if (megabytes > 1024) megabytes = 1024;
    uint32_t bytes = (uint32_t)megabytes << 20;
    uint32_t power = 1;
    while (power <= bytes) power *= 2;
    return power / 32;  // half of the smallest power above: 16-byte entries, at most h MB
}

void uci_startup() {
    // Order matters: options first (later steps read them), then the fixed tables.
    options_load_defaults();
    uci_tables_setup();
    sq_tables_init();
    piece_tables_init();
    attack_tables_init();
    if (!key_randoms_check()) my_error_exit("broken 64-bit types");
    keys_init();
    tt_init(&hash_table);  // the record only: memory comes with the one-time initialisation
}

// The option texts the tables were last built from, one per row of the option table, and the
// entry count that "Hash" asked for then (the table may hold fewer when memory was short).
static char **built_values = nullptr;
static uint32_t built_hash_entries = 0;

static void remember_built_values() {
    int rows = 0;
    while (OPTION_TABLE[rows].name != nullptr) rows++;
    if (built_values == nullptr) {
        built_values = (char **)my_malloc(sizeof(char *) * (size_t)rows);
        for (int i = 0; i < rows; i++) built_values[i] = nullptr;
    }
    for (int i = 0; i < rows; i++) text_assign(&built_values[i], options_value(OPTION_TABLE[i].name));
}

// Any row but "Hash" whose text differs from the one the tables were built from. Only the
// evaluation's rows matter to its tables, but rebuilding them for another row costs a few
// microseconds and changes nothing: every table entry is a function of the weights alone.
static int weights_changed() {
    for (int i = 0; OPTION_TABLE[i].name != nullptr; i++) {
        if (text_equal_nocase(OPTION_TABLE[i].name, "Hash")) continue;
        if (strcmp(options_value(OPTION_TABLE[i].name), built_values[i]) != 0) return 1;
    }
    return 0;
}

// The transposition table for "Hash": a size the machine cannot give is halved until it can,
// down to 1 MB, and the size used is reported; only when even that fails does the engine end.
static void hash_table_build() {
    const uint32_t wanted = uci_hash_entry_count(options_number("Hash"));
    uint32_t entries = wanted;
    while (!tt_allocate(&hash_table, entries)) {
        if (entries <= uci_hash_entry_count(1)) my_error_exit("my_malloc(): malloc(): %s\n", strerror(ENOMEM));
        entries /= 2;
    }
    built_hash_entries = wanted;
    if (entries < wanted)
        uci_send("info string Hash of %u MB cannot be allocated: using %u MB", (unsigned)(wanted >> 16),
                 (unsigned)(entries >> 16));
}

// Everything the evaluation builds from its weights. The pawn and material slots hold values
// computed from the old weights, so a rebuild empties them; the current position's
// piece-square sums are taken afresh from the new tables.
static void eval_tables_build(int first) {
    pawn_setup();
    material_setup();
    if (first)
        eval_cache_create(&search_main_thread()->eval);
    else
        search_clear_eval_caches();
    pst_build();
    eval_setup();  // last: after the piece-square tables
    Board *board = &search_request.board;
    board->psq_opening = psq_sum_opening(board);
    board->psq_endgame = psq_sum_endgame(board);
}

void uci_lazy_init() {
    if (uci_flags.initialised) return;
    uci_flags.initialised = 1;
    hash_table_build();
    eval_tables_build(1);
    remember_built_values();
}

void uci_apply_option_changes() {
    if (!uci_flags.initialised) return;
    const int hash_changed = uci_hash_entry_count(options_number("Hash")) != built_hash_entries;
    const int eval_changed = weights_changed();
    if (hash_changed) hash_table_build();
    if (eval_changed) eval_tables_build(0);
    if (hash_changed || eval_changed) remember_built_values();
}

void uci_clear_tables() {
    if (!uci_flags.initialised) return;
    tt_erase(&hash_table);
    search_clear_eval_caches();
}

int uci_initialised() { return uci_flags.initialised; }
