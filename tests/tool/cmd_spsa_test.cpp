// tovel-tool spsa: OpenBench's SPSA input lines, and setoption lines from its results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "protocol/options.h"
#include "support/engine_process.h"

static int run_tool(std::vector<const char *> args, std::string *out, std::string *err) {
    args.push_back(nullptr);
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err);
}

// C_END is a twentieth of the range, at least 1; the value is the current one.
TEST(ToolSpsa, InputLinesForNamedOptions) {
    std::string out, err;
    ASSERT_EQ(run_tool({"--set", "Bishop Pair=25", "spsa", "Bishop Pair (Endgame)", "nullmovereduction",
                        "AspirationWindow", "BishopPair", "Knight"},
                       &out, &err),
              0)
        << err;
    EXPECT_EQ(out, "BishopPairEndgame, int, 40, 0, 100, 5, 0.002\n" +
                       std::string(options_tuning_build() ? "NullMoveReduction, int, 3, 1, 4, 1, 0.002\n"
                                                          : "NullMoveReduction, int, 3, 1, 3, 1, 0.002\n") +
                       "AspirationWindow, int, 50, 1, 300, 14.95, 0.002\n"
                       "BishopPair, int, 25, 0, 100, 5, 0.002\n"
                       "Knight, int, 312, 0, 1200, 60, 0.002\n");
    for (const char *name : {"Log", "NullMove", "No Such Option"}) {
        EXPECT_EQ(run_tool({"spsa", "Pawn", name}, &out, &err), 2) << name;
        EXPECT_EQ(out, "") << name;
        EXPECT_NE(err.find("is no spin option"), std::string::npos) << err;
    }
}

// Without names: every tunable spin, Hash, Threads and the like left out, and so are rows
// nothing reads.
TEST(ToolSpsa, WithoutNamesEveryTunableSpin) {
    std::string out, err;
    ASSERT_EQ(run_tool({"spsa"}, &out, &err), 0) << err;
    EXPECT_EQ(out.find("KingOnOpenLine"), std::string::npos);  // read by nothing
    EXPECT_EQ(out.rfind("NormalRatio, int, 100, 0, 400, 20, 0.002\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nTrappedBishop, int, 100, 0, 200, 10, 0.002\n"), std::string::npos);
    EXPECT_EQ(out.find("Hash"), std::string::npos);
    EXPECT_EQ(out.find("Threads"), std::string::npos);
}

TEST(ToolSpsa, ApplyTurnsResultsIntoSetoptionLines) {
    char path[] = "/tmp/tovel-spsa-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string results =
        "BishopPairEndgame, 45.4\n"
        "\n"
        "# a comment\n"
        "knightendgame,299.6\r\n"
        "NoSuch, 3\n"          // line 5: no option
        "Pawn, many\n"         // line 6: no number
        "Rook on 7th, -2.5\n"  // a name will do; halves round away from zero
        "Pawn 100\n";          // line 8: no comma
    ASSERT_EQ(write(fd, results.data(), results.size()), (ssize_t)results.size());
    close(fd);
    std::string out, err;
    EXPECT_EQ(run_tool({"spsa", "--apply", path}, &out, &err), 1);
    EXPECT_EQ(out,
              "setoption name BishopPairEndgame value 45\n"
              "setoption name KnightEndgame value 300\n"
              "setoption name RookOn7th value -3\n");
    EXPECT_NE(err.find("line 5: \"NoSuch\""), std::string::npos) << err;
    EXPECT_NE(err.find("line 6: \"many\""), std::string::npos) << err;
    EXPECT_NE(err.find("line 8: "), std::string::npos) << err;
    unlink(path);
    EXPECT_EQ(run_tool({"spsa", "--apply", path}, &out, &err), 2);  // gone
    EXPECT_EQ(run_tool({"spsa", "--apply"}, &out, &err), 2);
}
