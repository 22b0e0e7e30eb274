// tovel-tool analyse in a fresh process: the moves it judges in games whose blunders are
// known, the same verdicts with one job or several (with endgame tables too), the files it
// writes, and its argument and input errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "tablebase/library.h"

namespace {

const std::string DATA = std::string(TOVEL_TEST_DATA) + "/pgn/";

int run_tool(std::vector<const char *> args, std::string *out, std::string *err) {
    args.insert(args.begin(), "analyse");
    args.push_back(nullptr);
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err);
}

// The summary without its last line per game (the time taken).
std::string without_times(const std::string &text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find(" positions at ") == std::string::npos) kept += line + "\n";
    return kept;
}

// A file of these tests in the temporary folder, named with this process's id: the same tests
// run at once from another build folder write files of their own.
std::string scratch_file(const std::string &name) {
    return testing::TempDir() + "tovel_" + std::to_string(getpid()) + "_" + name;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ToolAnalyse, MarksTheHungQueenAndTheMissedMate) {
    std::string out, err;
    const std::string games = DATA + "known-blunders.pgn";
    ASSERT_EQ(run_tool({games.c_str(), "--depth", "6"}, &out, &err), 0) << err;
    EXPECT_EQ(err, "");
    const std::string expected_lines[] = {
        "game 1: w - b, 0-1\n  White: accuracy ",
        ", 0 inaccuracies, 0 mistakes, 1 blunders\n  Black: accuracy 100.0, 0 inaccuracies, 0 mistakes, 0 blunders\n"
        "  2. Qg4: blunder, better ",
        "game 2: w - b, 0-1\n",
        "  4. Nc3: blunder, better Qxf7# (#1 -> ",
        "), a forced mate missed\n",
    };
    size_t at = 0;
    for (const std::string &part : expected_lines) {
        at = out.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << "\nin\n" << out;
    }
}

TEST(ToolAnalyse, OneJobOrSeveralGiveTheSameVerdicts) {
    const std::string games = DATA + "well-known.pgn";
    std::string one, three, err;
    ASSERT_EQ(run_tool({games.c_str(), "--depth", "3", "--game", "2"}, &one, &err), 0) << err;
    ASSERT_EQ(run_tool({games.c_str(), "--depth", "3", "--game", "2", "--jobs", "3"}, &three, &err), 0) << err;
    EXPECT_EQ(without_times(one), without_times(three));
    EXPECT_EQ(one.rfind("game 2: Garry Kasparov - Veselin Topalov, 1-0\n", 0), 0u) << one;
    EXPECT_NE(one.find(" 88 positions at depth 3 "), std::string::npos) << one;
    // Each job's engine has helper threads of its own.
    std::string threaded;
    ASSERT_EQ(run_tool({games.c_str(), "--depth", "3", "--game", "2", "--jobs", "3", "--threads", "2"}, &threaded,
                       &err),
              0)
        << err;
    EXPECT_NE(threaded.find(" 88 positions at depth 3 "), std::string::npos) << threaded;
}

// A rook ending won to mate, every position in the test tables. SyzygyPath set with --set,
// before the command or among its arguments, loads them: every score is the tables' win.
// Jobs rank their roots at once, in one process whose tables are shared.
TEST(ToolAnalyse, EndgameTablesSetForTheToolOrTheCommandScoreEveryJob) {
    if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
    const std::string games = scratch_file("analyse_rook_ending.pgn");
    {
        std::ofstream file(games);
        file << "[Event \"rook ending\"]\n[SetUp \"1\"]\n[FEN \"8/8/3k4/8/8/8/2RK4/8 w - - 0 1\"]\n\n"
                "1. Kd3 Kd5 2. Re2 Kc5 3. Re5+ Kc6 4. Kd4 Kd6 5. Re3 Kc6 6. Rf3 Kd6 7. Rf6+ Kd7 8. Ke4 Ke7 9. Ke5 "
                "Kd7 10. Rg6 Kc7 11. Kd5 Kb7 12. Rc6 Ka7 13. Rc7+ Kb6 14. Re7 Kb5 15. Rb7+ Ka6 16. Rb4 Ka5 17. Rb3 "
                "Ka4 18. Rb2 Ka3 19. Rb1 Ka4 20. Kc5 Ka3 21. Rb4 Ka2 22. Rb6 Ka3 23. Kc4 Ka2 24. Rb3 Ka1 25. Kd4 "
                "Ka2 26. Kc3 Ka1 27. Ra3+ Kb1 28. Ra4 Kc1 29. Ra1# 1-0\n";
    }
    const std::string set = "SyzygyPath=" + std::string(TOVEL_TEST_DATA) + "/syzygy";
    const std::string pgn = scratch_file("analyse_rook_ending_out.pgn");
    const char *const before[] = {"--set", set.c_str(), "analyse",   games.c_str(), "--depth",
                                  "3",     "--pgn",     pgn.c_str(), nullptr};
    std::string out, err;
    ASSERT_EQ(process_run(TOVEL_TOOL_PATH, before, "", &out, &err), 0) << err;
    EXPECT_NE(err.find("Syzygy tables: the largest has 4 pieces"), std::string::npos) << err;
    const std::string first = read_file(pgn);
    EXPECT_NE(first.find("\n1. Kd3 {[%eval 200.00]} 1... Kd5 {[%eval 200.00]}"), std::string::npos) << first;
    for (const char *jobs : {"1", "3"}) {
        EXPECT_EQ(run_tool({games.c_str(), "--depth", "3", "--jobs", jobs, "--set", set.c_str(), "--pgn", pgn.c_str()},
                           &out, &err),
                  0)
            << err;
        EXPECT_EQ(read_file(pgn), first) << jobs << " jobs";
    }
    std::remove(pgn.c_str());
    std::remove(games.c_str());
}

TEST(ToolAnalyse, WritesTheAnnotatedPgnAndTheReport) {
    const std::string games = DATA + "python-chess.pgn";
    const std::string pgn = scratch_file("analyse_out.pgn"), html = scratch_file("analyse_out.html");
    std::string out, err;
    ASSERT_EQ(run_tool({games.c_str(), "--depth", "3", "--pgn", pgn.c_str(), "--html", html.c_str()}, &out, &err), 0)
        << err;
    EXPECT_EQ(out, "");  // the files instead of the summary
    const std::string annotated = read_file(pgn), report = read_file(html);
    EXPECT_NE(annotated.find("[WhiteAccuracy \""), std::string::npos);
    EXPECT_NE(annotated.find("[Variant \"Chess960\"]"), std::string::npos);
    EXPECT_EQ(annotated.find("\n1. b3 "), annotated.find("\n\n") + 1) << annotated.substr(0, 600);
    EXPECT_NE(annotated.find("{[%eval "), std::string::npos);
    EXPECT_NE(annotated.find("note 0}"), std::string::npos);                             // the game's comment kept
    EXPECT_NE(annotated.find("( 1... c5 { Sicilian } 2. Nf3 d6 )"), std::string::npos);  // its variation too
    EXPECT_NE(annotated.find(" $4 {[%eval "), std::string::npos);                        // a blunder's NAG
    EXPECT_NE(annotated.find("Blunder. "), std::string::npos);
    EXPECT_EQ(report.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(report.find("<svg class=\"graph\""), std::string::npos);
    EXPECT_NE(report.find("<svg class=\"board\""), std::string::npos);
    EXPECT_EQ(report.find("http"), std::string::npos);  // nothing fetched from elsewhere
    EXPECT_EQ(report.find("<script"), std::string::npos);
    std::remove(pgn.c_str());
    std::remove(html.c_str());
}

TEST(ToolAnalyse, ReportsFaultyGamesAndRefusesBadArguments) {
    const std::string faulty = scratch_file("analyse_faulty.pgn");
    {
        std::ofstream file(faulty);
        file << "[Event \"good\"]\n\n1. e4 e5 *\n\n[Event \"bad\"]\n\n1. e4 e5 2. Ke3 *\n\n[Event \"good\"]\n\n1. d4 "
                "*\n";
    }
    std::string out, err;
    EXPECT_EQ(run_tool({faulty.c_str(), "--depth", "2"}, &out, &err), 1);
    EXPECT_EQ(err, "tovel-tool analyse: " + faulty +
                       ": game 2, line 7: \"Ke3\": illegal move: no legal move fits it (game skipped)\n");
    EXPECT_NE(out.find("game 1: "), std::string::npos);
    EXPECT_NE(out.find("game 3: "), std::string::npos);
    std::remove(faulty.c_str());

    const std::string games = DATA + "known-blunders.pgn";
    struct Case {
        std::vector<const char *> args;
        const char *message;
    } cases[] = {
        {{}, "usage: tovel-tool analyse GAMES.pgn"},
        {{games.c_str(), "--depth", "3", "--nodes", "1000"}, "give one of --movetime, --depth and --nodes"},
        {{games.c_str(), "--depth", "0"}, "--depth wants a depth 1..47, not \"0\""},
        {{games.c_str(), "--set", "NoSuchOption=1"}, "unknown option \"NoSuchOption\""},
        {{games.c_str(), "--game", "9", "--depth", "1"}, "has no game 9"},
        {{games.c_str(), "--colour"}, "--colour wants a value"},
        {{"/nonexistent/games.pgn"}, "/nonexistent/games.pgn cannot be opened"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run_tool(c.args, &out, &err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
