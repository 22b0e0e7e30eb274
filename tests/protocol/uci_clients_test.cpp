// The engine as interfaces, tournament runners and scripts drive it through pipes: their line
// endings, their short forms and the keywords and options they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "support/engine_process.h"
#include "support/engine_session.h"
#include "tovel_version.h"

constexpr long long SLACK_MS = TEST_TIME_SLACK_MS;

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool starts_with(const std::string &line, const std::string &prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

int count_prefix(const Lines &lines, const std::string &prefix) {
    int n = 0;
    for (const std::string &line : lines) n += starts_with(line, prefix);
    return n;
}

// The move of the "bestmove" line when it is legal in fen; MoveNone otherwise.
Move legal_best_move(const std::string &line, const char *fen) {
    std::istringstream words(line);
    std::string word, best;
    words >> word >> best;
    if (word != "bestmove") return MoveNone;
    static Board board;
    board_from_fen(&board, fen);
    MoveList legal;
    movegen_legal(&board, &legal);
    const Move move = move_from_text(&board, best.c_str());
    for (int i = 0; i < legal.count; i++)
        if (legal.moves[i] == move && move != MoveNone) return move;
    return MoveNone;
}

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char AFTER_E4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const char KINGS[] = "8/8/8/4k3/8/8/8/4K3 w - - 0 1";

class Clients : public EngineSession {
  protected:
    void ready() { until("readyok"); }
};

TEST_F(Clients, LineEndsWithCarriageReturnsBlanksOrTabsAreTrimmed) {
    // Each ending on every line of a short game: the commands are recognised, and the move
    // of the position line is played (Black is to move when "go" comes).
    for (const char *ending : {"\r", " ", "\t", " \t\r", "\r\r"}) {
        const std::string end = std::string(ending) + "\n";
        ASSERT_TRUE(engine_send_raw(&engine, "uci" + end));
        EXPECT_TRUE(engine_matched(until("uciok"), "uciok")) << ending;
        ASSERT_TRUE(engine_send_raw(&engine, "isready" + end));
        ready();
        ASSERT_TRUE(engine_send_raw(&engine, "ucinewgame" + end + "position startpos moves e2e4" + end));
        ASSERT_TRUE(engine_send_raw(&engine, "go depth 3" + end));
        EXPECT_NE(legal_best_move(until("bestmove").back(), AFTER_E4), MoveNone) << ending;
        // A trimmed "stop" ends an infinite search.
        ASSERT_TRUE(engine_send_raw(&engine, "go infinite" + end));
        ASSERT_TRUE(engine_send_raw(&engine, "stop" + end));
        EXPECT_NE(legal_best_move(until("bestmove").back(), AFTER_E4), MoveNone) << ending;
    }
}

TEST_F(Clients, BareGoSearchesUntilStopOrItsLastIteration) {
    send("position startpos");
    send("go");
    // The search reports before it is stopped (however slow the build or busy the machine),
    // and no best move comes until "stop".
    Lines lines = until("info depth ");
    EXPECT_EQ(count_prefix(lines, "bestmove"), 0);
    EXPECT_GT(count_prefix(lines, "info depth "), 0);
    EXPECT_EQ(count_prefix(engine_read_quiet(&engine, 500), "bestmove"), 0);
    send("stop");
    EXPECT_NE(legal_best_move(until("bestmove").back(), START), MoveNone);

    // Two kings: all 47 iterations end almost at once, and the move follows without "stop".
    send(std::string("position fen ") + KINGS);
    send("go");
    lines = until("bestmove");
    EXPECT_GT(count_prefix(lines, "info depth 47 seldepth"), 0);
    EXPECT_NE(legal_best_move(lines.back(), KINGS), MoveNone);
}

TEST_F(Clients, NegativeClockOfTheSideToMoveAnswersAfterTheFirstIteration) {
    struct Case {
        const char *position, *go, *fen;
    } cases[] = {
        {"position startpos", "go wtime -5000 btime 60000 winc 1000 binc 1000", START},
        {"position startpos moves e2e4", "go wtime 60000 btime -1 movestogo 5", AFTER_E4},
    };
    for (const Case &c : cases) {
        send(c.position);
        send("isready");
        ready();
        const Clock::time_point start = Clock::now();
        send(c.go);
        const Lines lines = until("bestmove");
        const long long ms = ms_since(start);
        std::printf("%s answered after %lld ms\n", c.go, ms);
        EXPECT_LT(ms, 1000 + SLACK_MS) << c.go;
        EXPECT_EQ(count_prefix(lines, "info depth 2 seldepth"), 0) << c.go;
        EXPECT_NE(legal_best_move(lines.back(), c.fen), MoveNone) << c.go;
    }
}

TEST_F(Clients, PositionWithAFenEndingAfterTheSideOrTheCastlingField) {
    struct Case {
        const char *line, *fen_after;
    } cases[] = {
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w moves e1e2", "4k3/8/8/8/8/8/4K3/R7 b - - 1 1"},
        {"position fen r3k3/8/8/8/8/8/8/4K3 b q moves e8c8", "2kr4/8/8/8/8/8/8/4K3 w - - 1 2"},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
    };
    for (const Case &c : cases) {
        send(c.line);
        send("go depth 2");
        EXPECT_NE(legal_best_move(until("bestmove").back(), c.fen_after), MoveNone) << c.line;
    }
}

// The figure after " word " in the last line that has one; -1 when none does.
long long last_figure(const Lines &lines, const std::string &word) {
    long long figure = -1;
    for (const std::string &line : lines) {
        const size_t at = line.find(" " + word + " ");
        if (at != std::string::npos) figure = std::atoll(line.c_str() + at + word.size() + 2);
    }
    return figure;
}

// "info hashfull" after a search of the start position to depth 8 in a fresh session with the
// option lines given (sent before the first isready), then the same after the lines between
// the games.
TEST_F(Clients, HashChangedBetweenGamesTakesEffectAtUcinewgameOrIsready) {
    const char *const go = "go depth 8";
    struct Case {
        const char *first_hash, *second_hash, *apply;
        bool smaller;  // the second table is the smaller one: its fill is the larger
    } cases[] = {
        {"64", "1", "ucinewgame", true},
        {"1", "64", "isready", false},
    };
    for (const Case &c : cases) {
        EngineProcess other;
        ASSERT_TRUE(engine_start_session(&other));
        engine_send(&other, std::string("setoption name Hash value ") + c.first_hash);
        engine_send(&other, "position startpos");
        engine_send(&other, go);
        const long long first = last_figure(engine_read_until(&other, "bestmove"), "hashfull");
        engine_send(&other, std::string("setoption name Hash value ") + c.second_hash);
        engine_send(&other, c.apply);
        engine_send(&other, "ucinewgame");
        engine_send(&other, "position startpos");
        engine_send(&other, go);
        const long long second = last_figure(engine_read_until(&other, "bestmove"), "hashfull");
        std::printf("hashfull with Hash %s then %s (%s): %lld then %lld\n", c.first_hash, c.second_hash, c.apply, first,
                    second);
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        if (c.smaller)
            EXPECT_GT(second, 8 * first + 8) << c.apply;
        else
            EXPECT_GT(first, 8 * second + 8) << c.apply;
        engine_stop(&other);
    }
}

// Node counts of two searches of the same position with the lines between them. A search
// that finds the transposition table filled by the first one needs fewer nodes; an emptied
// table repeats the first count exactly (killers and history start afresh at every search).
TEST_F(Clients, TablesAreRebuiltOrClearedOnlyWhenAskedFor) {
    struct Case {
        Lines between;
        bool fresh;  // the second search starts from empty tables
    } cases[] = {
        {{"isready"}, false},
        {{"setoption name Hash value 16", "isready"}, false},  // the same text
        {{"setoption name Hash value 31", "isready"}, false},  // the same table size
        {{"setoption name Knight value 312", "isready"}, false},
        {{"setoption name Clear Hash", "isready"}, true},
        {{"setoption name Clear Hash value x", "isready"}, true},
        {{"setoption name Hash value 8", "isready"}, true},
        {{"ucinewgame", "isready"}, true},
    };
    for (const Case &c : cases) {
        EngineProcess other;
        ASSERT_TRUE(engine_start_session(&other));
        engine_send(&other, "position startpos");
        engine_send(&other, "go depth 8");
        const long long first = last_figure(engine_read_until(&other, "bestmove"), "nodes");
        for (const std::string &line : c.between) engine_send(&other, line);
        engine_send(&other, "go depth 8");
        const long long second = last_figure(engine_read_until(&other, "bestmove"), "nodes");
        ASSERT_GT(first, 1000) << c.between[0];
        if (c.fresh)
            EXPECT_EQ(second, first) << c.between[0];
        else
            EXPECT_LT(second, first / 2) << c.between[0];
        engine_stop(&other);
    }
}

TEST_F(Clients, EvaluationWeightChangedAfterIsreadyTakesEffect) {
    // A queen up: with the queen's values 0 the score falls to the bare kings' level.
    for (const char *apply : {"ucinewgame", "isready"}) {
        EngineProcess other;
        ASSERT_TRUE(engine_start_session(&other));
        const char *const position = "position fen 4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
        engine_send(&other, "isready");
        engine_send(&other, position);
        engine_send(&other, "go depth 1");
        const long long before = last_figure(engine_read_until(&other, "bestmove"), "cp");
        engine_send(&other, "setoption name Queen value 0");
        engine_send(&other, "setoption name Queen (Endgame) value 0");
        engine_send(&other, apply);
        engine_send(&other, "go depth 1");  // no new position line: the current one is rescored
        const long long after = last_figure(engine_read_until(&other, "bestmove"), "cp");
        EXPECT_GT(before, 700) << apply;
        EXPECT_LT(after, 300) << apply;
        engine_stop(&other);
    }
}

TEST_F(Clients, HashTheMachineCannotGiveIsHalvedUntilItCan) {
    if (TEST_SANITIZED_BUILD)
        GTEST_SKIP() << "the address and thread sanitizers need more address space than the limit leaves";
    // About 290 MB of address space: a 1024 MB table cannot be had, 256 MB can.
    const std::string command = std::string("ulimit -v 300000; exec '") + TOVEL_ENGINE_PATH + "'";
    const char *const args[] = {"-c", command.c_str(), nullptr};
    std::string out, err;
    const int status = process_run("/bin/sh", args, "setoption name Hash value 1024\nisready\ngo depth 5\nquit\n", &out,
                                   &err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(out.find("\ninfo string Hash of 1024 MB cannot be allocated: using "), std::string::npos) << out;
    EXPECT_EQ(out.find("using 1024 MB"), std::string::npos) << out;
    EXPECT_NE(out.find("\nreadyok\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nbestmove "), std::string::npos) << out;
}

// The output lines of the tool, the time fields dropped.
Lines tool_lines(std::vector<const char *> args) {
    args.push_back(nullptr);
    std::string out, err;
    EXPECT_EQ(process_run(TOVEL_TOOL_PATH, args.data(), "", &out, &err), 0) << err;
    Lines lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) lines.push_back(line.substr(0, line.find(" time_ms ")));
    return lines;
}

TEST_F(Clients, ConvenienceCommandsAnswerAsTheToolDoes) {
    const char *const fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    send(std::string("position fen ") + fen);
    send("go perft 2");
    Lines perft = until("nodes ");
    for (std::string &line : perft) line = line.substr(0, line.find(" time_ms "));
    EXPECT_EQ(perft, tool_lines({"perft", "2", fen}));
    EXPECT_EQ(perft.back(), "nodes 2039");

    send("eval");
    EXPECT_EQ(until("eval "), tool_lines({"eval", "--trace", fen}));

    send("position fen 4k3/8/8/8/8/8/8/4K2R w K - 7 40 moves h1h2");
    send("d");
    const Lines diagram = until("Key: ");
    ASSERT_EQ(diagram.size(), 20u);
    EXPECT_EQ(diagram[0], " +---+---+---+---+---+---+---+---+");
    EXPECT_EQ(diagram[1], " |   |   |   |   | k |   |   |   | 8");
    EXPECT_EQ(diagram[13], " |   |   |   |   |   |   |   | R | 2");
    EXPECT_EQ(diagram[17], "   a   b   c   d   e   f   g   h");
    EXPECT_EQ(diagram[18], "Fen: 4k3/8/8/8/8/8/7R/4K3 b - - 8 1");  // the full-move number is not kept
    EXPECT_EQ(diagram[19].rfind("Key: ", 0), 0u);
}

TEST_F(Clients, ConvenienceCommandsAreIgnoredDuringASearchAndStartNone) {
    send("go perft 0");  // no such depth: nothing
    send("go perft");    // no depth: nothing, and no search
    send("go perft 1");
    Lines lines = until("nodes 20");
    send("go infinite");
    send("d");
    send("eval");
    send("go perft 1");
    send("isready");
    lines = until("readyok");
    send("stop");
    const Lines closing = until("bestmove");
    lines.insert(lines.end(), closing.begin(), closing.end());
    for (const std::string &line : lines)
        EXPECT_TRUE(starts_with(line, "info ") || line == "readyok" || starts_with(line, "bestmove")) << line;
    send("isready");
    EXPECT_EQ(until("readyok"), Lines{"readyok"});  // no search was started by "go perft"
}

// The lines of a bench run, without the speed and time of the last one.
Lines bench_lines(const char *program, std::vector<const char *> args) {
    args.push_back(nullptr);
    std::string out, err;
    EXPECT_EQ(process_run(program, args.data(), "", &out, &err), 0) << err;
    Lines lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        if (line == "Tovel " TOVEL_VERSION " UCI by Corvenna") continue;
        if (line.rfind("bench ", 0) == 0) line = line.substr(0, line.find(" nodes "));
        lines.push_back(line);
    }
    return lines;
}

// The command line: --help and --version answer and exit 0 without starting a session; any
// other argument than bench is refused with the usage.
TEST(EngineCommandLine, HelpVersionAndUnknownArguments) {
    const struct {
        std::vector<const char *> args;
        int status;
        const char *out, *err;  // the start of each
    } cases[] = {
        {{"--help"}, 0, "usage: tovel  ", ""},
        {{"-h"}, 0, "usage: tovel  ", ""},
        {{"--version"}, 0, "tovel " TOVEL_VERSION "\n", ""},
        {{"--hlep"}, 2, "", "tovel: unknown argument '--hlep'\nusage: tovel  "},
        {{"uci"}, 2, "", "tovel: unknown argument 'uci'\nusage: tovel  "},
        {{"--version", "x"}, 2, "", "tovel: --version takes no argument ('x')\nusage: tovel  "},
    };
    for (const auto &c : cases) {
        std::vector<const char *> args = c.args;
        args.push_back(nullptr);
        std::string out, err;
        EXPECT_EQ(process_run(TOVEL_ENGINE_PATH, args.data(), "uci\nquit\n", &out, &err), c.status) << c.args[0];
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << c.args[0] << ": " << out;
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << c.args[0] << ": " << err;
        if (c.status == 0 && c.args[0][2] == 'h') {
            // What the engine is, that it speaks UCI on standard input, the bench, the docs.
            for (const char *part :
                 {"speaks UCI on standard input", "tovel bench [DEPTH]", "(DEPTH 1..47", "tovel(6)", "README"})
                EXPECT_NE(out.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(out.find("uciok"), std::string::npos) << c.args[0];  // no session ran
    }
}

TEST_F(Clients, EngineBenchRunsTheToolsBenchAndExits) {
    const Lines engine_bench = bench_lines(TOVEL_ENGINE_PATH, {"bench", "3"});
    ASSERT_EQ(engine_bench.size(), 35u);
    EXPECT_EQ(engine_bench, bench_lines(TOVEL_TOOL_PATH, {"bench", "3"}));
    EXPECT_EQ(engine_bench.back().rfind("bench ", 0), 0u) << engine_bench.back();
}

// A bench depth that is no number in 1..47 is an argument error, as for tovel-tool bench.
TEST_F(Clients, EngineBenchWithABadDepthPrintsTheUsage) {
    for (const char *depth : {"0", "48", "x", "3x", ""}) {
        const char *const args[] = {"bench", depth, nullptr};
        std::string out, err;
        EXPECT_EQ(process_run(TOVEL_ENGINE_PATH, args, "", &out, &err), 2) << depth;
        EXPECT_EQ(out, "Tovel " TOVEL_VERSION " UCI by Corvenna\n") << depth;
        EXPECT_EQ(err, "usage: tovel bench [DEPTH]  (DEPTH 1..47, 8 when left out)\n") << depth;
    }
    const char *const extra[] = {"bench", "3", "more", nullptr};  // an argument too many
    std::string out, err;
    EXPECT_EQ(process_run(TOVEL_ENGINE_PATH, extra, "", &out, &err), 2);
    EXPECT_EQ(err, "usage: tovel bench [DEPTH]  (DEPTH 1..47, 8 when left out)\n");
}

TEST_F(Clients, GoNodesStopsAtTheCountOnceTheFirstIterationIsComplete) {
    struct Case {
        const char *fen;
        long long nodes, least, most;
    } cases[] = {
        {START, 5000, 5000, 5050},  // within 1 %
        {START, 100000, 100000, 101000},
        {START, 0, 1, 100},  // iteration 1 (21 nodes) still completes
        {START, -7, 1, 100},
        // Iteration 1 of this position takes about 11000 nodes: it completes all the same.
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1000, 10000, 12000},
    };
    for (const Case &c : cases) {
        send(std::string("position fen ") + c.fen);
        send("go nodes " + std::to_string(c.nodes));
        const Lines lines = until("bestmove");
        const long long nodes = last_figure(lines, "nodes");
        std::printf("go nodes %lld: %lld nodes\n", c.nodes, nodes);
        EXPECT_GE(nodes, c.least) << c.nodes;
        EXPECT_LE(nodes, c.most) << c.nodes;
        EXPECT_NE(legal_best_move(lines.back(), c.fen), MoveNone) << c.nodes;
    }
    // With "infinite" the count is evaluated but the best move waits for "stop".
    send("position startpos");
    send("go nodes 1000 infinite");
    EXPECT_EQ(count_prefix(engine_read_quiet(&engine, 300), "bestmove"), 0);
    send("stop");
    until("bestmove");
}

TEST_F(Clients, SearchmovesSearchesOnlyTheLegalMovesListed) {
    struct Case {
        const char *go;
        std::vector<std::string> answers;  // the best move is one of these
    } cases[] = {
        {"go depth 5 searchmoves a2a3", {"a2a3"}},
        {"go searchmoves h2h4 zz e1e2 g1h3 depth 4", {"h2h4", "g1h3"}},  // unknown and illegal skipped
        {"go searchmoves b1a3", {"b1a3"}},                               // a bare list: untimed
        {"go searchmoves e1e2 e2e5 a1a1 depth 3", {}},                   // none legal: every move
    };
    for (const Case &c : cases) {
        send("position startpos");
        send(c.go);
        if (std::string(c.go).find("depth") == std::string::npos) {
            engine_read_quiet(&engine, 200);
            send("stop");
        }
        const Lines lines = until("bestmove");
        const Move best = legal_best_move(lines.back(), START);
        ASSERT_NE(best, MoveNone) << c.go;
        std::istringstream words(lines.back());
        std::string word, move;
        words >> word >> move;
        if (c.answers.empty()) continue;
        EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), move), c.answers.end()) << c.go << ": " << move;
        for (const std::string &line : lines) {  // every reported line starts with a listed move
            const size_t pv = line.find(" pv ");
            if (pv == std::string::npos) continue;
            EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), line.substr(pv + 4, 4)), c.answers.end()) << line;
        }
    }
}

TEST_F(Clients, AnOverlongFirstIterationEndsSoonAfterTheHardTime) {
    // Seven queens a side: iteration 1 takes about 16.7 million nodes, its first root move with
    // a value about 43 thousand. Past the hard time and 50 ms, the first root move with a value
    // is the answer. The work done is the measure, not the time: a slow or busy machine takes
    // longer over the same nodes, and searches fewer of them in those 50 ms.
    const char *const fen = "7k/qqqqqqq1/8/8/8/8/QQQQQQQ1/7K w - - 0 1";
    for (const char *go : {"go movetime 1", "go wtime 500 btime 500", "go wtime -100 btime 1000 winc 100"}) {
        send(std::string("position fen ") + fen);
        send("isready");
        ready();
        const Clock::time_point start = Clock::now();
        send(go);
        const Lines lines = until("bestmove", 60000);
        const long long nodes = last_figure(lines, "nodes");
        std::printf("%s in the seven-queens position answered after %lld ms, %lld nodes\n", go, ms_since(start), nodes);
        EXPECT_LT(nodes, 4000000) << go;  // a quarter of the iteration
        EXPECT_EQ(count_prefix(lines, "info depth 2"), 0) << go;
        EXPECT_NE(legal_best_move(lines.back(), fen), MoveNone) << go;
    }
}

TEST_F(Clients, MultiPvSendsThatManyRankedLinesPerIteration) {
    struct Case {
        const char *multipv, *fen, *go;
        int lines;  // per iteration
    } cases[] = {
        {"3", START, "go depth 6", 3},
        {"3", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "go depth 5", 3},
        {"3", "7k/8/8/8/p7/7p/P6P/7K w - - 0 1", "go depth 5", 2},  // two legal moves only
        {"3", START, "go depth 5 searchmoves a2a3 b2b3", 2},        // two moves to search
        {"64", START, "go depth 5", 20},                            // every move
        {"999", START, "go depth 5", 20},                           // held at 64
    };
    for (const Case &c : cases) {
        send(std::string("setoption name MultiPV value ") + c.multipv);
        send(std::string("position fen ") + c.fen);
        send(c.go);
        const Lines lines = until("bestmove");
        std::vector<std::vector<std::string>> first_moves(8);  // by depth
        std::vector<std::vector<int>> scores(8);
        for (const std::string &line : lines) {
            const size_t pv = line.find(" pv ");
            if (pv == std::string::npos) continue;
            int depth = 0, seldepth = 0, rank = 0, score = 0;
            char kind[8] = "";
            ASSERT_EQ(std::sscanf(line.c_str(), "info depth %d seldepth %d multipv %d score %7s %d", &depth, &seldepth,
                                  &rank, kind, &score),
                      5)
                << line;
            ASSERT_LT(depth, 8) << line;
            // New bests of the first line come as "multipv 1" while an iteration runs; the
            // lines of the whole iteration follow at its end, ranked 1, 2, 3 in order.
            if (rank == 1) {
                first_moves[depth].clear();
                scores[depth].clear();
            }
            EXPECT_EQ(rank, (int)first_moves[depth].size() + 1) << line;
            first_moves[depth].push_back(line.substr(pv + 4, 4));
            scores[depth].push_back(std::string(kind) == "cp" ? score : score > 0 ? 100000 - score : -100000 - score);
        }
        for (int depth = 1; depth < 8; depth++) {
            if (first_moves[depth].empty()) continue;
            EXPECT_EQ((int)first_moves[depth].size(), c.lines) << c.go << " depth " << depth;
            std::vector<std::string> sorted = first_moves[depth];
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "distinct moves, depth " << depth;
            EXPECT_TRUE(std::is_sorted(scores[depth].rbegin(), scores[depth].rend())) << "best first, depth " << depth;
        }
        std::istringstream words(lines.back());
        std::string word, best;
        words >> word >> best;
        EXPECT_EQ(best, first_moves[5][0]) << c.go;  // the answer is the first line's move
    }
}

// Cut off anywhere in an iteration (a node cap, "stop"), the answer is the first move of the
// last "multipv 1" line sent, as match runners check: a sweep of node caps lands in every
// stage of the iterations, the first line's changes of mind included.
TEST_F(Clients, MultiPvAnswerStartsTheLastFirstLine) {
    send("setoption name MultiPV value 3");
    const char *const fens[] = {START, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4"};
    for (const char *fen : fens) {
        for (int nodes = 3000; nodes <= 60000; nodes += 3000) {
            send(std::string("position fen ") + fen);
            send("go nodes " + std::to_string(nodes));
            const Lines lines = until("bestmove");
            std::string first_line_move;
            for (const std::string &line : lines)
                if (line.find(" multipv 1 ") != std::string::npos)
                    first_line_move = line.substr(line.find(" pv ") + 4, 4);
            std::istringstream words(lines.back());
            std::string word, best;
            words >> word >> best;
            EXPECT_EQ(best, first_line_move) << fen << " nodes " << nodes;
        }
    }
}

// The lines an interface shows at the end of a search: the last one sent of each rank.
struct ShownLine {
    int depth = 0, value = 0;
    std::string move;
};

std::vector<ShownLine> shown_lines(const Lines &lines) {
    std::vector<ShownLine> shown;
    for (const std::string &line : lines) {
        const size_t pv = line.find(" pv ");
        if (pv == std::string::npos || line.find(" multipv ") == std::string::npos) continue;
        int depth = 0, seldepth = 0, rank = 0, score = 0;
        char kind[8] = "";
        if (std::sscanf(line.c_str(), "info depth %d seldepth %d multipv %d score %7s %d", &depth, &seldepth, &rank,
                        kind, &score) != 5 ||
            rank < 1)
            continue;
        if ((int)shown.size() < rank) shown.resize(rank);
        shown[rank - 1] = {depth,
                           std::string(kind) == "cp" ? score
                           : score > 0               ? 100000 - score
                                                     : -100000 - score,
                           line.substr(pv + 4, line.find(' ', pv + 4) - pv - 4)};
    }
    return shown;
}

// One consistent set: every rank up to count, distinct first moves, ranked by value among the
// lines of one depth, and the answer is the first line's move.
void expect_one_set(const Lines &lines, size_t count, const std::string &context) {
    const std::vector<ShownLine> shown = shown_lines(lines);
    ASSERT_EQ(shown.size(), count) << context;
    for (size_t i = 0; i < shown.size(); i++) {
        EXPECT_FALSE(shown[i].move.empty()) << context << ": no line of rank " << i + 1;
        for (size_t j = i + 1; j < shown.size(); j++) {
            EXPECT_NE(shown[i].move, shown[j].move) << context << ": ranks " << i + 1 << " and " << j + 1;
            if (shown[i].depth == shown[j].depth) {
                EXPECT_GE(shown[i].value, shown[j].value) << context << ": ranks " << i + 1 << " and " << j + 1;
            }
        }
    }
    std::istringstream words(lines.back());
    std::string word, best;
    words >> word >> best;
    EXPECT_EQ(word, "bestmove") << context;
    EXPECT_EQ(best, shown[0].move) << context;
}

// A node cap ends a search anywhere in an iteration, the first line's changes of mind and the
// further lines included; the lines shown then still agree, with one thread or several.
// These openings each gave two lines with one move when a cut iteration's first line was left
// beside the lines of the iteration before it.
TEST_F(Clients, MultiPvLinesShownAgreeWhereverTheSearchIsCut) {
    const char *const fens[] = {
        "r1bqkb1r/1pp1pppp/2np3n/p6Q/4PP2/3B4/PPPP2PP/RNB1K1NR w KQkq - 0 5",
        "rnbq1bnr/1ppppkp1/p4p2/7p/3P2P1/PP6/2P1PP1P/RNBQKBNR w KQ - 0 5",
        "rnbqk1nr/p2ppp1p/1pp4b/6p1/3P4/BP3N2/P1P1PPPP/RN1QKB1R w KQkq - 2 5",
        "rn1qkb1r/p2ppppp/b6n/1pp4P/5P2/1P6/P1PPP1P1/RNBQKBNR w KQkq - 1 5",
        "rnb1kbnr/pp1ppp2/6pp/q1p5/8/P1PP2P1/1P2PP1P/RNBQKBNR w KQkq - 1 5",
        "rnbqkbnr/pp1ppp1p/2p5/6p1/5PP1/3P1N2/PPP1P2P/RNBQKB1R w KQkq - 3 5",
        "r1bqkbnr/p1p1ppp1/n2p3p/1p6/8/1PP3P1/P1QPPP1P/RNB1KBNR w KQkq - 0 5",
        "rnbqkbnr/pp2pp2/8/2pp2pp/2P5/3QP3/PP1P1PPP/RNB1KBNR w KQkq - 0 5",
    };
    send("setoption name MultiPV value 3");
    for (const char *threads : {"1", "4"}) {
        send(std::string("setoption name Threads value ") + threads);
        for (const char *fen : fens)
            for (const char *nodes : {"3000", "30000", "150000"}) {
                send("ucinewgame");
                send(std::string("position fen ") + fen);
                send(std::string("go nodes ") + nodes);
                expect_one_set(until("bestmove"), 3, std::string(fen) + " nodes " + nodes + " threads " + threads);
            }
        // Only the moves listed, and after a "ponderhit" (clients drop what came before it):
        // the whole set goes out again when the search is cut.
        for (const char *nodes : {"3000", "30000"}) {
            send("position startpos");
            send(std::string("go nodes ") + nodes + " searchmoves a2a3 b1c3 d2d4 e2e4 g1f3");
            expect_one_set(until("bestmove"), 3, std::string("searchmoves, nodes ") + nodes + " threads " + threads);
        }
        send("position startpos moves e2e4");
        send("go ponder nodes 20000");
        engine_read_quiet(&engine, 300);
        send("ponderhit");
        expect_one_set(until("bestmove"), 3, std::string("ponderhit, threads ") + threads);
    }
}

TEST_F(Clients, MultiPvOneSendsWhatTheDefaultSends) {
    Lines outputs[2];
    for (int i = 0; i < 2; i++) {
        EngineProcess other;
        ASSERT_TRUE(engine_start_session(&other));
        if (i == 1) engine_send(&other, "setoption name MultiPV value 1");
        engine_send(&other, "position startpos moves e2e4");
        engine_send(&other, "go depth 7");
        for (const std::string &line : engine_read_until(&other, "bestmove")) {
            EXPECT_EQ(line.find("multipv"), std::string::npos) << line;
            // The once-a-second lines (current move, speed, hash fill) fall wherever the clock
            // puts them; the iteration lines and the answer are what must match.
            if (line.rfind("info depth", 0) == 0 || line.rfind("bestmove", 0) == 0)
                outputs[i].push_back(line_without_timing(line));
        }
        engine_stop(&other);
    }
    EXPECT_GT(outputs[0].size(), 8u);
    EXPECT_EQ(outputs[0], outputs[1]);
}

}  // namespace
