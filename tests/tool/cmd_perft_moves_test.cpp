// tovel-tool perft and moves in a fresh process: output format, order and argument errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {
int run_tool(std::vector<const char *> args, std::string *out, std::string *err) {
    args.push_back(nullptr);
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err);
}
}  // namespace

// One line per legal root move in generation order, then the total line; the root counts sum
// to the total.
TEST(ToolPerft, DividesInGenerationOrder) {
    std::string out, err;
    ASSERT_EQ(run_tool({"perft", "3"}, &out, &err), 0) << err;
    std::istringstream lines(out);
    std::string line, first_moves;
    long long sum = 0;
    int rows = 0;
    while (std::getline(lines, line) && line.rfind("nodes ", 0) != 0) {
        std::string move;
        long long leaves = 0;
        std::istringstream(line) >> move >> leaves;
        if (rows < 3) first_moves += move + " ";
        sum += leaves;
        rows++;
    }
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(first_moves, "b1a3 b1c3 g1f3 ");
    ASSERT_EQ(line.rfind("nodes 8902 time_ms ", 0), 0u) << line;
    EXPECT_NE(line.find(" nps "), std::string::npos);
    EXPECT_EQ(sum, 8902);

    ASSERT_EQ(run_tool({"perft", "2", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", "w", "-", "-", "0", "1"}, &out, &err), 0);
    EXPECT_EQ(out.substr(out.find("nodes ")).substr(0, 10), "nodes 191 ");
}

TEST(ToolPerft, ArgumentErrors) {
    std::string out, err;
    EXPECT_EQ(run_tool({"perft"}, &out, &err), 2);
    EXPECT_EQ(run_tool({"perft", "x"}, &out, &err), 2);
    EXPECT_EQ(run_tool({"perft", "0"}, &out, &err), 2);
    EXPECT_EQ(run_tool({"perft", "2", "8/8 w"}, &out, &err), 2);
    EXPECT_EQ(out, "");
}

TEST(ToolMoves, EachKindInGenerationOrder) {
    struct Case {
        std::vector<const char *> args;
        const char *line;
    } cases[] = {
        {{"moves", "all", "5n1r/6P1/8/8/8/8/8/K6k", "w", "-", "-", "0", "1"},
         "a1b1 a1a2 a1b2 g7f8q g7f8n g7f8r g7f8b g7h8q g7h8n g7h8r g7h8b g7g8q g7g8n g7g8r g7g8b\n"},
        {{"moves", "tactical"}, "\n"},
        {{"moves", "legal", "4k3/8/8/8/8/8/4r3/R3K2R", "w", "KQ", "-", "0", "1"}, "e1d1 e1f1 e1e2\n"},
        {{"moves", "evasions", "4k3/8/8/q7/8/8/1PP5/4K3", "w", "-", "-", "0", "1"}, "e1d1 e1f1 e1e2 e1f2 c2c3 b2b4\n"},
        {{"moves", "checks", "8/8/8/8/8/8/8/k1K4R", "w", "-", "-", "0", "1"}, "c1b2 c1c2 c1d2\n"},
    };
    for (Case &c : cases) {
        std::string out, err;
        EXPECT_EQ(run_tool(c.args, &out, &err), 0) << c.args[1] << " " << err;
        EXPECT_EQ(out, c.line) << c.args[1];
    }
}

// evasions needs a check, all and checks need none; an unknown kind is an argument error.
TEST(ToolMoves, WrongKindForThePosition) {
    const char *in_check[] = {"4k3/8/8/8/8/8/4r3/4K3", "w", "-", "-", "0", "1"};
    std::string out, err;
    EXPECT_EQ(run_tool({"moves", "evasions"}, &out, &err), 2);
    EXPECT_NE(err, "");
    for (const char *kind : {"all", "checks"}) {
        std::vector<const char *> args = {"moves", kind};
        args.insert(args.end(), in_check, in_check + 6);
        EXPECT_EQ(run_tool(args, &out, &err), 2) << kind;
        EXPECT_EQ(out, "") << kind;
    }
    EXPECT_EQ(run_tool({"moves", "captures"}, &out, &err), 2);
    EXPECT_EQ(run_tool({"moves"}, &out, &err), 2);
}

// With --set UCI_Chess960=true the FEN is read as a Chess960 game (rook file letters here) and
// castles are written as the king taking its rook; without it the same letters are refused.
TEST(ToolChess960, PerftAndMovesWriteTheKingTakingItsRook) {
    std::string out, err;
    const std::vector<const char *> fen = {"rk5r/8/8/8/8/8/8/RK2R3", "w", "EA", "-", "0", "1"};
    std::vector<const char *> moves = {"--set", "UCI_Chess960=true", "moves", "legal"};
    moves.insert(moves.end(), fen.begin(), fen.end());
    ASSERT_EQ(run_tool(moves, &out, &err), 0) << err;
    EXPECT_EQ(out.substr(out.size() - 10), "b1e1 b1a1\n");

    std::vector<const char *> perft = {"--set", "UCI_Chess960=true", "perft", "1"};
    perft.insert(perft.end(), fen.begin(), fen.end());
    ASSERT_EQ(run_tool(perft, &out, &err), 0) << err;
    EXPECT_NE(out.find("\nb1e1 1\nb1a1 1\nnodes "), std::string::npos) << out;

    std::vector<const char *> standard = {"perft", "1"};
    standard.insert(standard.end(), fen.begin(), fen.end());
    EXPECT_EQ(run_tool(standard, &out, &err), 2);
}
