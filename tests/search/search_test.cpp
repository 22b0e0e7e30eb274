// The searches and the driver in-process: quiescence, node search switches, table use, the
// root's aspiration windows, the driver's stop rules and the go budgets.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "search/driver.h"
#include "search/node_search.h"
#include "search/ordering.h"
#include "search/parallel/pool.h"
#include "search/quiesce.h"
#include "search/reports.h"
#include "search/root.h"
#include "search/settings.h"
#include "search/stop_rules.h"
#include "search/time_control.h"
#include "search/tt.h"
#include "search/value.h"
#include "support/engine_process.h"
#include "support/test_engine.h"

namespace {

// The limits of a "go" line for the context's position, with the time rule's options as set.
GoFlags parse_go(SearchContext *c, char *line) {
    const TimeRuleSettings rule = time_control_settings(c->options);
    return time_control_parse_go(line, &c->request.board, &rule, &c->request.limits);
}

// Every test starts with an Engine of its own: default options, an empty table, quiet reports.
class SearchTest : public EngineTest {
  protected:
    SearchContext *context = &e->search;
    SearchThread *t = &context->main_thread;
    Board &board = t->board;  // the position the searches below work on
    PvLine pv;

    // The fixture's start; a test that runs several cases calls it again before each.
    void SetUp() override {
        options_load_defaults(options());
        search_new_game(context);
        load_settings();
    }
    void load(const char *fen) {
        board_from_fen(&board, fen);
        board_use_piece_squares(&board, &context->eval_params->piece_squares);
    }
    void load_settings() { settings_load(&t->settings, options()); }
    int64_t nodes_of(int alpha, int beta, int depth, int height, int kind, int *value = nullptr) {
        t->nodes = 0;
        const int v = node_search(t, alpha, beta, depth, height, &pv, kind);
        if (value) *value = v;
        return t->nodes;
    }
    // Runs the driver as "go" does, without the command loop.
    void run(const char *fen, const char *go) {
        board_from_fen(&context->request.board, fen);
        char line[256];
        std::strcpy(line, go);
        search_reset(context);
        parse_go(context, line);
        search_run(context);
        report_refresh_progress(context);
    }
    static Board start_board() {
        Board b;
        board_from_fen(&b, START_FEN);
        return b;
    }
};

std::string text_of(Move move) {
    char text[8];
    move_to_text(move, text, sizeof text);
    return text;
}

TEST_F(SearchTest, SettingsFromOptions) {
    struct Case {
        OptionId id;
        const char *value;
        int SearchSettings::*fields[2];
        int expected[2];
    } cases[] = {
        {OptionId::NullMove, "always", {&SearchSettings::null_move, &SearchSettings::null_move_eval_gate}, {1, 0}},
        {OptionId::NullMove, "NEVER", {&SearchSettings::null_move, &SearchSettings::null_move_eval_gate}, {0, 0}},
        {OptionId::NullMove, "sometimes", {&SearchSettings::null_move, &SearchSettings::null_move_eval_gate}, {1, 1}},
        {OptionId::CheckExtension,
         "evasion",
         {&SearchSettings::extend_checks, &SearchSettings::extend_evasions},
         {0, 1}},
        {OptionId::CheckExtension, "None", {&SearchSettings::extend_checks, &SearchSettings::extend_evasions}, {0, 0}},
        {OptionId::CheckExtension, "both", {&SearchSettings::extend_checks, &SearchSettings::extend_evasions}, {1, 0}},
        {OptionId::ChecksInQuiescence,
         "after nullmove",
         {&SearchSettings::qs_checks, &SearchSettings::qs_checks_after_null},
         {0, 1}},
        {OptionId::ChecksInQuiescence,
         "Never",
         {&SearchSettings::qs_checks, &SearchSettings::qs_checks_after_null},
         {0, 0}},
        {OptionId::ChecksInQuiescence, "", {&SearchSettings::qs_checks, &SearchSettings::qs_checks_after_null}, {1, 1}},
        {OptionId::CompletePV, "false", {&SearchSettings::cut_pv_on_hash, &SearchSettings::cut_pv_on_hash}, {1, 1}},
        {OptionId::NullMoveReduction, "7", {&SearchSettings::null_reduction, &SearchSettings::null_reduction}, {7, 7}},
        // A negative reduction would make null-move searches deeper than their nodes.
        {OptionId::NullMoveReduction, "-5", {&SearchSettings::null_reduction, &SearchSettings::null_reduction}, {0, 0}},
        {OptionId::AspirationWindow,
         "120",
         {&SearchSettings::aspiration_window, &SearchSettings::aspiration_window},
         {120, 120}},
        // Bounded so that "value +/- window" cannot overflow or invert.
        {OptionId::AspirationWindow,
         "-300",
         {&SearchSettings::aspiration_window, &SearchSettings::aspiration_window},
         {0, 0}},
        {OptionId::AspirationWindow,
         "2147483647",
         {&SearchSettings::aspiration_window, &SearchSettings::aspiration_window},
         {60000, 60000}},
    };
    for (const Case &c : cases) {
        options_load_defaults(options());
        options_assign(options(), c.id, c.value);
        load_settings();
        for (int i = 0; i < 2; i++)
            EXPECT_EQ(t->settings.*c.fields[i], c.expected[i]) << OPTION_ROWS[(int)c.id].name << " = " << c.value;
    }
}

TEST_F(SearchTest, RootMovesOrderedByCodeThenTableMoveAndCaptures) {
    load("4k3/8/8/3p4/8/8/8/R3K2N w - - 0 1");
    const Move tt_move = move_from_text(&board, "h1g3");
    tt_save(context->tt, 0, board.key, tt_move, 3, BOUND_LOWER, 0);
    MoveList moves;
    movegen_legal(&board, &moves);
    root_order_moves(t, &moves);
    EXPECT_EQ(moves.moves[0], tt_move);
    // Every other move is quiet: they follow in ascending order of origin, then destination.
    for (int i = 2; i < moves.count; i++) {
        const int a = sq_index(move_origin(moves.moves[i - 1])) * 64 + sq_index(move_target(moves.moves[i - 1]));
        const int b = sq_index(move_origin(moves.moves[i])) * 64 + sq_index(move_target(moves.moves[i]));
        EXPECT_LT(a, b) << i;
    }
}

TEST_F(SearchTest, QuiescenceTerminalPositions) {
    load("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");  // checkmated
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 3, &pv, 1), 3 - SCORE_MATE);
    load("k7/8/1Q6/1K6/8/8/8/8 b - - 0 1");  // stalemate is not detected outside check
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 3, &pv, 1), evaluate(context->eval_params, &board, &t->eval));
    load("8/8/8/8/8/2k5/8/K7 w - - 100 80");  // fifty-move draw comes first
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 3, &pv, 1), 0);
    load("k7/8/1K6/8/8/8/8/1R6 b - - 0 1");  // in check at height 63: the evaluation
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 63, &pv, 1), evaluate(context->eval_params, &board, &t->eval));
}

TEST_F(SearchTest, QuiescenceQuietChecksOnlyWhileChecksLeft) {
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");  // Rd8 mates
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 0, &pv, 1), SCORE_MATE - 1);
    EXPECT_EQ(text_of(pv.moves[0]), "d1d8");
    EXPECT_EQ(quiesce(t, -SCORE_MATE, SCORE_MATE, 0, &pv, 0), evaluate(context->eval_params, &board, &t->eval));
}

TEST_F(SearchTest, QuiescenceCaptureSelection) {
    struct Case {
        const char *fen;
        const char *first_pv_move;  // "" when only the stand-pat value remains
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5"},  // pawn takes queen
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", ""},     // queen takes a pawn-defended pawn: skipped
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q"},  // capture-promotion to a queen
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q"},    // quiet queen promotion, safe
    };
    for (const Case &c : cases) {
        load(c.fen);
        quiesce(t, -SCORE_MATE, SCORE_MATE, 0, &pv, 0);
        EXPECT_EQ(pv.moves[0] == MoveNone ? std::string() : text_of(pv.moves[0]), c.first_pv_move) << c.fen;
    }
}

TEST_F(SearchTest, NodeTerminalPositions) {
    load("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(node_search(t, -SCORE_MATE, SCORE_MATE, 3, 5, &pv, KIND_PRINCIPAL), 5 - SCORE_MATE);
    load("k7/8/1Q6/1K6/8/8/8/8 b - - 0 1");
    EXPECT_EQ(node_search(t, -SCORE_MATE, SCORE_MATE, 3, 5, &pv, KIND_PRINCIPAL), 0);
    // A node whose only pseudo-legal moves are illegal (not a full node, not in check).
    load("k7/p7/P7/8/8/1q6/8/K7 w - - 0 1");
    EXPECT_EQ(node_search(t, -100, 100, 2, 5, &pv, KIND_EXPECT_HIGH), 0);
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(node_search(t, -SCORE_MATE, SCORE_MATE, 3, 63, &pv, KIND_EXPECT_HIGH),
              evaluate(context->eval_params, &board, &t->eval));
}

TEST_F(SearchTest, RepetitionIsDrawnBeforeTheTable) {
    load(START_FEN);
    const char *moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    UndoRecord undo;
    for (const char *m : moves) {
        move_play(&board, move_from_text(&board, m), &undo);
    }
    tt_save(context->tt, 0, board.key, MoveNone, 30, BOUND_EXACT, 500);
    int value = 1;
    EXPECT_EQ(nodes_of(-100, 100, 4, 4, KIND_EXPECT_HIGH, &value), 1);
    EXPECT_EQ(value, 0);
}

TEST_F(SearchTest, TableCutoffs) {
    const char *fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    struct Case {
        int stored_value, stored_depth, stored_bound;
        int kind, complete_pv;
        int cuts;
        const char *why;
    } cases[] = {
        {77, 20, BOUND_EXACT, KIND_EXPECT_HIGH, 0, 1, "exact entry, Complete PV off"},
        {77, 20, BOUND_EXACT, KIND_EXPECT_HIGH, 1, 0, "exact entry inside the window, Complete PV on"},
        {300, 20, BOUND_LOWER, KIND_EXPECT_HIGH, 1, 1, "lower bound above beta"},
        {300, 20, BOUND_LOWER, KIND_PRINCIPAL, 1, 0, "principal nodes never cut"},
        {300, 2, BOUND_LOWER, KIND_EXPECT_HIGH, 1, 0, "too shallow"},
        {SCORE_MATE - 9, 1, BOUND_LOWER, KIND_EXPECT_HIGH, 1, 1, "a mate bound counts at any depth"},
        {-SCORE_MATE + 9, 1, BOUND_UPPER, KIND_EXPECT_LOW, 1, 1, "a mated bound counts at any depth"},
        {-SCORE_MATE + 9, 1, BOUND_LOWER, KIND_EXPECT_LOW, 1, 0, "but only with its own bound bit"},
    };
    for (const Case &c : cases) {
        SetUp();
        options_assign(options(), OptionId::CompletePV, c.complete_pv ? "true" : "false");
        load_settings();
        load(fen);
        tt_save(context->tt, 0, board.key, MoveNone, c.stored_depth, c.stored_bound, c.stored_value);
        int value = 0;
        const int64_t nodes = nodes_of(-100, 100, 5, 4, c.kind, &value);
        EXPECT_EQ(nodes == 1, c.cuts == 1) << c.why;
        if (c.cuts) {
            EXPECT_EQ(value, value_from_tt(c.stored_value, 4)) << c.why;
        }
    }
}

TEST_F(SearchTest, NullMoveConditions) {
    // At depth 2 the children cannot try a null move themselves (depth 1), so the node count
    // changes with the option exactly when this node tries one.
    struct Case {
        const char *fen;
        int beta, kind;
        const char *null_move;
        int tried;
        const char *why;
    } cases[] = {
        {"4k3/8/8/8/8/8/PPP5/RNB1K3 w - - 0 1", -200, KIND_EXPECT_HIGH, "Fail High", 1, "pieces, eval above beta"},
        {"4k3/8/8/8/8/8/PPP5/RNB1K3 w - - 0 1", 2000, KIND_EXPECT_HIGH, "Fail High", 0, "eval below beta"},
        {"4k3/8/8/8/8/8/PPP5/RNB1K3 w - - 0 1", 2000, KIND_EXPECT_HIGH, "Always", 1, "no gate with Always"},
        {"4k3/8/8/8/8/8/PPP5/RNB1K3 w - - 0 1", -200, KIND_PRINCIPAL, "Fail High", 0, "principal node"},
        {"4k3/8/8/8/8/8/PPP5/RNB1K3 w - - 0 1", SCORE_MATE - 50, KIND_EXPECT_HIGH, "Always", 0, "mate-score beta"},
        {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", -2000, KIND_EXPECT_HIGH, "Fail High", 0, "king and pawns"},
        {"4k3/8/8/8/8/8/PPP1r3/RNB1K3 w - - 0 1", -2000, KIND_EXPECT_HIGH, "Always", 0, "in check"},
    };
    for (const Case &c : cases) {
        int64_t counts[2];
        for (int on = 0; on < 2; on++) {
            SetUp();
            options_assign(options(), OptionId::NullMove, on ? c.null_move : "Never");
            load_settings();
            load(c.fen);
            counts[on] = nodes_of(c.beta - 1, c.beta, 2, 3, c.kind);
        }
        EXPECT_EQ(counts[0] != counts[1], c.tried == 1) << c.why;
    }
}

TEST_F(SearchTest, NullMoveVerificationAndMaterialTests) {
    struct Case {
        const char *fen;
        int has_pieces, verify;
    } cases[] = {
        {START_FEN, 1, 0},
        {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", 0, 1},
        {"4k3/pppp4/8/8/8/8/8/1N2K3 w - - 0 1", 1, 1},    // one minor, no rook or queen
        {"r3k3/pppp4/8/8/8/8/8/1NB1K3 b - - 0 1", 1, 0},  // rook against two minors
        {"rn2k3/pppp4/8/8/8/8/8/1NB1K3 w - - 0 1", 1, 0},
    };
    for (const Case &c : cases) {
        load(c.fen);
        EXPECT_EQ(node_side_has_pieces(&board), c.has_pieces) << c.fen;
        EXPECT_EQ(node_null_needs_verification(&board), c.verify) << c.fen;
    }
}

TEST_F(SearchTest, ChildDepthExtensions) {
    options_assign(options(), OptionId::CheckExtension, "Evasion");
    options_assign(options(), OptionId::PawnPushExtension, "true");
    load_settings();
    load("k7/8/4P3/8/8/8/8/4K3 w - - 0 1");
    const Move push = move_from_text(&board, "e6e7");
    EXPECT_EQ(node_child_depth(t, 5, move_from_text(&board, "e1d1"), 0, 0), 4);
    EXPECT_EQ(node_child_depth(t, 5, move_from_text(&board, "e1d1"), 1, 1), 5);  // two extensions, clamped
    EXPECT_EQ(node_child_depth(t, 5, push, 0, 0), 5);                            // safe push to the seventh
    load("k7/8/4P1n1/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(node_child_depth(t, 5, push, 0, 0), 4);  // e7 is lost to the knight
    EXPECT_EQ(node_child_depth(t, 0, push, 1, 1), 0);

    options_assign(options(), OptionId::CheckExtension, "Check");
    options_assign(options(), OptionId::PawnPushExtension, "false");
    load_settings();
    load("k7/8/8/8/8/8/8/1R2K3 w - - 0 1");
    EXPECT_EQ(node_child_depth(t, 5, move_from_text(&board, "b1a1"), 0, 0), 5);  // gives check
    EXPECT_EQ(node_child_depth(t, 5, move_from_text(&board, "b1c1"), 0, 0), 4);
}

TEST_F(SearchTest, AspirationWindows) {
    const char *fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    MoveList moves;
    load(fen);
    movegen_legal(&board, &moves);
    const int exact = root_search(t, &moves, 3, 1);

    options_assign(options(), OptionId::AspirationSearch, "true");
    options_assign(options(), OptionId::AspirationWindow, "50");
    load_settings();
    // Around the right value: every move failing low gets the window's lower edge.
    t->best.value = exact;
    EXPECT_EQ(root_search(t, &moves, 3, 0), exact);
    EXPECT_EQ(moves.values[moves.count - 1], exact - 50);
    // Far off: the narrow try fails and the full window decides.
    t->best.value = exact + 500;
    EXPECT_EQ(root_search(t, &moves, 3, 0), exact);
    EXPECT_EQ(moves.values[moves.count - 1], -SCORE_MATE);
    // Around a mate score the window ends one point past it.
    load("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
    movegen_legal(&board, &moves);
    t->best.value = SCORE_MATE - 3;
    EXPECT_EQ(root_search(t, &moves, 4, 0), SCORE_MATE - 3);
    EXPECT_EQ(moves.values[moves.count - 1], SCORE_MATE - 4);
}

TEST_F(SearchTest, DepthOneGivesExactSortedValues) {
    MoveList moves;
    load("r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3");
    movegen_legal(&board, &moves);
    root_search(t, &moves, 1, 1);
    for (int i = 1; i < moves.count; i++) EXPECT_GE(moves.values[i - 1], moves.values[i]);
    EXPECT_EQ(t->best.move, moves.moves[0]);
    EXPECT_EQ(t->best.value, moves.values[0]);
    EXPECT_EQ(t->best.bound, BOUND_EXACT);
}

TEST_F(SearchTest, DriverStopRules) {
    struct Case {
        const char *fen, *go;
        int last_depth;  // the last iteration, which reports a best move first thing
        const char *why;
    } cases[] = {
        {"7k/8/8/8/8/8/6q1/7K w - - 0 1", "go depth 30", 4, "a single legal move"},
        {START_FEN, "go depth 0", 1, "depth 0 completes iteration 1"},
        {START_FEN, "go movetime 0", 1, "movetime 0 completes iteration 1"},
        {START_FEN, "go wtime 500", 1, "a clock with no budget"},
        {START_FEN, "go depth 3", 3, "depth 3"},
    };
    for (const Case &c : cases) {
        SetUp();
        run(c.fen, c.go);
        EXPECT_EQ(t->best.depth, c.last_depth) << c.why;
        EXPECT_NE(t->best.move, MoveNone) << c.why;
    }
    // No legal move: the search ends with no best move, after iteration 4 whatever depth was
    // asked for (each iteration counts its root node and nothing else), or after the last
    // iteration when the search is open-ended.
    struct NoMove {
        const char *go;
        int64_t iterations;
    } no_move[] = {{"go depth 10", 4}, {"go depth 2", 4}, {"go infinite", 47}};
    for (const NoMove &c : no_move) {
        SetUp();
        run("k7/8/1Q6/1K6/8/8/8/8 b - - 0 1", c.go);
        EXPECT_EQ(t->best.move, MoveNone) << c.go;
        EXPECT_EQ(context->progress.nodes, c.iterations) << c.go;
    }
}

// Threads: one starts no helper; more start the missing helpers once and park them, fewer
// release the surplus at the next search; the main thread's answer is a legal move and the
// reported count is every thread's nodes.
TEST_F(SearchTest, HelperThreadsStartOnceAndTheirNodesCount) {
    struct Case {
        const char *threads;
        int helpers;  // started so far, after the search
    } cases[] = {{"1", 0}, {"4", 3}, {"4", 3}, {"2", 1}, {"8", 7}, {"1", 0}};
    const char *const fens[] = {START_FEN, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"};
    for (const Case &c : cases) {
        for (const char *fen : fens) {
            SetUp();
            options_assign(options(), OptionId::Threads, c.threads);
            run(fen, "go depth 7");
            EXPECT_EQ(pool_helper_count(context->pool), c.helpers) << c.threads;
            MoveList legal;
            movegen_legal(&context->request.board, &legal);
            bool found = false;
            for (int i = 0; i < legal.count; i++) found |= legal.moves[i] == t->best.move;
            EXPECT_TRUE(found) << c.threads << " " << fen;
            int64_t sum = t->nodes;
            for (int i = 0; i < context->state.helpers; i++) sum += pool_helper(context->pool, i)->nodes;
            EXPECT_EQ(context->state.helpers, std::atoi(c.threads) - 1);
            EXPECT_EQ(context->progress.nodes, sum) << c.threads;
        }
    }
}

// Several lines beside helpers: a helper that searched the first line alone, or any helper
// deeper than the main thread, left bounds of deeper searches that made the main thread's lines
// fail high on null windows and search again, until the search grew past any bound. With one
// thread each of these takes about 1.2 M nodes; the node cap is ten times that, and a search
// that reaches depth 10 ends below it.
TEST_F(SearchTest, SeveralLinesWithHelpersCostAboutWhatOneThreadDoes) {
    const char *const fens[] = {"8/8/4k3/8/2p5/8/8/R3K3 w - - 0 1", "8/2k5/8/8/8/8/3P4/4K2R w - - 0 1"};
    for (const char *threads : {"2", "4"}) {
        for (const char *fen : fens) {
            SetUp();
            options_assign(options(), OptionId::Threads, threads);
            options_assign(options(), OptionId::MultiPV, "3");
            run(fen, "go depth 10 nodes 12000000");
            EXPECT_LT(context->progress.nodes, 12000000) << threads << " " << fen;
            EXPECT_EQ(t->best.depth, 10) << threads << " " << fen;
        }
    }
}

// With helpers a single-line iteration may end with the result of a helper that completed it
// first. Whichever thread's it is, the last line sent before an iteration's end line is of that
// iteration, and it is the answer: its move, score and whole line.
TEST_F(SearchTest, WithHelpersTheLastLineOfEachIterationIsItsResult) {
    struct Sent {
        std::vector<std::string> lines;
    } sent;
    const char *const fens[] = {START_FEN, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
    for (const char *threads : {"4", "8"}) {
        for (const char *fen : fens) {
            for (int repeat = 0; repeat < (TEST_SLOW_BUILD ? 1 : 3); repeat++) {
                SetUp();
                options_assign(options(), OptionId::Threads, threads);
                sent.lines.clear();
                context->request.outlets.send_line = [](void *owner, const char *line) {
                    static_cast<Sent *>(owner)->lines.push_back(line);
                };
                context->request.outlets.owner = &sent;
                run(fen, TEST_SLOW_BUILD ? "go depth 7" : "go depth 9");
                std::string last;
                int iterations = 0;
                for (const std::string &line : sent.lines) {
                    if (line.find(" pv ") != std::string::npos) last = line;
                    int depth;
                    char rest[16];
                    if (std::sscanf(line.c_str(), "info depth %d seldepth %*d time %*d nodes %*d%15s", &depth, rest) ==
                            1 &&
                        line.find(" time ") != std::string::npos && line.find(" pv ") == std::string::npos) {
                        iterations++;
                        EXPECT_EQ(last.rfind("info depth " + std::to_string(depth) + " ", 0), 0u)
                            << threads << " " << fen << "\n"
                            << last;
                    }
                }
                const int depth = TEST_SLOW_BUILD ? 7 : 9;
                EXPECT_EQ(iterations, depth) << threads << " " << fen;
                char pv_text[1024];
                pv_to_text(&context->request.board, &t->best.pv, pv_text, sizeof pv_text);
                EXPECT_EQ(last.substr(last.find(" pv ") + 4), pv_text) << threads << " " << fen;
                EXPECT_EQ(t->best.pv.moves[0], t->best.move);
                EXPECT_EQ(t->best.depth, depth);
            }
        }
    }
    context->request.outlets = SearchOutlets{nullptr, nullptr, nullptr};
}

TEST_F(SearchTest, ValueDropCancelsAPlannedStop) {
    t->root.previous_value = 100;
    t->root.stop_wanted = 1;
    t->root.easy_move = 1;
    t->best.depth = 5;
    t->best.value = 50;  // 50 below: a drop
    stop_note_best(t);
    EXPECT_EQ(t->root.value_dropped, 1);
    EXPECT_EQ(t->root.stop_wanted, 0);
    EXPECT_EQ(t->root.easy_move, 0);
    t->best.value = 51;
    stop_note_best(t);
    EXPECT_EQ(t->root.value_dropped, 0);
    t->root.value_dropped = 1;
    t->best.depth = 1;  // not judged in the first iteration
    t->best.value = -500;
    stop_note_best(t);
    EXPECT_EQ(t->root.value_dropped, 1);
}

// The driver's report lines character for character, on a stopped timer that reads 2.5 s of
// wall-clock time and 1.25 s of CPU time.
TEST_F(SearchTest, ReportLinesExactly) {
    context->request.outlets.send_line = [](void *, const char *line) { std::printf("%s\n", line); };
    Timer *timer = &context->progress.timer;
    timer_clear(timer);
    timer->wall_total = 2.5;
    timer->cpu_total = 1.25;
    t->max_height = 12;
    t->nodes = 12345;  // the refresh takes the count from the thread records
    Board start = start_board();
    const Move e4 = move_from_text(&start, "e2e4");
    UndoRecord undo;
    move_play(&start, e4, &undo);
    t->best.pv.moves[0] = e4;
    t->best.pv.moves[1] = move_from_text(&start, "e7e5");
    t->best.pv.moves[2] = MoveNone;
    t->best.move = e4;
    t->best.depth = 7;
    struct Case {
        int value, bound;
        const char *line;
    } cases[] = {
        {35, BOUND_EXACT, "info depth 7 seldepth 12 score cp 35 time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {-20, BOUND_LOWER,
         "info depth 7 seldepth 12 score cp -20 lowerbound time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {35, BOUND_UPPER,
         "info depth 7 seldepth 12 score cp 35 upperbound time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {SCORE_MATE - 3, BOUND_EXACT,
         "info depth 7 seldepth 12 score mate 2 time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {SCORE_MATE - 1, BOUND_LOWER,
         "info depth 7 seldepth 12 score mate 1 lowerbound time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {-SCORE_MATE + 4, BOUND_UPPER,
         "info depth 7 seldepth 12 score mate -2 upperbound time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {SCORE_MATE, BOUND_EXACT,
         "info depth 7 seldepth 12 score cp 30000 time 2500 nodes 12345 nps 4938 pv e2e4 e7e5\n"},
        {35, 0, ""},  // no bound, no line
    };
    for (const Case &c : cases) {
        t->best.value = c.value;
        t->best.bound = c.bound;
        testing::internal::CaptureStdout();
        report_new_best(t);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.value;
    }

    t->root.current_move = e4;
    t->root.current_index = 2;
    testing::internal::CaptureStdout();
    report_current_move(t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info currmove e2e4 currmovenumber 3\n");

    testing::internal::CaptureStdout();
    report_progress(context);
    report_progress(context);  // less than a second after the previous one: nothing
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info time 2500 nodes 12345 nps 4938 cpuload 500\ninfo hashfull 0\n");
    EXPECT_EQ(context->state.last_report_time, 2.5);

    // Under one second: neither the current move nor the progress line.
    timer->wall_total = 0.5;
    context->state.last_report_time = 0;
    testing::internal::CaptureStdout();
    report_current_move(t);
    report_progress(context);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(context->progress.nps, 24690);  // the real rate, under a second too
}

TEST_F(SearchTest, GoBudgets) {
    struct Case {
        const char *fen, *go;
        int timed;
        double soft, hard;
        int depth_capped, depth_cap, open_ended;
    } cases[] = {
        {START_FEN, "go wtime 60000 btime 1", 1, 56.0 / 30, 28, 0, 0, 0},
        {START_FEN, "go wtime 60000 movestogo 1", 1, 56, 56, 0, 0, 0},
        {START_FEN, "go wtime 10000 winc 1000", 1, 1.25, 8.5, 0, 0, 0},
        {START_FEN, "go wtime 10000 winc 1000 movestogo 0", 1, 1.25, 8.5, 0, 0, 0},
        {START_FEN, "go wtime 500", 1, 0, 0, 0, 0, 0},
        {START_FEN, "go movetime 2000", 1, 10, 2, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "go wtime 60000", 0, 0, 0, 0, 0, 0},
        {START_FEN, "go depth 0", 0, 0, 0, 1, 0, 0},
        {START_FEN, "go mate 3", 0, 0, 0, 1, 5, 0},
        {START_FEN, "go mate 3 depth 4", 0, 0, 0, 1, 4, 0},
        {START_FEN, "go nodes 5000 depth 2", 0, 0, 0, 1, 2, 0},
        {START_FEN, "go infinite depth 3", 0, 0, 0, 1, 3, 1},
        {START_FEN, "go ponder wtime 60000", 1, 56.0 / 30, 28, 0, 0, 1},
        {START_FEN, "go searchmoves e2e4 d2d4", 0, 0, 0, 0, 0, 0},
        {START_FEN, "go ", 0, 0, 0, 0, 0, 0},
        // Figures beyond the int range saturate instead of wrapping.
        {START_FEN, "go wtime 4294967296 movestogo 1", 1, 2147483.647 * 0.95 - 1, 2147483.647 * 0.95 - 1, 0, 0, 0},
        {START_FEN, "go depth 4294967295", 0, 0, 0, 1, INT_MAX, 0},
        {START_FEN, "go mate 2000000000", 0, 0, 0, 1, INT_MAX, 0},
    };
    for (const Case &c : cases) {
        board_from_fen(&context->request.board, c.fen);
        char line[128];
        std::strcpy(line, c.go);
        parse_go(context, line);
        const SearchLimits *l = &context->request.limits;
        EXPECT_EQ(l->timed, c.timed) << c.go;
        EXPECT_NEAR(l->soft_time, c.soft, 1e-9) << c.go;
        EXPECT_NEAR(l->hard_time, c.hard, 1e-9) << c.go;
        EXPECT_EQ(l->depth_capped, c.depth_capped) << c.go;
        EXPECT_EQ(l->depth_cap, c.depth_cap) << c.go;
        EXPECT_EQ(l->open_ended, c.open_ended) << c.go;
    }
    // With the Ponder option on, every clock search uses the ponder ratio (125 %).
    options_assign(options(), OptionId::Ponder, "true");
    board_from_fen(&context->request.board, START_FEN);
    char line[] = "go wtime 60000";
    parse_go(context, line);
    EXPECT_NEAR(context->request.limits.soft_time, 56.0 / 30 * 1.25, 1e-9);
}

// The clock rule's reserve is 95 % of the clock less the "Move Overhead"; the rest of the rule
// is the same whatever the overhead ("movetime" takes no overhead off).
TEST_F(SearchTest, GoBudgetsFollowTheMoveOverhead) {
    struct Budget {
        double soft, hard;
    };
    struct Case {
        const char *go;
        Budget by_overhead[3];  // "Move Overhead" 1000 (the default), 0 and 50
    } cases[] = {
        {"go wtime 60000 btime 1", {{56.0 / 30, 28}, {57.0 / 30, 28.5}, {56.95 / 30, 28.475}}},
        {"go wtime 60000 movestogo 1", {{56, 56}, {57, 57}, {56.95, 56.95}}},
        {"go wtime 10000 winc 1000", {{37.5 / 30, 8.5}, {38.5 / 30, 9.5}, {38.45 / 30, 9.45}}},
        {"go wtime 500", {{0, 0}, {0.475 / 30, 0.2375}, {0.425 / 30, 0.2125}}},
        {"go wtime 40", {{0, 0}, {0.038 / 30, 0.019}, {0, 0}}},  // the reserve never goes below 0
        {"go movetime 2000", {{10, 2}, {10, 2}, {10, 2}}},
    };
    const char *overheads[3] = {"1000", "0", "50"};
    board_from_fen(&context->request.board, START_FEN);
    for (int o = 0; o < 3; o++) {
        options_assign(options(), OptionId::MoveOverhead, overheads[o]);
        for (const Case &c : cases) {
            char line[128];
            std::strcpy(line, c.go);
            parse_go(context, line);
            const SearchLimits *l = &context->request.limits;
            EXPECT_EQ(l->timed, 1) << c.go;
            EXPECT_NEAR(l->soft_time, c.by_overhead[o].soft, 1e-9) << c.go << ", overhead " << overheads[o];
            EXPECT_NEAR(l->hard_time, c.by_overhead[o].hard, 1e-9) << c.go << ", overhead " << overheads[o];
        }
    }
    // A negative overhead (set unchecked, as the tool's --set does) counts as none.
    options_assign(options(), OptionId::MoveOverhead, "-500");
    char line[] = "go wtime 60000 movestogo 1";
    parse_go(context, line);
    EXPECT_NEAR(context->request.limits.hard_time, 57, 1e-9);
}

// The death test's Engine, of its own.
class SearchDeath : public EngineTest {};

TEST_F(SearchDeath, GoKeywordWithoutValueIsFatal) {
    char line[] = "go wtime";
    EXPECT_EXIT(parse_go(&e->search, line), ::testing::ExitedWithCode(1), "^parse_go\\(\\): missing argument\n$");
}

}  // namespace
