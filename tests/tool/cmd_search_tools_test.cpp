// tovel-tool see, bench and epd in a fresh process.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

// args is taken by value, so the null that ends the list for process_run never reaches the
// caller's vector. Without err, standard error goes to a local string and is dropped.
int run_tool(std::vector<const char *> args, std::string *out, std::string *err = nullptr) {
    args.push_back(nullptr);
    std::string errors;
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err ? err : &errors);
}

// getline adds no empty entry after a final line feed, so back() is the last line printed.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// In the first case the rook wins a pawn but the c6 pawn recaptures: 100 - 500 = -400. In the
// third the queen on d5 has no defender, so its full 900 counts.
TEST(ToolSee, PrintsTheExchangeValue) {
    struct Case {
        std::vector<const char *> args;
        const char *out;
    } cases[] = {
        {{"see", "d1d5", "4k3/8/2p5/3p4/8/8/8/3RK3", "w", "-", "-", "0", "1"}, "see -400\n"},
        {{"see", "e2e4"}, "see 0\n"},
        {{"see", "e4d5", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1"}, "see 900\n"},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(run_tool(c.args, &out), 0);
        EXPECT_EQ(out, c.out);
    }
    std::string out, err;
    EXPECT_EQ(run_tool({"see", "e7e5"}, &out, &err), 2);  // not the side to move's piece
    EXPECT_EQ(run_tool({"see"}, &out, &err), 2);
    EXPECT_NE(err.find("usage: tovel-tool see"), std::string::npos);
}

TEST(ToolBench, SignatureIsDeterministic) {
    std::string first, second;
    ASSERT_EQ(run_tool({"bench", "3"}, &first), 0);
    ASSERT_EQ(run_tool({"bench", "3"}, &second), 0);
    const std::vector<std::string> a = lines_of(first), b = lines_of(second);
    ASSERT_GE(a.size(), 31u);
    ASSERT_EQ(a.size(), b.size());
    long long total = 0, nodes = 0, sum = 0;
    // The last line is left out: its nps and ms can change from run to run, so only its node total
    // is compared, further down.
    for (size_t i = 0; i + 1 < a.size(); i++) {
        EXPECT_EQ(a[i], b[i]);  // same nodes and move for every position
        // %*d skips the position number without storing it, so a full match returns 1.
        ASSERT_EQ(std::sscanf(a[i].c_str(), "position %*d nodes %lld", &nodes), 1) << a[i];
        sum += nodes;
    }
    double nps = 0, ms = 0;
    ASSERT_EQ(std::sscanf(a.back().c_str(), "bench %lld nodes %lf nps %lf ms", &total, &nps, &ms), 3) << a.back();
    EXPECT_EQ(total, sum);
    long long total_again = 0;
    std::sscanf(b.back().c_str(), "bench %lld", &total_again);
    EXPECT_EQ(total, total_again);
    // A depth that is no number in 1..47: the usage with the range.
    for (const char *depth : {"x", "0", "48", "3x"}) {
        std::string out, err;
        EXPECT_EQ(run_tool({"bench", depth}, &out, &err), 2) << depth;
        EXPECT_EQ(err, "usage: tovel-tool bench [DEPTH]  (DEPTH 1..47, 8 when left out)\n") << depth;
    }
}

TEST(ToolEpd, SolvesBestMovesInSanAndUciAndAvoidsAmMoves) {
    std::string out;
    const std::string file = std::string(TOVEL_TEST_DATA) + "/search_suite.epd";
    ASSERT_EQ(run_tool({"epd", file.c_str(), "100"}, &out), 0);
    const std::vector<std::string> lines = lines_of(out);
    // Six positions and the summary line.
    ASSERT_EQ(lines.size(), 7u);
    const char *expected[] = {"back rank solved",     "scholar solved",           "uci form solved",
                              "poisoned pawn solved", "capture promotion solved", "unsolved failed"};
    // Only the start of each line is compared, so whatever follows the verdict may vary. The sixth
    // position is expected to fail, which gives 5 of 6 and still exit status 0.
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(lines[i].compare(0, std::string(expected[i]).size(), expected[i]), 0) << lines[i];
    EXPECT_EQ(lines.back(), "solved 5 of 6");
    std::string err;
    EXPECT_EQ(run_tool({"epd", "/nonexistent/suite.epd"}, &out, &err), 2);
}

}  // namespace
