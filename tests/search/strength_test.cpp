// Play below full strength: the levels of the options, the random choice among root lines, and
// limited searches in-process.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "search/driver.h"
#include "search/reports.h"
#include "search/strength.h"
#include "search/time_control.h"
#include "search/tt.h"
#include "search/value.h"
#include "support/test_engine.h"

namespace {

TEST(Strength, LevelsOfTheOptions) {
    struct Case {
        int limit_strength, elo, skill;
        int limited, level_elo;
    } cases[] = {
        {0, 2000, 20, 0, 0},  // the check off: UCI_Elo counts for nothing
        {0, 1350, 20, 0, 0},
        {1, 1600, 20, 1, 1600},
        {1, 1000, 20, 1, STRENGTH_ELO_MIN},  // outside the range: clamped
        {1, 9999, 20, 1, STRENGTH_ELO_MAX},
        {1, 1600, 0, 1, 1600},  // both set: UCI_Elo wins
        {1, 1500, 19, 1, 1500},
        {0, 2000, 0, 1, STRENGTH_ELO_MIN},  // Skill Level alone
        {0, 2000, 19, 1, STRENGTH_ELO_MAX},
        {0, 2000, -3, 1, STRENGTH_ELO_MIN},
        {0, 2000, 25, 0, 0},
    };
    for (const Case &c : cases) {
        const StrengthLevel level = strength_level(c.limit_strength, c.elo, c.skill);
        SCOPED_TRACE(std::to_string(c.limit_strength) + " " + std::to_string(c.elo) + " " + std::to_string(c.skill));
        EXPECT_EQ(level.limited, c.limited);
        if (c.limited) {
            EXPECT_EQ(level.elo, c.level_elo);
        }
    }
}

// Each Skill Level is the UCI_Elo level of its rating; the ratings rise with the level, and
// the search gets more nodes and a narrower margin as the rating rises.
TEST(Strength, SkillLevelsMapToRisingRatings) {
    const int expected[SKILL_LEVEL_MAX] = {1350, 1373, 1397, 1421, 1444, 1468, 1492, 1515, 1539, 1563,
                                           1586, 1610, 1634, 1657, 1681, 1705, 1728, 1752, 1776, 1800};
    StrengthLevel previous{};
    for (int skill = 0; skill < SKILL_LEVEL_MAX; skill++) {
        SCOPED_TRACE(skill);
        EXPECT_EQ(strength_skill_elo(skill), expected[skill]);
        const StrengthLevel level = strength_level(0, 0, skill);
        const StrengthLevel by_elo = strength_level(1, expected[skill], SKILL_LEVEL_MAX);
        EXPECT_EQ(level.node_budget, by_elo.node_budget);
        EXPECT_EQ(level.margin, by_elo.margin);
        if (skill > 0) {
            EXPECT_GT(level.node_budget, previous.node_budget);
            EXPECT_LE(level.margin, previous.margin);
        }
        // Never as much as a minor piece: a level may misjudge, but does not give away a piece
        // it sees.
        EXPECT_LT(level.margin, 200);
        EXPECT_GE(level.margin, 0);
        previous = level;
    }
}

BestResult line_of(int value) {
    BestResult line{};
    line.value = value;
    line.bound = BOUND_EXACT;
    return line;
}

TEST(Strength, ChoiceStaysWithinTheMarginAndFavoursTheBetterLines) {
    const BestResult lines[4] = {line_of(40), line_of(20), line_of(-10), line_of(-900)};
    StrengthRandom random{};
    strength_seed(&random, 12345);
    int chosen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3000; i++) chosen[strength_choose(&random, lines, 4, 60)]++;
    EXPECT_EQ(chosen[3], 0);  // a queen down: never
    EXPECT_GT(chosen[2], 0);  // the margin's edge: now and then
    EXPECT_GT(chosen[0], chosen[1]);
    EXPECT_GT(chosen[1], chosen[2]);
    // A mate found is played; without a margin (or a choice) the best line is.
    const BestResult mating[3] = {line_of(SCORE_MATE - 5), line_of(SCORE_MATE - 9), line_of(0)};
    const BestResult one[1] = {line_of(0)};
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(strength_choose(&random, mating, 3, 150), 0);
        EXPECT_EQ(strength_choose(&random, lines, 4, 0), 0);
        EXPECT_EQ(strength_choose(&random, one, 1, 150), 0);
    }
    // The same seed, the same choices.
    int first[50];
    strength_seed(&random, 7);
    for (int &c : first) c = strength_choose(&random, lines, 4, 60);
    strength_seed(&random, 7);
    for (int c : first) EXPECT_EQ(strength_choose(&random, lines, 4, 60), c);
}

// Limited searches through the driver, as "go" runs them on an Engine of the test's own, with
// the lines they send kept.
class StrengthSearch : public EngineTest {
  protected:
    SearchContext *context = &e->search;
    std::vector<std::string> sent;

    static void keep_line(void *owner, const char *line) {
        static_cast<std::vector<std::string> *>(owner)->push_back(line);
    }
    void set(OptionId id, const char *value) { options_assign(options(), id, value); }
    std::string run(const char *fen, const char *go) {
        board_from_fen(&context->request.board, fen);
        char line[256];
        std::strcpy(line, go);
        search_reset(context);
        const TimeRuleSettings rule = time_control_settings(options());
        time_control_parse_go(line, &context->request.board, &rule, &context->request.limits);
        sent.clear();
        context->request.outlets = SearchOutlets{keep_line, nullptr, &sent};
        search_run(context);
        report_refresh_progress(context);
        char text[8];
        move_write_text(&context->request.board, context->main_thread.best.move, text, sizeof text);
        return text;
    }
};

// White's queen is attacked by a pawn: every king move and Qf4 lose it. At the lowest level,
// over many games, the queen is never left en prise.
TEST_F(StrengthSearch, LowestLevelNeverHangsTheQueen) {
    set(OptionId::UCILimitStrength, "true");
    set(OptionId::UCIElo, "1350");
    for (uint64_t seed = 1; seed <= 40; seed++) {
        strength_seed(&context->strength_random, seed);
        search_new_game(context);
        const std::string move = run("4k3/8/8/4p3/3Q4/8/8/4K3 w - - 0 1", "go wtime 60000 btime 60000");
        EXPECT_EQ(move.compare(0, 2, "d4"), 0) << move;
        EXPECT_NE(move, "d4f4");
    }
}

// The search stops at the level's node budget even with time to spare; the lines it finds to
// choose from stay hidden: a single line is sent without a rank, and the last line sent is
// the one of the move played. The moves played vary.
TEST_F(StrengthSearch, LimitedSearchKeepsToItsBudgetAndShowsTheLinesAsked) {
    const char *after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    set(OptionId::UCILimitStrength, "true");
    set(OptionId::UCIElo, "1350");
    const StrengthLevel level = strength_level_from_options(options());
    std::set<std::string> played;
    for (const char *multipv : {"1", "2"}) {
        set(OptionId::MultiPV, multipv);
        for (uint64_t seed = 1; seed <= 10; seed++) {
            strength_seed(&context->strength_random, seed);
            const std::string move = run(after_e4, "go wtime 60000 btime 60000");
            played.insert(move);
            EXPECT_LE(context->progress.nodes, level.node_budget + level.node_budget / 50 + 100);
            std::string last_line, rank_one;
            for (const std::string &line : sent) {
                if (line.find(" pv ") == std::string::npos) continue;
                last_line = line;
                if (multipv[0] == '1') {
                    EXPECT_EQ(line.find(" multipv "), std::string::npos) << line;
                } else {
                    EXPECT_TRUE(line.find(" multipv 1 ") != std::string::npos ||
                                line.find(" multipv 2 ") != std::string::npos)
                        << line;
                    // Each iteration's ranked lines start with different moves.
                    if (line.find(" multipv 2 ") != std::string::npos) {
                        EXPECT_NE(line.substr(line.find(" pv ") + 4, 4), rank_one) << line;
                    } else {
                        rank_one = line.substr(line.find(" pv ") + 4, 4);
                    }
                }
            }
            if (multipv[0] == '1') {
                EXPECT_EQ(last_line.substr(last_line.find(" pv ") + 4, 4), move) << last_line;
            }
        }
    }
    EXPECT_GT(played.size(), 1u);
}

// The check off: the search is the full-strength one, whatever UCI_Elo says.
TEST_F(StrengthSearch, CheckOffSearchesAtFullStrength) {
    run("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "go depth 5");
    const std::vector<std::string> full = sent;
    const int64_t nodes = context->progress.nodes;
    set(OptionId::UCIElo, "1350");
    set(OptionId::SkillLevel, "20");
    search_new_game(context);
    run("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "go depth 5");
    EXPECT_EQ(context->progress.nodes, nodes);
    EXPECT_EQ(sent.size(), full.size());
}

}  // namespace
