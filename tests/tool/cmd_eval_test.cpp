// tovel-tool eval in a fresh process: options given with --set shape the tables because the
// tool applies them before the one-time initialisation.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

// Runs tovel-tool with the arguments; returns its exit status and standard output.
int run_tool(std::vector<const char *> args, std::string *out) {
    args.push_back(nullptr);
    std::string err;
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, &err);
}

// The value of the last "eval <value>" line; a value no evaluation returns when none.
int eval_value(const std::string &out) {
    size_t at = out.rfind("eval ");
    int value = 99999;
    if (at != std::string::npos) sscanf(out.c_str() + at, "eval %d", &value);
    return value;
}

// The opening and endgame figures of one term line of --trace.
bool trace_term(const std::string &out, const char *name, int *opening, int *endgame) {
    size_t at = out.find(std::string("\n") + name + " ");
    return at != std::string::npos && sscanf(out.c_str() + at + 1 + strlen(name), "%d %d", opening, endgame) == 2;
}

constexpr const char *TrappedFen = "1B2k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1";

TEST(ToolEval, PrintsTheValueForTheSideToMove) {
    std::string out;
    ASSERT_EQ(run_tool({"eval"}, &out), 0);
    EXPECT_EQ(out, "eval 0\n");
    ASSERT_EQ(run_tool({"eval", "7k/8/3p4/2P5/1P6/8/8/7K", "b", "-", "-", "0", "1"}, &out), 0);
    EXPECT_EQ(eval_value(out), -176);  // material 100, pawns 76, piece-square 0 (endgame)
    ASSERT_EQ(run_tool({"eval", "--trace", "7k/8/3p4/2P5/1P6/8/8/7K w - - 0 1"}, &out), 0);
    int opening = 0, endgame = 0;
    ASSERT_TRUE(trace_term(out, "pawns", &opening, &endgame)) << out;
    EXPECT_EQ(opening, 48);
    EXPECT_EQ(endgame, 76);
    EXPECT_EQ(eval_value(out), 176);
    EXPECT_EQ(run_tool({"eval", "--bogus"}, &out), 2);
    EXPECT_EQ(run_tool({"eval", "8/8/8 w - - 0 1"}, &out), 2);
}

// A hidden option set before initialisation reaches the evaluation: without the trapped-bishop
// penalty (100 in both totals) the value rises by exactly 100.
TEST(ToolEval, HiddenOptionSetBeforeInitialisation) {
    std::string with_penalty, without;
    ASSERT_EQ(run_tool({"eval", TrappedFen}, &with_penalty), 0);
    ASSERT_EQ(run_tool({"--set", "Trapped Bishop=0", "eval", TrappedFen}, &without), 0);
    EXPECT_EQ(eval_value(without) - eval_value(with_penalty), 100);
}

TEST(ToolEval, OppositeColouredBishopsHalveMaterial) {
    std::string out;
    int opening = 0, endgame = 0;
    // c1 and c8 are of opposite colours: White's pawn up (100, 100) is halved.
    const char *opposite = "2b1k3/pp6/8/8/8/8/PPP5/2B1K3 w - - 0 1";
    ASSERT_EQ(run_tool({"--set", "Opposit Colour Bishop=true", "eval", "--trace", opposite}, &out), 0);
    ASSERT_TRUE(trace_term(out, "material", &opening, &endgame)) << out;
    EXPECT_EQ(opening, 50);
    EXPECT_EQ(endgame, 50);
    // c1 and f8 share a colour: nothing changes; nor does anything with the option off.
    ASSERT_EQ(run_tool({"--set", "Opposit Colour Bishop=true", "eval", "--trace",
                        "4kb2/pp6/8/8/8/8/PPP5/2B1K3 w - - 0 1"},
                       &out),
              0);
    ASSERT_TRUE(trace_term(out, "material", &opening, &endgame)) << out;
    EXPECT_EQ(opening, 100);
    ASSERT_EQ(run_tool({"eval", "--trace", opposite}, &out), 0);
    ASSERT_TRUE(trace_term(out, "material", &opening, &endgame)) << out;
    EXPECT_EQ(opening, 100);
}

// Extreme material at the highest piece values: thirteen queens and seventeen knights are
// worth 36000, beyond 16 bits. The material entry saturates instead of wrapping round to a
// huge deficit, and the value is clamped below the mate scores.
TEST(ToolEval, ExtremeMaterialIsClamped) {
    const char *fen = "QQQQQQQQ/QQQQQNNN/NNNNNNNN/NNNNNN2/8/8/8/K6k";
    std::string out;
    ASSERT_EQ(run_tool({"--set", "Queen=1200", "--set", "Queen (Endgame)=1200", "--set", "Knight=1200", "--set",
                        "Knight (Endgame)=1200", "eval", fen, "w", "-", "-", "0", "1"},
                       &out),
              0);
    EXPECT_EQ(eval_value(out), 29744);
    ASSERT_EQ(run_tool({"--set", "Queen=1200", "--set", "Queen (Endgame)=1200", "--set", "Knight=1200", "--set",
                        "Knight (Endgame)=1200", "eval", fen, "b", "-", "-", "0", "1"},
                       &out),
              0);
    EXPECT_EQ(eval_value(out), -29744);
}

}  // namespace
