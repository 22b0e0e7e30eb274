#pragma once
// Playing below full strength ("UCI_LimitStrength" with "UCI_Elo", or "Skill Level"). A level
// is a node budget per move and a choice among the best few root lines: the search finds
// STRENGTH_LINES lines within the budget, and the move played is the best of their values
// each raised by a random amount up to the level's margin, so that a line up to the margin
// below the best may be played, the closer ones more often. Nodes, not time, set the level:
// it is the same on any machine and at any time control the clock leaves room for.
#include <cstdint>

#include "core/option_rows.h"
#include "search/search_thread.h"
#include "search/time_control.h"

struct SearchContext;
struct SearchState;

constexpr int STRENGTH_ELO_MIN = 1350;
constexpr int STRENGTH_ELO_MAX = 1800;
constexpr int SKILL_LEVEL_MAX = 20;  // full strength
// The root lines a limited search finds to choose from.
constexpr int STRENGTH_LINES = 4;

struct StrengthLevel {
    int limited;          // 0: full strength; the fields below are then unused
    int elo;              // STRENGTH_ELO_MIN..STRENGTH_ELO_MAX
    int64_t node_budget;  // nodes per move, all threads together
    int margin;           // centipawns: how far below the best line a chosen one may be
};

// The rating a "Skill Level" below SKILL_LEVEL_MAX stands for (levels below 0 count as 0).
int strength_skill_elo(int skill);

// The level of the settings: limit_strength with elo (clamped to the rating range) when the
// flag is set, else the skill level's rating when it is below SKILL_LEVEL_MAX, else full
// strength.
StrengthLevel strength_level(int limit_strength, int elo, int skill);
// The level options hold.
StrengthLevel strength_level_from_options(const OptionValues *options);

// The random source of the choice, one per search context: SplitMix64, whose every seed (0
// included) gives a full-period sequence. Unseeded (all zero) it is seeded from the clock at
// its first use, so that games vary; strength_seed fixes the sequence (tests).
struct StrengthRandom {
    uint64_t state;
    int seeded;
};

void strength_seed(StrengthRandom *random, uint64_t seed);

// The index of the line to play among count lines ranked best first (count >= 1): the best
// line when its value is a mate for the side to move, else the line whose value raised by a
// random 0..margin (drawn from random) is highest.
int strength_choose(StrengthRandom *random, const BestResult *lines, int count, int margin);

// What a search below full strength changes, in the order the driver calls them:
// the node budget joins the limits of the "go" line (the clock limits stay in force beside it);
void strength_set_node_budget(SearchLimits *limits, const StrengthLevel *level);
// at least STRENGTH_LINES lines (as far as there are root_moves to search) are found to choose
// from, while the lines shown stay those of "MultiPV";
void strength_widen_lines(SearchState *s, int root_moves);
// after the search, the move played is chosen among the lines of the last iteration that found
// them all, and its line is sent when the move is not the one of the last line sent (an
// iteration cut off may have sent a better line).
void strength_play_choice(SearchContext *c, const StrengthLevel *level);
