#include "search/settings.h"

#include <cassert>
#include <cstring>

#include "search/value.h"
#include "tablebase/library.h"

namespace {

// The combo options of the search: each choice, in the row's order, sets two switches.
struct SettingChoices {
    OptionId option;
    int SearchSettings::*fields[2];
    struct {
        const char *text;  // the row's choice
        int values[2];
    } choices[3];
};

}  // namespace

static const SettingChoices SETTING_CHOICES[] = {
    {OptionId::NullMove,
     {&SearchSettings::null_move, &SearchSettings::null_move_eval_gate},
     {{"Always", {1, 0}}, {"Fail High", {1, 1}}, {"Never", {0, 0}}}},
    {OptionId::CheckExtension,
     {&SearchSettings::extend_checks, &SearchSettings::extend_evasions},
     {{"Check", {1, 0}}, {"Evasion", {0, 1}}, {"None", {0, 0}}}},
    {OptionId::ChecksInQuiescence,
     {&SearchSettings::qs_checks, &SearchSettings::qs_checks_after_null},
     {{"Always", {1, 1}}, {"After NullMove", {0, 1}}, {"Never", {0, 0}}}},
};

static void settings_read_choice(const OptionValues *values, SearchSettings *s, const SettingChoices *c) {
    const int chosen = options_choice(values, c->option);
    assert(strcmp(options_row(c->option)->choices[chosen], c->choices[chosen].text) == 0);
    for (int f = 0; f < 2; f++) s->*c->fields[f] = c->choices[chosen].values[f];
}

// SyzygyProbeLimit, but never more pieces than the largest table loaded: 0 without tables.
static int tb_piece_limit(const OptionValues *values) {
    const int limit = options_number(values, OptionId::SyzygyProbeLimit);
    const int largest = tblib_largest();
    return limit < 0 ? 0 : limit < largest ? limit : largest;
}

void settings_load(SearchSettings *s, const OptionValues *values) {
    s->aspiration = options_flag(values, OptionId::AspirationSearch);
    s->aspiration_window = options_number(values, OptionId::AspirationWindow);
    // Values above the listed maximum are used as read; beyond twice the mate value the window
    // is the full range anyway, and bounding it keeps "value +/- window" from overflowing. A
    // negative window would invert the bounds: it is taken as an empty one.
    if (s->aspiration_window < 0) s->aspiration_window = 0;
    if (s->aspiration_window > 2 * SCORE_MATE) s->aspiration_window = 2 * SCORE_MATE;
    s->cut_pv_on_hash = !options_flag(values, OptionId::CompletePV);
    s->enhanced_cutoff = options_flag(values, OptionId::EnhancedTranspositionCutoff);
    s->null_reduction = options_number(values, OptionId::NullMoveReduction);
    // Values above the listed maximum are used as read, but a negative reduction would search
    // the null move deeper than its node, and chains of null moves would then grow the depth
    // without bound (past the table's 8-bit depth and the history's depth x depth).
    if (s->null_reduction < 0) s->null_reduction = 0;
    s->iid = options_flag(values, OptionId::InternalIterativeDeepening);
    s->extend_single_reply = options_flag(values, OptionId::SingleReplyExtension);
    s->extend_pawn_push = options_flag(values, OptionId::PawnPushExtension);
    for (const SettingChoices &c : SETTING_CHOICES) settings_read_choice(values, s, &c);
    s->tb_pieces = tb_piece_limit(values);
    s->tb_depth = options_number(values, OptionId::SyzygyProbeDepth);
    s->tb_rule50 = options_flag(values, OptionId::Syzygy50MoveRule);
}
