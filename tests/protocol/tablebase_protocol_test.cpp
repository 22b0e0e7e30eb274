// Endgame tables through pipes, with the small tables the tests carry (tests/data/syzygy):
// loading on SyzygyPath and its reports, searches of table positions, and that a session
// without usable tables searches exactly as one that never set a path.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "movegen/make_move.h"
#include "support/engine_process.h"
#include "support/engine_session.h"
#include "support/tablebase_copies.h"
#include "tablebase/library.h"
#include "tablebase/probes.h"

namespace {

using Lines = std::vector<std::string>;

const std::string TABLES = TOVEL_TEST_DATA "/syzygy";
const std::string NO_FOLDER = TOVEL_TEST_DATA "/no-such-folder";

class TablebaseSession : public EngineSession {
  protected:
    void SetUp() override {
        if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
        EngineSession::SetUp();
    }

    // The lines of "go depth N" on fen, after the setup lines, up to the best move.
    Lines search(const Lines &setup, const std::string &fen, int depth) {
        replies(setup);
        engine_send(&engine, "position fen " + fen);
        engine_send(&engine, "go depth " + std::to_string(depth));
        Lines out = engine_read_until(&engine, "bestmove");
        EXPECT_TRUE(engine_matched(out, "bestmove"));
        return out;
    }
};

// The word after key in line ("" when absent).
std::string word_after(const std::string &line, const std::string &key) {
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (word == key && words >> word) return word;
    return "";
}

// The last reported score in centipawns, mates as +/- 30000.
int last_score(const Lines &lines) {
    int score = 123456;
    for (const std::string &line : lines) {
        const std::string cp = word_after(line, "cp"), mate = word_after(line, "mate");
        if (!cp.empty()) score = std::atoi(cp.c_str());
        if (!mate.empty()) score = std::atoi(mate.c_str()) > 0 ? 30000 : -30000;
    }
    return score;
}

// Win/draw/loss of the side to move after the engine's best move, ignoring the clock, from the
// prober in this process: -1 lost, 0 drawn, 1 won (so -1 when the move keeps a win).
int result_after_best_move(const std::string &fen, const Lines &lines) {
    Board board;
    board_from_fen(&board, fen.c_str());
    const Move move = move_from_text(&board, word_after(lines.back(), "bestmove").c_str());
    EXPECT_NE(move, MoveNone) << lines.back();
    UndoRecord undo;
    move_play(&board, move, &undo);
    TablebasePosition pos;
    tablebase_position(&board, &pos);
    pos.rule50 = 0;
    int dtz = 0;
    EXPECT_TRUE(tblib_probe_dtz(&pos, &dtz)) << lines.back();
    return dtz > 0 ? 1 : dtz < 0 ? -1 : 0;
}

struct LoadCase {
    std::string path;
    Lines report;
};

TEST_F(TablebaseSession, SettingThePathLoadsAndReports) {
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

// What the search of a table position must report: a win (at least 10000 centipawns, or a
// mate), a draw (within a few centipawns of 0) or a loss.
enum Expected { WIN, DRAW, LOSS };

struct SearchCase {
    const char *fen;
    const char *rule50;  // Syzygy50MoveRule
    Expected expected;
};

TEST_F(TablebaseSession, TableRootsReportTheirResultAndKeepIt) {
    ASSERT_TRUE(tblib_load(TABLES.c_str()) > 0);  // this process's prober, to judge the moves
    const SearchCase cases[] = {
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "true", WIN},
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", "true", WIN},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", "true", LOSS},
        // No table for two queens: the win comes from the probes in the search, after the
        // capture of the queen.
        {"4k3/8/8/8/3q4/8/8/3QK3 w - - 0 1", "true", WIN},
        // Two of the eleven moves lose the rook.
        {"8/8/8/3k4/8/8/r7/4K2R w - - 0 1", "true", DRAW},
        // Fourteen plies from zeroing with the clock at 86: the fifty-move rule draws it.
        {"4k3/8/8/8/8/8/8/3QK3 w - - 86 100", "true", DRAW},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 86 100", "false", WIN},
    };
    for (const SearchCase &c : cases) {
        SCOPED_TRACE(std::string(c.fen) + ", Syzygy50MoveRule " + c.rule50);
        const Lines lines = search({"ucinewgame", "setoption name SyzygyPath value " + TABLES,
                                    std::string("setoption name Syzygy50MoveRule value ") + c.rule50},
                                   c.fen, 8);
        ASSERT_FALSE(lines.empty());
        const int score = last_score(lines);
        const int after = result_after_best_move(c.fen, lines);
        if (c.expected == WIN) {
            EXPECT_GE(score, 10000);
            EXPECT_EQ(after, -1) << "the best move spoils the win";
        } else if (c.expected == DRAW) {
            EXPECT_LE(std::abs(score), 2);
            EXPECT_LE(after, 0) << "the best move loses";
        } else {
            EXPECT_LE(score, -10000);
        }
        bool hits = false;
        for (const std::string &line : lines) hits = hits || !word_after(line, "tbhits").empty();
        EXPECT_TRUE(hits) << "no tbhits in the search's lines";
    }
    tblib_load("");
}

TEST_F(TablebaseSession, SearchmovesAreRankedAmongThemselves) {
    // Drawn, but the rook move the GUI asks for loses the rook: the tables rank only it.
    replies({"setoption name SyzygyPath value " + TABLES});
    engine_send(&engine, "position fen 8/8/8/3k4/8/8/r7/4K2R w - - 0 1");
    engine_send(&engine, "go depth 6 searchmoves h1h2");
    const Lines lines = engine_read_until(&engine, "bestmove", 60000);
    ASSERT_TRUE(engine_matched(lines, "bestmove"));
    EXPECT_EQ(word_after(lines.back(), "bestmove"), "h1h2");
    EXPECT_LE(last_score(lines), -10000);
}

TEST_F(TablebaseSession, ProbeLimitAndDepthGateTheProbesInTheSearch) {
    // No table for two queens: only probes after the queen capture can find the win.
    const std::string fen = "4k3/8/8/8/3q4/8/8/3QK3 w - - 0 1";
    const struct {
        const char *option;
        const char *value;
        bool probes;
    } cases[] = {
        {"SyzygyProbeLimit", "7", true},
        {"SyzygyProbeLimit", "2", false},
        {"SyzygyProbeDepth", "100", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const Lines lines = search({"ucinewgame", "setoption name SyzygyPath value " + TABLES,
                                    "setoption name SyzygyProbeLimit value 7",
                                    "setoption name SyzygyProbeDepth value 1",
                                    std::string("setoption name ") + c.option + " value " + c.value},
                                   fen, 8);
        ASSERT_FALSE(lines.empty());
        std::string hits;
        for (const std::string &line : lines)
            if (!word_after(line, "tbhits").empty()) hits = word_after(line, "tbhits");
        EXPECT_EQ(hits != "0", c.probes) << "tbhits " << hits;
        EXPECT_EQ(last_score(lines) >= 10000, c.probes);
    }
}

TEST_F(TablebaseSession, FourThreadsProbeTogether) {
    // Every thread probes the positions after the queen capture; the thread-sanitizer build of
    // this test watches the probes and the hit counts.
    ASSERT_TRUE(tblib_load(TABLES.c_str()) > 0);
    const std::string fen = "4k3/8/8/8/3q4/8/8/3QK3 w - - 0 1";
    const Lines lines = search({"ucinewgame", "setoption name Threads value 4",
                                "setoption name SyzygyPath value " + TABLES},
                               fen, 10);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(last_score(lines), 10000);
    EXPECT_EQ(result_after_best_move(fen, lines), -1);
    tblib_load("");
}

// The search's lines with their time fields removed: everything else must match exactly.
Lines without_times(const Lines &lines) {
    Lines out;
    for (const std::string &line : lines) out.push_back(line_without_timing(line));
    return out;
}

TEST_F(TablebaseSession, AnEmptyOrBadPathSearchesAsNoPath) {
    // A table position, so that any probe would show.
    const std::string fen = "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1";
    const Lines plain = without_times(search({}, fen, 8));
    ASSERT_FALSE(plain.empty());
    const std::string setups[][2] = {
        {"setoption name SyzygyPath value <empty>", "ucinewgame"},
        {"setoption name SyzygyPath value " + NO_FOLDER, "ucinewgame"},
        {"setoption name SyzygyPath value " + std::string(TOVEL_TEST_DATA), "ucinewgame"},
        // Tables loaded, then the path emptied again, as "<empty>" and as an interface's cleared
        // field: "value" with nothing after it.
        {"setoption name SyzygyPath value " + TABLES, "setoption name SyzygyPath value <empty>"},
        {"setoption name SyzygyPath value " + TABLES, "setoption name SyzygyPath value"},
    };
    for (const auto &setup : setups) {
        engine_send(&engine, "ucinewgame");
        EXPECT_EQ(without_times(search({setup[0], setup[1], "ucinewgame"}, fen, 8)), plain) << setup[0];
    }
}

// A session with a scratch folder for copies of the test tables, removed after the test.
class ScratchTablebaseSession : public TablebaseSession {
  protected:
    std::string folder;
    void SetUp() override {
        TablebaseSession::SetUp();
        if (IsSkipped()) return;
        folder = tablebase_scratch_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        TablebaseSession::TearDown();
        if (!folder.empty()) tablebase_scratch_remove(folder);
    }
};

// Damaged tables beside good ones: a copy of KQvK.rtbw with eight bytes flipped in its middle
// (its index entry and a block size: the prober reads far outside the file with them, and
// dies of it when it is given the file) and both KRvK files
// cut in half. Each is named and left out; the good tables load and a search with four
// threads answers. Under the sanitizers this also shows that the prober never reads them.
class DamagedTablebaseFiles : public ScratchTablebaseSession {
  protected:
    void SetUp() override {
        ScratchTablebaseSession::SetUp();
        if (IsSkipped()) return;
        const long middle = tablebase_size("KQvK.rtbw") / 2;
        ASSERT_FALSE(tablebase_copy(folder, "KQvK.rtbw", tablebase_flips((int)middle - 24, 8)).empty());
        for (const char *name : {"KRvK.rtbw", "KRvK.rtbz"})
            ASSERT_FALSE(tablebase_copy(folder, name, {}, tablebase_size(name) / 2).empty());
        for (const char *name : {"KQvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"})
            ASSERT_FALSE(tablebase_copy(folder, name).empty());
    }
    void TearDown() override {
        // A quit, not a kill: the engine removes its folder of links as it exits.
        if (!IsSkipped()) {
            engine_send(&engine, "quit");
            EXPECT_EQ(engine_wait_exit(&engine), 0);
        }
        ScratchTablebaseSession::TearDown();
    }
    Lines skipped(const std::vector<std::string> &names) {
        Lines out;
        for (const std::string &name : names)
            out.push_back("info string Syzygy table " + folder + "/" + name + " is damaged: skipped");
        return out;
    }
};

TEST_F(DamagedTablebaseFiles, AreSkippedAndTheSearchGoesOn) {
    Lines report = replies({"setoption name Threads value 4", "setoption name SyzygyPath value " + folder});
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "info string Syzygy tables: the largest has 3 pieces");
    report.pop_back();
    std::sort(report.begin(), report.end());
    EXPECT_EQ(report, skipped({"KQvK.rtbw", "KRvK.rtbw", "KRvK.rtbz"}));
    // Positions of the damaged tables and of the good one, searched by four threads.
    for (const char *fen : {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "4k3/8/8/8/8/8/8/3RK3 b - - 0 1",
                            "4k3/8/8/8/3q4/8/8/3RK3 w - - 0 1", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1"}) {
        SCOPED_TRACE(fen);
        engine_send(&engine, std::string("position fen ") + fen);
        engine_send(&engine, "go depth 8");
        const Lines lines = engine_read_until(&engine, "bestmove", 60000);
        ASSERT_TRUE(engine_matched(lines, "bestmove"));
        Board board;
        board_from_fen(&board, fen);
        EXPECT_NE(move_from_text(&board, word_after(lines.back(), "bestmove").c_str()), MoveNone) << lines.back();
    }
}

TEST_F(DamagedTablebaseFiles, AGoodCopyInALaterFolderTakesTheirPlace) {
    // The damaged KQvK.rtbw is skipped and the test tables' copy used: the search knows the win.
    Lines report = replies({"setoption name SyzygyPath value " + folder + ":" + TABLES});
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "info string Syzygy tables: the largest has 4 pieces");
    report.pop_back();
    std::sort(report.begin(), report.end());
    EXPECT_EQ(report, skipped({"KQvK.rtbw", "KRvK.rtbw", "KRvK.rtbz"}));
    const Lines lines = search({}, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 8);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(last_score(lines), 10000);
}

// Names of tables that are no regular files: a FIFO (an open of it would wait for a writer
// forever), a folder and a link to nothing. The engine opens none of them, names each with its
// reason and loads the good tables beside them; the tool's verification says the same words.
class OddTablebaseFiles : public ScratchTablebaseSession {
  protected:
    void SetUp() override {
        ScratchTablebaseSession::SetUp();
        if (IsSkipped()) return;
        for (const char *name : {"KQvK.rtbw", "KQvK.rtbz"}) ASSERT_FALSE(tablebase_copy(folder, name).empty());
        ASSERT_EQ(mkfifo((folder + "/KRvK.rtbw").c_str(), 0600), 0);
        ASSERT_EQ(mkdir((folder + "/KPvK.rtbw").c_str(), 0700), 0);
        ASSERT_EQ(symlink((folder + "/gone.rtbw").c_str(), (folder + "/KBvK.rtbw").c_str()), 0);
    }
};

TEST_F(OddTablebaseFiles, AreNamedWithTheirReasonAndNeverOpened) {
    Lines report = replies({"setoption name SyzygyPath value " + folder});
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "info string Syzygy tables: the largest has 3 pieces");
    report.pop_back();
    std::sort(report.begin(), report.end());
    const Lines reasons = {"KBvK.rtbw: a link to nothing", "KPvK.rtbw: a folder, not a table file",
                           "KRvK.rtbw: a FIFO, not a table file"};
    Lines expected;
    for (const std::string &reason : reasons) {
        const size_t colon = reason.find(':');
        expected.push_back("info string Syzygy table " + folder + "/" + reason.substr(0, colon) + " is" +
                           reason.substr(colon + 1) + ": skipped");
    }
    EXPECT_EQ(report, expected);
    const Lines lines = search({}, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 6);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(last_score(lines), 10000);

    const char *const args[] = {"probe", "--verify", folder.c_str(), nullptr};
    std::string out, err;
    EXPECT_EQ(process_run(TOVEL_TOOL_PATH, args, "", &out, &err), 1) << err;
    for (const std::string &reason : reasons)
        EXPECT_NE(out.find(folder + "/" + reason + " (the engine skips it)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("5 table files, 3 bad\n"), std::string::npos) << out;
}

TEST_F(ScratchTablebaseSession, AFifoAsLogFileIsReportedOnceAndNeverOpened) {
    const std::string fifo = folder + "/transcript";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The first line read with the log on finds the FIFO: one report, then silence.
    EXPECT_EQ(replies({"setoption name LogFile value " + fifo, "setoption name Log value true"}),
              Lines{"info string LogFile " + fifo + " cannot be opened (a FIFO): lines are not logged"});
    EXPECT_EQ(replies({"ucinewgame"}), Lines{});
    // A device is no FIFO: the transcript goes to it without a word.
    EXPECT_EQ(replies({"setoption name LogFile value /dev/null"}), Lines{});
}

TEST_F(TablebaseSession, APathTooLongToKeepIsReportedAndLoadsNothing) {
    const std::string fen = "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1";
    const Lines plain = without_times(search({}, fen, 8));
    const std::string path = TABLES + ":" + std::string(4100, 'x');
    EXPECT_EQ(replies({"setoption name SyzygyPath value " + TABLES, "setoption name SyzygyPath value " + path}).back(),
              "info string Syzygy tables: the path is longer than 4095 characters: none loaded");
    EXPECT_EQ(without_times(search({"ucinewgame"}, fen, 8)), plain);
}

// The folder of links a load makes when a file is refused (here a link to nothing) lives under
// TMPDIR, set to a scratch folder of the test's own, and goes on every way the engine ends
// that lets it run code; a start removes what engines of this user that were killed left.
class LinkFolders : public ::testing::Test {
  protected:
    EngineProcess engine;
    std::string home, temp, tables, old_tmpdir;
    int had_tmpdir = 0;

    void SetUp() override {
        if (!tblib_built()) GTEST_SKIP() << "built without a table prober";
        home = tablebase_scratch_folder();
        ASSERT_FALSE(home.empty());
        temp = home + "/tmp";
        tables = home + "/tables";
        ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(tables.c_str(), 0700), 0);
        for (const char *name : {"KQvK.rtbw", "KQvK.rtbz"}) ASSERT_FALSE(tablebase_copy(tables, name).empty());
        ASSERT_EQ(symlink((tables + "/gone.rtbw").c_str(), (tables + "/KRvK.rtbw").c_str()), 0);
        const char *old = getenv("TMPDIR");
        had_tmpdir = old != nullptr;
        if (had_tmpdir) old_tmpdir = old;
        setenv("TMPDIR", temp.c_str(), 1);
    }
    void TearDown() override {
        engine_stop(&engine);
        if (IsSkipped()) return;
        if (had_tmpdir)
            setenv("TMPDIR", old_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        tablebase_scratch_remove(home);
    }
    // The entries of the scratch TMPDIR.
    Lines temp_entries() {
        Lines names;
        if (DIR *dir = opendir(temp.c_str())) {
            while (const dirent *entry = readdir(dir))
                if (entry->d_name[0] != '.') names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Starts the engine and loads the tables: a folder of links appears.
    void start_with_links() {
        ASSERT_TRUE(engine_start_session(&engine));
        Lines out;
        ASSERT_TRUE(engine_replies(&engine, {"setoption name SyzygyPath value " + tables}, &out));
        ASSERT_EQ(temp_entries().size(), 1u);
        EXPECT_EQ(temp_entries()[0].rfind("tovel-links-" + std::to_string(engine.pid) + "-", 0), 0u);
    }
};

// With no folder for temporary files to make it in, the good tables cannot be kept apart from
// the refused one: none loads, and the report says why rather than that none was found.
TEST_F(LinkFolders, NoFolderForTheLinksIsReported) {
    setenv("TMPDIR", (temp + "/absent").c_str(), 1);
    ASSERT_TRUE(engine_start_session(&engine));
    Lines out;
    ASSERT_TRUE(engine_replies(&engine, {"setoption name SyzygyPath value " + tables}, &out));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(),
              "info string Syzygy tables: no folder for links to the good ones could be made under the folder for "
              "temporary files (TMPDIR): none loaded");
    EXPECT_EQ(temp_entries(), Lines{});
}

struct EndCase {
    const char *name;
    const char *line;  // sent to end the engine; null: the signal below, or the end of input
    int signal_number;
    int status;  // the exit status engine_wait_exit gives
};

TEST_F(LinkFolders, GoOnEveryEndTheEngineSees) {
    const EndCase cases[] = {
        {"quit", "quit", 0, 0},
        {"end of input", nullptr, 0, 0},
        {"a refused FEN", "position fen 8/8/8 w - - 0 1", 0, 1},
        {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
        {"SIGINT", nullptr, SIGINT, 128 + SIGINT},
        {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (TEST_THREAD_SANITIZED_BUILD && c.signal_number != 0) continue;  // the signal would wait
        start_with_links();
        if (c.line != nullptr)
            engine_send(&engine, c.line);
        else if (c.signal_number != 0)
            kill(engine.pid, c.signal_number);
        else
            engine_close_input(&engine);
        EXPECT_EQ(engine_wait_exit(&engine), c.status);
        EXPECT_EQ(temp_entries(), Lines{});
        engine_stop(&engine);
        engine = EngineProcess{};
    }
}

TEST_F(LinkFolders, AStartRemovesOnlyTheFoldersOfEnginesThatAreGone) {
    // A process that has ended: its id names no process now (until the system reuses it).
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = "tovel-links-" + std::to_string(gone);
    const std::string alive = "tovel-links-" + std::to_string(getpid()) + "-abc123";
    for (const std::string &name :
         {dead + "-abc123", dead + "-def456", alive, "other-" + std::to_string(gone) + "-abc"})
        ASSERT_EQ(mkdir((temp + "/" + name).c_str(), 0700), 0);
    for (const std::string &name : {dead + "-abc123", dead + "-def456", alive})
        ASSERT_EQ(symlink((tables + "/KQvK.rtbw").c_str(), (temp + "/" + name + "/KQvK.rtbw").c_str()), 0);
    // Not only links: not a folder the engine made, left alone.
    ASSERT_FALSE(tablebase_copy(temp + "/" + dead + "-def456", "KQvK.rtbz").empty());
    ASSERT_TRUE(engine_start_session(&engine));
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
    Lines kept = {"other-" + std::to_string(gone) + "-abc", dead + "-def456", alive};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temp_entries(), kept);
    struct stat info;
    EXPECT_EQ(stat((tables + "/KQvK.rtbw").c_str(), &info), 0) << "the links' targets stay";
}

TEST_F(TablebaseSession, EmptyFoldersInThePathAreIgnored) {
    for (const std::string &path : {TABLES + ":", ":" + TABLES, NO_FOLDER + "::" + TABLES + ":"}) {
        Lines report = replies({"setoption name SyzygyPath value " + path});
        ASSERT_FALSE(report.empty()) << path;
        EXPECT_EQ(report.back(), "info string Syzygy tables: the largest has 4 pieces") << path;
    }
    const Lines lines = search({}, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 6);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(last_score(lines), 10000);
}

TEST_F(TablebaseSession, UnprintableBytesOfAPathAreEchoedEscaped) {
    EXPECT_EQ(replies({"setoption name SyzygyPath value " + NO_FOLDER + "\x01\x7f\xc3\xa9"}),
              (Lines{"info string Syzygy tables: no folder " + NO_FOLDER + "\\x01\\x7f\\xc3\\xa9",
                     "info string Syzygy tables: none found"}));
}

}  // namespace
