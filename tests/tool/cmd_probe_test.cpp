// tovel-tool probe: win/draw/loss and distance to zeroing from the tables the tests carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/engine_process.h"
#include "support/tablebase_copies.h"
#include "tablebase/library.h"

// A line that is no FEN is answered "bad fen" in its place, named on standard error, and
// makes the status 2 once the rest is answered.
TEST(ToolProbe, AnswersEveryLineOfInputFromTheSideToMove) {
    if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
    const char *const args[] = {"probe", TOVEL_TEST_DATA "/syzygy", nullptr};
    // Distances as an independent prober gives them for the same files; five pieces and a
    // checkmate at the end.
    const std::string input =
        "4k3/8/8/8/8/8/8/3QK3 w - - 0 1\n"
        "4k3/8/8/8/8/8/8/3QK3 b - - 0 1\n"
        "8/8/8/3k4/8/8/r7/4K2R w - - 0 1\n"
        "8/8/8/8/8/8/8/KBN4k w - - 0 1\n"
        "4k3/8/8/8/8/8/4P3/3QK2R w - - 0 1\n"
        "not a fen\n"
        "4k3/4Q3/4K3/8/8/8/8/8 b - - 0 1\n";
    std::string out, err;
    ASSERT_EQ(process_run(TOVEL_TOOL_PATH, args, input, &out, &err), 2) << err;
    EXPECT_EQ(out,
              "wdl 2 dtz 15\n"
              "wdl -2 dtz -16\n"
              "wdl 0 dtz 0\n"
              "wdl 2 dtz 44\n"
              "wdl none dtz none\n"
              "bad fen\n"
              "wdl -2 dtz -1\n");
    EXPECT_EQ(err, "tovel-tool probe: line 6: bad FEN (pos=1): not a fen\n");
}

TEST(ToolProbe, FoldersWithoutTablesFail) {
    const char *const args[] = {"probe", TOVEL_TEST_DATA, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", nullptr};
    std::string out, err;
    EXPECT_EQ(process_run(TOVEL_TOOL_PATH, args, "", &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("no endgame tables in"), std::string::npos) << err;
}

// A damaged table beside good ones, and no folder for temporary files to keep it out with
// links: the failure says that, not that the folder has no tables.
TEST(ToolProbe, NoFolderForTheLinksIsSaid) {
    if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
    const std::string folder = tablebase_scratch_folder();
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(tablebase_copy(folder, "KRvK.rtbw", {}, tablebase_size("KRvK.rtbw") / 2).empty());
    for (const char *name : {"KQvK.rtbw", "KQvK.rtbz"}) ASSERT_FALSE(tablebase_copy(folder, name).empty());
    const char *old = getenv("TMPDIR");
    const std::string old_tmpdir = old != nullptr ? old : "";
    setenv("TMPDIR", (folder + "/absent").c_str(), 1);
    const char *const args[] = {"probe", folder.c_str(), "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", nullptr};
    std::string out, err;
    const int status = process_run(TOVEL_TOOL_PATH, args, "", &out, &err);
    if (old != nullptr)
        setenv("TMPDIR", old_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("no folder for links to the good ones could be made"), std::string::npos) << err;
    tablebase_scratch_remove(folder);
}

TEST(ToolProbe, VerifyNamesEachBadFile) {
    if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
    const std::string folder = tablebase_scratch_folder();
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(
        tablebase_copy(folder, "KQvK.rtbw", tablebase_flips((int)tablebase_size("KQvK.rtbw") / 2 - 24, 8)).empty());
    ASSERT_FALSE(tablebase_copy(folder, "KRvK.rtbw", {}, tablebase_size("KRvK.rtbw") / 2).empty());
    for (const char *name : {"KQvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"}) ASSERT_FALSE(tablebase_copy(folder, name).empty());
    const std::string path = folder + ":" + TEST_TABLEBASE_FILES;
    const char *const args[] = {"probe", "--verify", path.c_str(), nullptr};
    std::string out, err;
    EXPECT_EQ(process_run(TOVEL_TOOL_PATH, args, "", &out, &err), 1) << err;
    // Every file of both folders is tried on its own: the two damaged ones are named, and the
    // distance file whose .rtbw is damaged cannot be tried.
    EXPECT_NE(out.find(folder + "/KQvK.rtbw: damaged (the engine skips it)\n"), std::string::npos) << out;
    EXPECT_NE(out.find(folder + "/KRvK.rtbw: damaged (the engine skips it)\n"), std::string::npos) << out;
    EXPECT_NE(out.find(folder + "/KQvK.rtbz: not tried"), std::string::npos) << out;
    EXPECT_NE(out.find("19 table files, 2 bad\n"), std::string::npos) << out;
    tablebase_scratch_remove(folder);

    const char *const good[] = {"probe", "--verify", TOVEL_TEST_DATA "/syzygy", nullptr};
    EXPECT_EQ(process_run(TOVEL_TOOL_PATH, good, "", &out, &err), 0) << err;
    EXPECT_EQ(out, "14 table files, 0 bad\n");
}
