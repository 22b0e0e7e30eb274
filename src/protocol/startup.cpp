#include "protocol/startup.h"

#include "core/attack.h"
#include "core/keys.h"
#include "core/option_table.h"
#include "core/square.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/pst.h"
#include "movegen/make_move.h"
#include "platform/fatal.h"
#include "protocol/endgame_tables.h"
#include "protocol/uci.h"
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
    castle_masks_init();
    if (!key_randoms_check()) my_error_exit("broken 64-bit types");
    keys_init();
    tt_init(&hash_table);  // the record only: memory comes with the one-time initialisation
}

void uci_lazy_init() {
    if (uci_flags.initialised) return;
    uci_flags.initialised = 1;
    tt_allocate(&hash_table, uci_hash_entry_count(options_number("Hash")));
    pawn_setup();
    pawn_table_create();
    material_setup();
    material_table_create();
    pst_build();
    eval_setup();  // last: after the piece-square tables
}

int uci_initialised() { return uci_flags.initialised; }
