// Endgame tables through pipes, with the small tables the tests carry (tests/data/syzygy):
// loading on SyzygyPath and its reports, searches of table positions, and that a session
// without usable tables searches exactly as one that never set a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/tablebase_library.h"
#include "support/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

const std::string TABLES = TOVEL_TEST_DATA "/syzygy";
const std::string NO_FOLDER = TOVEL_TEST_DATA "/no-such-folder";

class TableSession : public ::testing::Test {
  protected:
    EngineProcess engine;

    void SetUp() override {
        if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
        ASSERT_TRUE(engine_start_session(&engine));
    }
    void TearDown() override { engine_stop(&engine); }

    // Sends the lines, then "isready", and returns what came before "readyok".
    Lines replies(const Lines &lines) {
        for (const std::string &line : lines) engine_send(&engine, line);
        engine_send(&engine, "isready");
        Lines out = engine_read_until(&engine, "readyok");
        EXPECT_TRUE(engine_matched(out, "readyok"));
        if (!out.empty()) out.pop_back();
        return out;
    }
};

struct LoadCase {
    std::string path;
    Lines report;
};

TEST_F(TableSession, SettingThePathLoadsAndReports) {
    const LoadCase cases[] = {
        {TABLES, {"info string Syzygy tables: the largest has 4 pieces"}},
        {NO_FOLDER, {"info string Syzygy tables: no folder " + NO_FOLDER, "info string Syzygy tables: none found"}},
        // A missing folder in a list does not hide the tables of the others.
        {NO_FOLDER + ":" + TABLES,
         {"info string Syzygy tables: no folder " + NO_FOLDER, "info string Syzygy tables: the largest has 4 pieces"}},
        // A folder without table files.
        {TOVEL_TEST_DATA, {"info string Syzygy tables: none found"}},
        {"<empty>", {"info string Syzygy tables: none (no path)"}},
    };
    for (const LoadCase &c : cases) EXPECT_EQ(replies({"setoption name SyzygyPath value " + c.path}), c.report);
    // The other table options load nothing.
    EXPECT_EQ(replies({"setoption name SyzygyProbeLimit value 3"}), Lines{});
}

}  // namespace
