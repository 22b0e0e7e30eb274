// The tool's front: argument errors give a usage text on standard error and status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

static int run_tool(std::vector<const char *> args, std::string *out, std::string *err) {
    args.push_back(nullptr);
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err);
}

TEST(ToolFront, MalformedArgumentsExitWithUsage) {
    const std::vector<std::vector<const char *>> cases = {
        {},                        // no command
        {"no-such-command"},       //
        {"--set"},                 // --set without its setting
        {"--set", "Hash"},         // no '='
        {"--set", "=16", "eval"},  // no name
        {"--set", "No Such Option=1", "eval"},
        {"--set", "Hash=16"},  // settings but no command
        {"--set", "Hash=16", "bogus"},
        {"--help", "eval"},  // --help stands alone
    };
    for (const auto &args : cases) {
        std::string out, err;
        EXPECT_EQ(run_tool(args, &out, &err), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find("usage: tovel-tool"), std::string::npos) << err;
    }
    // An unknown command is named before the usage.
    std::string out, err;
    EXPECT_EQ(run_tool({"--set", "Hash=16", "x"}, &out, &err), 2);
    EXPECT_EQ(err.rfind("tovel-tool: unknown command 'x'\nusage: tovel-tool", 0), 0u) << err;
}

TEST(ToolFront, HelpPrintsTheUsageOnStandardOutput) {
    for (const char *flag : {"--help", "-h"}) {
        std::string out, err;
        EXPECT_EQ(run_tool({flag}, &out, &err), 0) << flag;
        EXPECT_EQ(out.rfind("usage: tovel-tool", 0), 0u) << out;
        EXPECT_NE(out.find("  perft DEPTH [FEN]  (DEPTH 1..20)\n"), std::string::npos) << out;
        EXPECT_EQ(err, "");
    }
}

TEST(ToolFront, SettingsApplyBeforeTheTablesAndBadFenIsAnArgumentError) {
    // Black is four pawns up; with pawns worth nothing only their positional terms remain.
    const char *fen = "4k3/pppp4/8/8/8/8/8/4K3 w - - 0 1";
    std::string plain, changed, err;
    ASSERT_EQ(run_tool({"eval", fen}, &plain, &err), 0) << err;
    ASSERT_EQ(run_tool({"--set", "pawn=0", "--set", "PAWN (endgame)=0", "eval", fen}, &changed, &err), 0)
        << err;  // option names ignore case
    EXPECT_NE(plain, changed);
    EXPECT_EQ(run_tool({"eval", "not", "a", "fen"}, &plain, &err), 2);
    EXPECT_NE(err.find("bad FEN"), std::string::npos) << err;
}
