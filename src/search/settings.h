#pragma once
// The switches of the root, alpha-beta and quiescence searches (SearchSettings), read from the
// options at every search start: a value outside its listed range is used as set, except where
// it would break the search (a negative reduction or window), and the endgame tables are
// probed only up to the largest table loaded.
#include "core/option_rows.h"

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
    int tb_pieces;  // the endgame tables are probed up to this many pieces; 0: never
    int tb_depth;   // and from this remaining depth on
    int tb_rule50;  // cursed wins and blessed losses count as draws
};

void settings_load(SearchSettings *s, const OptionValues *values);
