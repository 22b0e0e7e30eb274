// Which commands act while a search runs or its best move is held back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

using Lines = std::vector<std::string>;

static const char *const STALEMATE = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

class States : public ::testing::Test {
  protected:
    EngineProcess engine;
    void SetUp() override { ASSERT_TRUE(engine_start_session(&engine)); }
    void TearDown() override { engine_stop(&engine); }

    static int count_prefix(const Lines &lines, const std::string &prefix) {
        int n = 0;
        for (const std::string &line : lines) n += line.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

TEST_F(States, CommandsThatChangeStateAreDroppedDuringASearch) {
    engine_send(&engine, "go infinite");
    engine_send(&engine, "isready");
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    engine_send(&engine, STALEMATE);                        // dropped: the position stays
    engine_send(&engine, "setoption name Ponder value x");  // dropped
    engine_send(&engine, "go depth 1");                     // dropped: no second search
    engine_send(&engine, "ucinewgame");
    engine_send(&engine, "uci");  // answered during the search
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "uciok"), "uciok"));
    engine_send(&engine, "stop");
    Lines out = engine_read_until(&engine, "bestmove");
    ASSERT_TRUE(engine_matched(out, "bestmove"));
    EXPECT_NE(out.back(), "bestmove 0000");
    EXPECT_EQ(count_prefix(out, "info time "), 1);
    EXPECT_EQ(count_prefix(out, "info hashfull "), 1);

    // Nothing more arrives: the dropped "go" never ran.
    engine_send(&engine, "isready");
    out = engine_read_until(&engine, "readyok");
    EXPECT_EQ(count_prefix(out, "bestmove"), 0);
    engine_send(&engine, "uci");
    Lines listing = engine_read_until(&engine, "uciok");
    EXPECT_EQ(count_prefix(listing, "option name Ponder type check default false"), 1);
    engine_send(&engine, "go depth 1");
    out = engine_read_until(&engine, "bestmove");
    ASSERT_TRUE(engine_matched(out, "bestmove"));
    EXPECT_NE(out.back(), "bestmove 0000");  // still the start position
}

TEST_F(States, HeldBackBestMoveWaitsForStopOrPonderhit) {
    for (const char *release : {"stop", "ponderhit"}) {
        // Without legal moves the search ends at once, but "infinite" holds its answer back.
        engine_send(&engine, STALEMATE);
        engine_send(&engine, "go infinite");
        engine_send(&engine, "isready");
        Lines out = engine_read_until(&engine, "readyok");
        EXPECT_EQ(count_prefix(out, "bestmove"), 0) << release;
        engine_send(&engine, "go depth 1");  // dropped while held back
        engine_send(&engine, release);
        out = engine_read_until(&engine, "bestmove");
        ASSERT_TRUE(engine_matched(out, "bestmove")) << release;
        EXPECT_EQ(out.back(), "bestmove 0000");
        engine_send(&engine, "stop");  // nothing left to release
        engine_send(&engine, "isready");
        out = engine_read_until(&engine, "readyok");
        EXPECT_EQ(out, Lines{"readyok"}) << release;
    }
}

TEST_F(States, QuitWhileAMoveIsHeldBackSendsItFirst) {
    // "go infinite" on a mate in one ends by itself; its best move waits for "stop", "ponderhit"
    // or "quit".
    engine_send(&engine, "position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
    engine_send(&engine, "go infinite depth 2");
    engine_send(&engine, "isready");
    engine_read_until(&engine, "readyok");
    EXPECT_EQ(count_prefix(engine_read_quiet(&engine, 200), "bestmove"), 0);
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
    EXPECT_EQ(count_prefix(engine_read_quiet(&engine, 100), "bestmove"), 1);
}

// What the engine refuses by ending: a FEN it cannot read and a "go" keyword without its
// value, each with its message as one whole line on standard error, and exit status 1.
TEST_F(States, RefusalsEndTheEngineWithTheirMessageLine) {
    const struct {
        const char *line, *message;
    } cases[] = {
        {"position fen not/a/fen w - - 0 1", "board_from_fen(): bad FEN (pos=1)\n"},
        // Runs of white space are one separator: the place is counted in the FEN so read.
        {"position fen 8/8/8/4k3/8/8/8/4K3 \t x  - - 0 1", "board_from_fen(): bad FEN (pos=20)\n"},
        {"go wtime", "parse_go(): missing argument\n"},
        {"go depth 3 movetime \t", "parse_go(): missing argument\n"},
    };
    for (const auto &c : cases) {
        EngineProcess e;
        ASSERT_TRUE(engine_start_session(&e));
        engine_send(&e, c.line);
        EXPECT_EQ(engine_wait_exit(&e), 1) << c.line;
        EXPECT_EQ(e.errors, c.message) << c.line;
        engine_stop(&e);
    }
}

TEST_F(States, PositionWithTheSideNotToMoveInCheckEndsTheEngineNamingIt) {
    engine_send(&engine, "position fen 4k3/8/8/8/8/8/8/r3K3 b - - 0 1");
    EXPECT_EQ(engine_wait_exit(&engine), 1);
    EXPECT_EQ(engine.errors, "board_from_fen(): illegal position: the side not to move is in check\n");
}

// A long "go perft" reads its input as a search does: "stop" cuts it short (the engine then
// answers as before), "quit" and the end of input end the engine within a fraction of a second.
TEST_F(States, LongPerftIsCutByStopQuitAndEndOfInput) {
    engine_send(&engine, "go perft 20");
    engine_send(&engine, "isready");
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    engine_send(&engine, "stop");
    engine_send(&engine, "go perft 2");
    Lines out = engine_read_until(&engine, "nodes ");
    ASSERT_TRUE(engine_matched(out, "nodes 400 "));

    for (int quit : {1, 0}) {
        SCOPED_TRACE(quit ? "quit" : "end of input");
        EngineProcess e;
        ASSERT_TRUE(engine_start_session(&e));
        engine_send(&e, "go perft 20");
        engine_send(&e, "isready");
        EXPECT_TRUE(engine_matched(engine_read_until(&e, "readyok"), "readyok"));
        if (quit)
            engine_send(&e, "quit");
        else
            engine_close_input(&e);
        EXPECT_EQ(engine_wait_exit(&e), 0);
        engine_stop(&e);
    }
}

// Helpers started, all given back, started again: the exit still stops and joins them once,
// whether the engine ends by "quit" or by refusing a position.
TEST_F(States, ThreadsLoweredAndRaisedAgainExitCleanly) {
    for (int refuse : {0, 1}) {
        SCOPED_TRACE(refuse ? "refused position" : "quit");
        EngineProcess e;
        ASSERT_TRUE(engine_start_session(&e));
        for (const char *threads : {"2", "1", "2"}) {
            engine_send(&e, std::string("setoption name Threads value ") + threads);
            engine_send(&e, "go depth 3");
            ASSERT_TRUE(engine_matched(engine_read_until(&e, "bestmove"), "bestmove")) << threads;
        }
        engine_send(&e, refuse ? "position fen not/a/fen w - - 0 1" : "quit");
        EXPECT_EQ(engine_wait_exit(&e), refuse ? 1 : 0);
        if (refuse)
            EXPECT_EQ(e.errors.rfind("board_from_fen(): bad FEN (pos=", 0), 0u) << e.errors;
        else
            EXPECT_EQ(e.errors, "");
        engine_stop(&e);
    }
}
