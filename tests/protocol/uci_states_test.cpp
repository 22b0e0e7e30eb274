// Which commands act while a search runs or its best move is held back.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/engine_session.h"

using Lines = std::vector<std::string>;

static const char *const STALEMATE = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";

class States : public EngineSession {
  protected:
    static int count_prefix(const Lines &lines, const std::string &prefix) {
        int n = 0;
        for (const std::string &line : lines) n += line.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// A search that waits for "stop" cannot wait for a command as well (the "stop" comes after
// it): each command that needs the idle engine is refused with a line that says why, and
// changes nothing.
TEST_F(States, CommandsThatChangeStateAreRefusedAloudDuringASearchUntilStop) {
    engine_send(&engine, "go infinite");
    engine_send(&engine, "isready");
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    const char *const refused[][2] = {
        {STALEMATE, "position"},  // the position stays
        {"setoption name Ponder value x", "setoption"},
        {"go depth 1", "go"},  // no second search
        {"ucinewgame", "ucinewgame"},
        {"d", "d"},
    };
    for (const auto &c : refused) {
        engine_send(&engine, c[0]);
        engine_send(&engine, "isready");
        const Lines out = engine_read_until(&engine, "readyok");
        EXPECT_EQ(count_prefix(out, std::string("info string ") + c[1] +
                                        " ignored: this search ends only with stop or ponderhit"),
                  1)
            << c[0];
    }
    engine_send(&engine, "uci");  // answered during the search
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "uciok"), "uciok"));
    engine_send(&engine, "stop");
    Lines out = engine_read_until(&engine, "bestmove");
    ASSERT_TRUE(engine_matched(out, "bestmove"));
    EXPECT_NE(out.back(), "bestmove 0000");
    EXPECT_EQ(count_prefix(out, "info time "), 1);
    EXPECT_EQ(count_prefix(out, "info hashfull "), 1);

    // Nothing more arrives: the refused "go" never ran.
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

// A search that ends by itself (depth, nodes, a clock; a pondering search once "ponderhit"
// came) holds the first such command and carries it out after its answer, reading nothing
// more until then: a script's lines run in their order, as if each waited for the one before.
TEST_F(States, CommandsDuringASearchThatEndsByItselfRunAfterItsAnswer) {
    const char *const starts[][2] = {
        {"go depth 7", nullptr},
        {"go nodes 100000", nullptr},
        {"go ponder wtime 3000 btime 3000", "ponderhit"},
    };
    for (const auto &start : starts) {
        SCOPED_TRACE(start[0]);
        engine_send(&engine, "position startpos");
        engine_send(&engine, start[0]);
        if (start[1] != nullptr) engine_send(&engine, start[1]);
        engine_send(&engine, STALEMATE);
        engine_send(&engine, "setoption name UCI_ShowWDL value true");
        engine_send(&engine, "go depth 1");
        engine_send(&engine, "isready");
        Lines out = engine_read_until(&engine, "bestmove");
        ASSERT_TRUE(engine_matched(out, "bestmove"));
        EXPECT_NE(out.back(), "bestmove 0000");      // the start position's answer
        EXPECT_EQ(count_prefix(out, "readyok"), 0);  // the "isready" comes after the second search
        EXPECT_EQ(count_prefix(out, "info string"), 0);
        out = engine_read_until(&engine, "readyok");
        ASSERT_TRUE(engine_matched(out, "readyok"));
        EXPECT_EQ(count_prefix(out, "info depth 0 score cp 0 wdl 0 1000 0"), 1);  // the option, then the stalemate
        EXPECT_EQ(count_prefix(out, "bestmove 0000"), 1);
        engine_send(&engine, "setoption name UCI_ShowWDL value false");
    }
    // A held option leaves the engine listening: "isready" and "stop" still act at once, and the
    // option is set once the search has answered.
    engine_send(&engine, "position startpos");
    engine_send(&engine, "go depth 40");
    engine_send(&engine, "setoption name UCI_ShowWDL value true");
    engine_send(&engine, "isready");
    ASSERT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    engine_send(&engine, "stop");
    ASSERT_TRUE(engine_matched(engine_read_until(&engine, "bestmove"), "bestmove"));
    engine_send(&engine, STALEMATE);
    engine_send(&engine, "go depth 1");
    Lines wdl = engine_read_until(&engine, "bestmove");
    EXPECT_EQ(count_prefix(wdl, "info depth 0 score cp 0 wdl 0 1000 0"), 1);
    engine_send(&engine, "setoption name UCI_ShowWDL value false");
    // A count may run for hours, ended by "stop": a command cannot wait for it.
    engine_send(&engine, "position startpos");
    engine_send(&engine, "go perft 20");
    engine_send(&engine, STALEMATE);
    engine_send(&engine, "stop");
    engine_send(&engine, "isready");
    Lines out = engine_read_until(&engine, "readyok");
    EXPECT_EQ(count_prefix(out, "info string position ignored: go perft counts until its total or stop"), 1);
    engine_send(&engine, "go perft 1");
    out = engine_read_until(&engine, "nodes ");
    ASSERT_TRUE(engine_matched(out, "nodes 20 "));  // still the start position
}

// The EXAMPLES of the man page, piped as they stand: every "go" has its search and answer, in
// turn, with the options and positions sent before it.
TEST_F(States, ManPageExamplesPipedGiveTheirSession) {
    std::ifstream file(std::string(TOVEL_TEST_DATA) + "/../../man/tovel.6.in");
    std::stringstream page;
    page << file.rdbuf();
    const std::string text = page.str();
    const size_t from = text.find("\n.SH EXAMPLES\n"), to = text.find("\n.SH ", from + 1);
    ASSERT_NE(from, std::string::npos);
    std::istringstream examples(text.substr(from, to - from));
    std::string input;
    int in_block = 0;
    for (std::string line; std::getline(examples, line);) {
        if (line == ".nf" || line == ".fi") {
            in_block = line == ".nf";
        } else if (in_block && line.rfind("$ ", 0) != 0) {
            input += line + "\n";
        }
    }
    ASSERT_NE(input.find("go "), std::string::npos);
    const char *const args[] = {nullptr};
    std::string out, err;
    ASSERT_EQ(process_run(TOVEL_ENGINE_PATH, args, input, &out, &err), 0) << err;
    EXPECT_EQ(err, "");
    Lines lines;
    std::istringstream output(out);
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    EXPECT_EQ(count_prefix(lines, "bestmove"), 2) << out;
    EXPECT_EQ(count_prefix(lines, "info string"), 0) << out;  // every option taken
    // The game's move (no ranks), then three lines of the start position among its three
    // moves; the end of input stops that search as "quit" does.
    size_t second = 0;
    while (second < lines.size() && lines[second].rfind("bestmove", 0) != 0) second++;
    ASSERT_LT(second, lines.size());
    EXPECT_GT(count_prefix(Lines(lines.begin(), lines.begin() + second), "info depth 3 seldepth"), 0);
    std::set<std::string> first_moves;
    for (size_t i = second; i < lines.size(); i++) {
        const size_t pv = lines[i].find(" pv ");
        if (pv == std::string::npos) continue;
        EXPECT_NE(lines[i].find(" multipv "), std::string::npos) << lines[i];
        first_moves.insert(lines[i].substr(pv + 4, 4));
    }
    EXPECT_EQ(first_moves, (std::set<std::string>{"d2d4", "e2e4", "g1f3"}));
}

TEST_F(States, HeldBackBestMoveWaitsForStopOrPonderhit) {
    for (const char *release : {"stop", "ponderhit"}) {
        // Without legal moves the search ends at once, but "infinite" holds its answer back.
        engine_send(&engine, STALEMATE);
        engine_send(&engine, "go infinite");
        engine_send(&engine, "isready");
        Lines out = engine_read_until(&engine, "readyok");
        EXPECT_EQ(count_prefix(out, "bestmove"), 0) << release;
        engine_send(&engine, "go depth 1");  // refused while held back: no second search
        engine_send(&engine, release);
        out = engine_read_until(&engine, "bestmove");
        ASSERT_TRUE(engine_matched(out, "bestmove")) << release;
        EXPECT_EQ(count_prefix(out, "info string go ignored: the best move waits for stop or ponderhit"), 1);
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
