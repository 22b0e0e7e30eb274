/*
 * Turns a playing strength setting into a node budget and a margin, and after the search uses the
 * margin to pick among the completed root lines. The rating is placed between two rows of a table
 * and both values are interpolated there. The budget and the wider line count must be set before
 * the search runs; the choice then reads the lines it completed and replaces the main thread's
 * best result. Random draws advance one state kept in the search context.
 */
#include "search/strength.h"

#include <cmath>

#include "core/option_rows.h"
#include "platform/clock.h"
#include "search/reports.h"
#include "search/search_context.h"
#include "search/value.h"

// The levels between these ratings: the node budget grows geometrically from one rating to the
// next, the margin linearly. Measured against a reference engine's own rating scale in games
// at 10 s + 0.1 s a game (README).
struct StrengthAnchor {
    int elo;
    double nodes;
    int margin;
};

static constexpr StrengthAnchor STRENGTH_ANCHORS[] = {
    {1350, 2000, 30},
    {1500, 4000, 30},
    {1650, 18000, 12},
    {1800, 38000, 10},
};
constexpr int ANCHOR_COUNT = (int)(sizeof STRENGTH_ANCHORS / sizeof STRENGTH_ANCHORS[0]);
static_assert(STRENGTH_ANCHORS[0].elo == STRENGTH_ELO_MIN);
static_assert(STRENGTH_ANCHORS[ANCHOR_COUNT - 1].elo == STRENGTH_ELO_MAX);

// Spreads levels 0..19 evenly over the rating range in integer arithmetic: level 10 gives 1350 +
// 10 * 450 / 19 = 1586, level 19 exactly 1800.
int strength_skill_elo(int skill) {
    if (skill < 0) skill = 0;
    if (skill >= SKILL_LEVEL_MAX) skill = SKILL_LEVEL_MAX - 1;
    return STRENGTH_ELO_MIN + skill * (STRENGTH_ELO_MAX - STRENGTH_ELO_MIN) / (SKILL_LEVEL_MAX - 1);
}

StrengthLevel strength_level(int limit_strength, int elo, int skill) {
    StrengthLevel level{};
    if (limit_strength)
        level.elo = elo < STRENGTH_ELO_MIN ? STRENGTH_ELO_MIN : elo > STRENGTH_ELO_MAX ? STRENGTH_ELO_MAX : elo;
    else if (skill < SKILL_LEVEL_MAX)
        level.elo = strength_skill_elo(skill);
    else
        return level;
    level.limited = 1;
    // Stops at the last pair at the latest, so high stays inside the table. A rating of 1575 lies
    // halfway between 1500 and 1650: about 8485 nodes and margin 21.
    int i = 0;
    while (i + 2 < ANCHOR_COUNT && level.elo > STRENGTH_ANCHORS[i + 1].elo) i++;
    const StrengthAnchor *low = &STRENGTH_ANCHORS[i], *high = &STRENGTH_ANCHORS[i + 1];
    const double share = (double)(level.elo - low->elo) / (high->elo - low->elo);
    level.node_budget = (int64_t)std::lround(low->nodes * std::pow(high->nodes / low->nodes, share));
    level.margin = (int)std::lround(low->margin + (high->margin - low->margin) * share);
    return level;
}

StrengthLevel strength_level_from_options(const OptionValues *options) {
    return strength_level(options_flag(options, OptionId::UCILimitStrength), options_number(options, OptionId::UCIElo),
                          options_number(options, OptionId::SkillLevel));
}

void strength_seed(StrengthRandom *random, uint64_t seed) {
    random->state = seed;
    // A separate flag is needed because 0 is a valid seed too.
    random->seeded = 1;
}

static uint64_t strength_random(StrengthRandom *random) {
    if (!random->seeded) strength_seed(random, (uint64_t)(now_real() * 1e6));
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int strength_choose(StrengthRandom *random, const BestResult *lines, int count, int margin) {
    // These early returns draw nothing, so the random sequence does not advance.
    if (count <= 1 || margin <= 0 || (value_is_mate_score(lines[0].value) && lines[0].value > 0)) return 0;
    int chosen = 0;
    int64_t chosen_value = INT64_MIN;
    for (int i = 0; i < count; i++) {
        // Every line draws, so that the sequence does not depend on which lines lead.
        const int64_t raised = (int64_t)lines[i].value + (int64_t)(strength_random(random) % (uint64_t)(margin + 1));
        // On a tie the line ranked earlier stays. With margin 30, values 50 and 35 and draws 10
        // and 28, the second line wins by 63 to 60.
        if (raised > chosen_value) {
            chosen_value = raised;
            chosen = i;
        }
    }
    return chosen;
}

void strength_set_node_budget(SearchLimits *limits, const StrengthLevel *level) {
    // A smaller node cap from the request is kept.
    if (!limits->node_capped || limits->node_cap > level->node_budget) limits->node_cap = level->node_budget;
    limits->node_capped = 1;
}

void strength_widen_lines(SearchState *s, int root_moves) {
    const int lines = STRENGTH_LINES < root_moves ? STRENGTH_LINES : root_moves;
    // Only ever raises the count, so a larger "MultiPV" stands.
    if (s->line_count < lines) s->line_count = lines;
}

void strength_play_choice(SearchContext *c, const StrengthLevel *level) {
    const SearchState *s = &c->state;
    // Without a completed set of lines the best result stays as the search left it.
    if (s->complete_count < 1) return;
    const int chosen = strength_choose(&c->strength_random, s->complete_lines, s->complete_count, level->margin);
    BestResult *best = &c->main_thread.best;
    // Read before the overwrite below, to tell whether the choice changed the move.
    const Move reported = best->move;
    *best = s->complete_lines[chosen];
    if (best->move != reported) report_chosen_line(c, best);
}
