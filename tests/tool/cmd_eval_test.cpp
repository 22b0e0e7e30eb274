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

// A hidden option set before initialisation reaches the evaluation, as set: beyond its declared
// range 0..200 too. The trapped-bishop penalty (100 by default, in both totals) moves the value
// by exactly the difference.
TEST(ToolEval, HiddenOptionSetBeforeInitialisation) {
    std::string with_default;
    ASSERT_EQ(run_tool({"eval", TrappedFen}, &with_default), 0);
    const struct {
        const char *setting;
        int change;
    } cases[] = {{"Trapped Bishop=0", 100}, {"Trapped Bishop=300", -200}, {"Trapped Bishop=-50", 150}};
    for (const auto &c : cases) {
        std::string out;
        ASSERT_EQ(run_tool({"--set", c.setting, "eval", TrappedFen}, &out), 0) << c.setting;
        EXPECT_EQ(eval_value(out) - eval_value(with_default), c.change) << c.setting;
    }
}

// Weights at the top of the int range: each product is formed without overflow (the sanitizer
// build stops on one), 16-bit entries saturate and the value is clamped below the mate scores.
// A knight's mobility from 8 empty squares at huge weights, pawns worth billions with the trade
// bonus on, and Black's doubled pawn earning billions in the endgame (a negative penalty).
TEST(ToolEval, HugeWeightsSaturate) {
    const struct {
        std::vector<const char *> settings;
        const char *fen;
        int value;
    } cases[] = {
        {{"Move Units=2147483647", "Knight Mobility=2147483647", "Knight Mobility (Endgame)=2147483647"},
         "4k3/8/8/8/3N4/8/P7/4K3 b - - 0 1",
         -29744},
        {{"Pawn=2147483647", "Pawn (Endgame)=2147483647", "Trade Bonus=true", "Trade Pawn=2147483647"},
         "4k3/8/8/8/8/8/PP6/4K3 w - - 0 1",
         29744},
        {{"Doubled Pawn=2147483647", "Doubled Pawn (Endgame)=-2147483648"}, "4k3/7p/7p/8/8/8/P7/4K3 w - - 0 1", -29744},
    };
    for (const auto &c : cases) {
        std::vector<const char *> args;
        for (const char *setting : c.settings) {
            args.push_back("--set");
            args.push_back(setting);
        }
        args.push_back("eval");
        args.push_back(c.fen);
        std::string out;
        ASSERT_EQ(run_tool(args, &out), 0) << c.fen;
        EXPECT_EQ(eval_value(out), c.value) << c.fen;
    }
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
