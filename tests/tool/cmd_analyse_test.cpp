// tovel-tool analyse in a fresh process: the moves it judges in games whose blunders are
// known, the same verdicts with one job or several, the files it writes, and its argument
// and input errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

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
}

TEST(ToolAnalyse, WritesTheAnnotatedPgnAndTheReport) {
    const std::string games = DATA + "python-chess.pgn";
    const std::string pgn = testing::TempDir() + "analyse_out.pgn", html = testing::TempDir() + "analyse_out.html";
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
    const std::string faulty = testing::TempDir() + "analyse_faulty.pgn";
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
        {{games.c_str(), "--jobs", "2", "--threads", "2"}, "--jobs above 1 needs --threads 1"},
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
