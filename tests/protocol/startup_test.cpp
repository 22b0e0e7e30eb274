#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <thread>

#include "core/board.h"
#include "eval/evaluate.h"
#include "protocol/startup.h"
#include "search/driver.h"
#include "search/parallel/pool.h"
#include "search/reports.h"
#include "search/time_control.h"
#include "support/option_setting.h"

TEST(Startup, HashSizeIsClampedToItsDeclaredRange) {
    // At 65536 entries per megabyte, 24 would give 1572864; the expected count is the power of two
    // below, 1048576.
    struct Case {
        int megabytes;
        uint32_t entries;
    } cases[] = {
        {1, 65536}, {16, 1048576}, {24, 1048576},    {1024, 67108864},
        {0, 65536}, {-5, 65536},   {2048, 67108864}, {5000, 67108864},
    };
    for (const Case &c : cases) EXPECT_EQ(startup_hash_entry_count(c.megabytes), c.entries) << c.megabytes;
}

namespace {

// A search of a new game, as "ucinewgame" then "go" run it.

struct SearchOutcome {
    Move best;
    int value;
    int64_t nodes;
};

SearchOutcome search_of(Engine *e, const char *fen, const char *go) {
    SearchContext *c = &e->search;
    board_from_fen(&c->request.board, fen);
    char line[64];
    std::snprintf(line, sizeof line, "%s", go);
    search_new_game(c);
    const TimeRuleSettings rule = time_control_settings(&e->options);
    time_control_parse_go(line, &c->request.board, &rule, &c->request.limits);
    search_run(c);
    report_refresh_progress(c);
    return SearchOutcome{c->main_thread.best.move, c->main_thread.best.value, c->progress.nodes};
}

Engine *engine_with(std::initializer_list<OptionSetting> settings) {
    Engine *e = new Engine;
    startup_engine(e);
    options_assign(&e->options, OptionId::Hash, "1");
    for (const OptionSetting &s : settings) options_assign(&e->options, s.id, s.value);
    startup_lazy_init(e);
    return e;
}

int material_term(Engine *e, const char *fen) {
    static Board board;
    board_from_fen(&board, fen);
    board_use_piece_squares(&board, &e->eval_params.piece_squares);
    EvalTrace trace;
    eval_trace(&e->eval_params, &board, &e->search.main_thread.eval, &trace);
    return (int)trace.opening[EvalMaterial];
}

}  // namespace

// Two engines in one process, one with pawns worth twice as much and three threads: each
// evaluates with its own weights and searches with its own threads, and the plain engine's
// search, run beside the other's, visits the same tree as when it runs alone.
TEST(Startup, TwoEnginesKeepTheirOwnWeightsAndThreads) {
    const char *pawn_up = "4k3/pppp4/8/8/8/8/PPPPP3/4K3 w - - 0 1";
    Engine *plain = engine_with({});
    Engine *heavy = engine_with({{OptionId::Pawn, "200"}, {OptionId::PawnEndgame, "200"}, {OptionId::Threads, "3"}});
    EXPECT_EQ(material_term(plain, pawn_up), options_number(&plain->options, OptionId::Pawn));
    EXPECT_EQ(material_term(heavy, pawn_up), 200);

    const SearchOutcome alone = search_of(plain, pawn_up, "go depth 7");
    SearchOutcome beside{}, other{};
    std::thread heavy_search([&] { other = search_of(heavy, pawn_up, "go depth 7"); });
    beside = search_of(plain, pawn_up, "go depth 7");
    heavy_search.join();
    EXPECT_EQ(beside.best, alone.best);
    EXPECT_EQ(beside.value, alone.value);
    EXPECT_EQ(beside.nodes, alone.nodes);
    EXPECT_EQ(pool_helper_count(&plain->pool), 0);
    EXPECT_EQ(pool_helper_count(&heavy->pool), 2);
    EXPECT_GT(other.value, alone.value + 50);  // its pawn is worth more

    startup_release_engine(plain);
    startup_release_engine(heavy);
    delete plain;
    delete heavy;
}
