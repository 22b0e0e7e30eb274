// tovel-tool fen: the position read and written back by the engine's own FEN writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {
int run_tool(std::vector<const char *> args, std::string *out) {
    args.push_back(nullptr);
    std::string err;
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, &err);
}
}  // namespace

TEST(ToolFen, WritesThePositionAsKept) {
    std::string out;
    ASSERT_EQ(run_tool({"fen"}, &out), 0);
    EXPECT_EQ(out, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n");
    // Rights without their rook and a target without the pawn that passed it are dropped.
    ASSERT_EQ(run_tool({"fen", "4k3/8/8/8/8/8/8/R3K3", "w", "KQkq", "e6", "7", "30"}, &out), 0);
    EXPECT_EQ(out, "4k3/8/8/8/8/8/8/R3K3 w Q - 7 1\n");
    ASSERT_EQ(run_tool({"--set", "UCI_Chess960=true", "fen", "rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1"}, &out), 0);
    EXPECT_EQ(out, "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1\n");
    EXPECT_EQ(run_tool({"fen", "8/8 w"}, &out), 2);
    EXPECT_EQ(out, "");
}
