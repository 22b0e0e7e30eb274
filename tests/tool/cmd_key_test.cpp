// tovel-tool key: the three keys of a position in a fresh process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {
int run_key(std::vector<const char *> args, std::string *out) {
    args.insert(args.begin(), "key");
    args.push_back(nullptr);
    std::string err;
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, &err);
}
}  // namespace

TEST(ToolKey, PrintsTheThreeKeys) {
    std::string out;
    ASSERT_EQ(run_key({}, &out), 0);
    EXPECT_EQ(out.substr(0, 21), "key 463b96181691fc9c ");
    EXPECT_EQ(out.size(), std::string("key  pawn  material \n").size() + 3 * 16);
    std::string after_e4;
    // The FEN may come as one argument or as its fields.
    ASSERT_EQ(run_key({"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "-", "0", "1"}, &after_e4), 0);
    EXPECT_EQ(after_e4.substr(0, 21), "key 823c9b50fd114196 ");
    // Same counts: same material key.
    EXPECT_EQ(after_e4.substr(after_e4.find("material")), out.substr(out.find("material")));
}

TEST(ToolKey, BadFenIsAnArgumentError) {
    std::string out;
    EXPECT_EQ(run_key({"8/8 w"}, &out), 2);
    EXPECT_EQ(out, "");
}
