// The engine driven through pipes as a GUI drives it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/option_rows.h"
#include "protocol/options.h"
#include "support/engine_process.h"
#include "support/engine_session.h"
#include "tablebase/library.h"
#include "tovel_version.h"

using Lines = std::vector<std::string>;

static const Lines BASE_OPTIONS = {
    "option name Hash type spin min 1 max 1024 default 16",
    "option name Clear Hash type button",
    "option name Ponder type check default false",
    "option name Log type check default false",
    "option name LogFile type string default tovel.log",
    "option name Enhanced Transposition Cutoff type check default true",
    "option name NullMove type combo var Always var Fail High var Never default Fail High",
    "option name NullMove Reduction type spin min 1 max 3 default 3",
    "option name SingleReply Extension type check default true",
    "option name PawnPush Extension type check default false",
    "option name Checks in Quiescence type combo var Always var After NullMove var Never default Always",
    "option name Pawn type spin min 0 max 1200 default 100",
    "option name Pawn (Endgame) type spin min 0 max 1200 default 100",
    "option name Knight type spin min 0 max 1200 default 312",
    "option name Knight (Endgame) type spin min 0 max 1200 default 312",
    "option name Bishop type spin min 0 max 1200 default 315",
    "option name Bishop (Endgame) type spin min 0 max 1200 default 320",
    "option name Rook type spin min 0 max 1200 default 500",
    "option name Rook (Endgame) type spin min 0 max 1200 default 525",
    "option name Queen type spin min 0 max 1200 default 1000",
    "option name Queen (Endgame) type spin min 0 max 1200 default 980",
    "option name Bishop Pair type spin min 0 max 100 default 20",
    "option name Bishop Pair (Endgame) type spin min 0 max 100 default 40",
    "option name MultiPV type spin min 1 max 64 default 1",
    "option name Threads type spin min 1 max 64 default 1",
    "option name UCI_Chess960 type check default false",
};

// The endgame-table rows come after the base rows, and only from a build with a table prober;
// the rows added since follow. A tuning build lists the bounds it widens.
static Lines listed_options() {
    Lines lines = BASE_OPTIONS;
    if (options_tuning_build()) lines[7] = "option name NullMove Reduction type spin min 1 max 4 default 3";
    if (tblib_built()) {
        lines.push_back("option name SyzygyPath type string default <empty>");
        lines.push_back("option name SyzygyProbeDepth type spin min 1 max 100 default 1");
        lines.push_back("option name Syzygy50MoveRule type check default true");
        lines.push_back("option name SyzygyProbeLimit type spin min 0 max 7 default 7");
    }
    lines.push_back("option name UCI_ShowWDL type check default false");
    lines.push_back("option name Move Overhead type spin min 0 max 5000 default 1000");
    lines.push_back("option name UCI_LimitStrength type check default false");
    lines.push_back("option name UCI_Elo type spin min 1350 max 1800 default 1500");
    lines.push_back("option name Skill Level type spin min 0 max 20 default 20");
    return lines;
}
static const Lines LISTED_OPTIONS = listed_options();

class Session : public EngineSession {
  protected:
    std::string dir;  // a fresh working directory: the log file lands here

    void SetUp() override {
        char pattern[] = "/tmp/tovel-session-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::string banner;
        ASSERT_TRUE(engine_start_session(&engine, dir.c_str(), &banner));
        ASSERT_EQ(banner, "Tovel " TOVEL_VERSION " UCI by Corvenna");
    }
    void TearDown() override {
        EngineSession::TearDown();
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    // The reply to "uci" without the lines a tuning build adds by alias (option_alias_test
    // checks those): what every build lists.
    Lines uci_listing() {
        Lines lines;
        for (const std::string &line : replies({"uci"}))
            if (!is_alias_line(line)) lines.push_back(line);
        return lines;
    }
    static bool is_alias_line(const std::string &line) {
        const size_t type = line.find(" type ");
        if (line.rfind("option name ", 0) != 0 || type == std::string::npos) return false;
        const std::string name = line.substr(12, type - 12);
        const OptionEntry *row = options_lookup(name.c_str());
        return row != nullptr && name != row->name;
    }

    std::string file_text(const std::string &name) {
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool file_exists(const std::string &name) {
        struct stat info;
        return stat((dir + "/" + name).c_str(), &info) == 0;
    }
};

TEST_F(Session, UciListsIdentityTheListedOptionsInOrderThenUciok) {
    Lines expected = {"id name Tovel " TOVEL_VERSION, "id author Corvenna"};
    expected.insert(expected.end(), LISTED_OPTIONS.begin(), LISTED_OPTIONS.end());
    expected.push_back("uciok");
    EXPECT_EQ(uci_listing(), expected);
}

TEST_F(Session, SetoptionMatchesNamesIgnoringCaseAndChecksValues) {
    Lines out = replies({
        "setoption name hash value 64",
        "setoption name NULLMOVE value Never \t",   // the line end is trimmed
        "setoption name LogFile value a  b.log",    // inner blanks kept
        "setoption value 3 name Pawn",              // wrong order: ignored
        "setoption name Trapped Bishop value 50",   // hidden: stored, never listed
        "SetOption name Pawn value 1",              // command words are case-sensitive
        " setoption\tname Pawn value 2",            // leading white space and tabs part words
        "setoption name Bishop  value 330",         // blanks around the name are not part of it
        "setoption name Bishop \t Pair  value 25",  // a run of white space in a name is one blank
    });
    EXPECT_EQ(out, Lines{});  // a value the option takes gets no reply
    Lines listing = uci_listing();
    ASSERT_EQ(listing.size(), LISTED_OPTIONS.size() + 3);
    Lines expected = LISTED_OPTIONS;
    expected[0] = "option name Hash type spin min 1 max 1024 default 64";
    expected[4] = "option name LogFile type string default a  b.log";
    expected[6] = "option name NullMove type combo var Always var Fail High var Never default Never";
    for (std::string &line : expected) {
        if (line.rfind("option name Pawn type", 0) == 0) line = "option name Pawn type spin min 0 max 1200 default 2";
        if (line.rfind("option name Bishop type", 0) == 0)
            line = "option name Bishop type spin min 0 max 1200 default 330";
        if (line.rfind("option name Bishop Pair type", 0) == 0)
            line = "option name Bishop Pair type spin min 0 max 100 default 25";
    }
    EXPECT_EQ(Lines(listing.begin() + 2, listing.end() - 1), expected);
}

// For a person at the keyboard: what "setoption" did with a name or value it could not take,
// as "info string" lines (interfaces ignore them).
TEST_F(Session, SetoptionSaysWhatItDidWithABadNameOrValue) {
    const struct {
        const char *line, *reply;
    } cases[] = {
        {"setoption name Has value 99", "info string no such option: Has"},
        {"setoption name No Such Option value 1", "info string no such option: No Such Option"},
        // Bytes that are not printable ASCII are echoed escaped: the reply stays a text line.
        {"setoption name Ha\x1b[2Jsh\xc3\xa9 value 1", "info string no such option: Ha\\x1b[2Jsh\\xc3\\xa9"},
        {"setoption name Hash value 1\x07", "info string option Hash: 1\\x07 is not a number, kept 16"},
        {"setoption name Hash value lots", "info string option Hash: lots is not a number, kept 16"},
        {"setoption name Hash value 12x", "info string option Hash: 12x is not a number, kept 16"},
        {"setoption name Hash value", "info string option Hash:  is not a number, kept 16"},
        {"setoption name Hash value 4096", "info string option Hash: 4096 is outside 1..1024, set to 1024"},
        {"setoption name MultiPV value 0", "info string option MultiPV: 0 is outside 1..64, set to 1"},
        {"setoption name Ponder value maybe", "info string option Ponder: maybe is not true or false, kept false"},
        {"setoption name NullMove value Sometimes",
         "info string option NullMove: Sometimes is not one of Always, Fail High, Never, kept Fail High"},
    };
    for (const auto &c : cases) EXPECT_EQ(replies({c.line}), Lines{c.reply}) << c.line;
    Lines listing = uci_listing();
    auto listed = [&listing](const std::string &line) {
        return std::find(listing.begin(), listing.end(), line) != listing.end();
    };
    EXPECT_TRUE(listed("option name Hash type spin min 1 max 1024 default 1024"));
    EXPECT_TRUE(listed("option name MultiPV type spin min 1 max 64 default 1"));
    EXPECT_TRUE(listed("option name Ponder type check default false"));
    EXPECT_EQ(replies({"setoption name ponder value TRUE", "setoption name nullmove value always"}), Lines{});
}

TEST_F(Session, UnknownAndMalformedCommandsAreSilent) {
    Lines out = replies({
        "position",      // nor is this "position "
        "setoption",     //
        "Isready",       // exact tests are case-sensitive
        "isready now",   // and take the whole line
        "Go depth 1",    // prefix tests are case-sensitive too
        "ucinewgame",    // before initialisation: dropped
        "stop",          // no search, nothing held back
        "ponderhit",     //
        "debug on",      //
        "",              //
        "hello engine",  //
        "quit now",      // not "quit"
    });
    EXPECT_EQ(out, Lines{});
    EXPECT_EQ(replies({"ucinewgame"}), Lines{});  // initialised and idle: clears, says nothing
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
}

// A carriage return alone ends a line as a line feed does, and so do the two together: lines
// from any system are read alike.
TEST_F(Session, CarriageReturnAloneEndsALine) {
    engine_send_raw(&engine, "position startpos moves e2e4\rsetoption name Hash value x\r\nisready\r");
    EXPECT_EQ(engine_read_until(&engine, "readyok"),
              (Lines{"info string option Hash: x is not a number, kept 16", "readyok"}));
    engine_send_raw(&engine, "go depth 1\r");
    const Lines out = engine_read_until(&engine, "bestmove");
    ASSERT_TRUE(engine_matched(out, "bestmove"));
    // Black moves (from rank 7 or 8): the position line was read whole, with its moves.
    ASSERT_GE(out.back().size(), 13u);
    EXPECT_TRUE(out.back()[10] == '7' || out.back()[10] == '8') << out.back();
}

TEST_F(Session, OverlongLineIsReadInPieces) {
    // 65535 characters fill one line; what follows is read as the next line.
    std::string padding(65535, 'x');
    engine_send(&engine, padding + "isready");
    Lines out = engine_read_until(&engine, "readyok");
    EXPECT_EQ(out, Lines{"readyok"});
    engine_send(&engine, std::string(200000, 'y'));  // several pieces, none a command
    EXPECT_EQ(replies({}), Lines{});
}

TEST_F(Session, QuitAndEndOfInputExitWithStatusZero) {
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
    EXPECT_EQ(engine.errors, "");

    EngineProcess second;
    ASSERT_TRUE(engine_start(&second, TOVEL_ENGINE_PATH, nullptr, dir.c_str()));
    engine_send(&second, "uci");
    engine_close_input(&second);
    Lines out = engine_read_until(&second, "uciok");
    EXPECT_TRUE(engine_matched(out, "uciok"));
    EXPECT_EQ(engine_wait_exit(&second), 0);
    engine_stop(&second);
}

TEST_F(Session, HashOutsideItsRangeStillGivesAWorkingTable) {
    for (const char *value : {"0", "-3", "abc"}) {
        EngineProcess other;
        ASSERT_TRUE(engine_start(&other, TOVEL_ENGINE_PATH, nullptr, dir.c_str()));
        engine_send(&other, std::string("setoption name Hash value ") + value);
        engine_send(&other, "isready");
        Lines out = engine_read_until(&other, "readyok");
        EXPECT_TRUE(engine_matched(out, "readyok")) << value;
        engine_close_input(&other);
        EXPECT_EQ(engine_wait_exit(&other), 0) << value;
        engine_stop(&other);
    }
}

// The last "score cp" of the lines, or a sentinel when there is none.
static int last_centipawns(const Lines &lines) {
    int score = -100000;
    for (const std::string &line : lines) {
        size_t at = line.find(" score cp ");
        if (at != std::string::npos) score = atoi(line.c_str() + at + 10);
    }
    return score;
}

TEST_F(Session, TablesAreBuiltAtTheFirstHonouredIsreadyPositionOrGo) {
    // A queen up: material dominates the score unless the queen's values are 0 when the
    // material table is built. Only the lines that run the initialisation make the later
    // setoption lines come too late.
    struct Case {
        const char *before;
        int initialises;
    } cases[] = {
        {"isready", 1},     {"position startpos", 1},
        {"go depth 1", 1},  {"uci", 0},
        {"ucinewgame", 0},  {"setoption name Pawn value 100", 0},
        {"go\tdepth 1", 0}, {"position", 0},
        {"debug on", 0},    {"isready \r", 1},
        {"stop", 0},        {"ponderhit", 0},
    };
    for (const Case &c : cases) {
        EngineProcess other;
        ASSERT_TRUE(engine_start(&other, TOVEL_ENGINE_PATH, nullptr, dir.c_str()));
        engine_send(&other, c.before);
        if (strncmp(c.before, "go ", 3) == 0) engine_read_until(&other, "bestmove");
        engine_send(&other, "setoption name Queen value 0");
        engine_send(&other, "setoption name queen (endgame) value 0");
        engine_send(&other, "position fen 4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        engine_send(&other, "go depth 1");
        Lines out = engine_read_until(&other, "bestmove");
        ASSERT_TRUE(engine_matched(out, "bestmove")) << c.before;
        int score = last_centipawns(out);
        if (c.initialises)
            EXPECT_GT(score, 700) << c.before;
        else
            EXPECT_LT(score, 300) << c.before;
        engine_stop(&other);
    }
}

TEST_F(Session, NoLogFileByDefault) {
    replies({"uci", "setoption name Pawn value 90"});
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
    EXPECT_FALSE(file_exists("tovel.log"));
}

TEST_F(Session, LogTranscriptFollowsTheOptionsLineByLine) {
    replies({"setoption name Log value TRUE"});
    replies({"setoption name LogFile value second.log"});
    replies({"setoption name Log value false"});
    engine_send(&engine, "isready");  // logging is off again: not logged
    engine_read_until(&engine, "readyok");
    engine_send(&engine, "quit");
    EXPECT_EQ(engine_wait_exit(&engine), 0);
    // The line turning the log on was read while it was off; the banner is never logged.
    EXPECT_EQ(file_text("tovel.log"), "< isready\n> readyok\n< setoption name LogFile value second.log\n");
    EXPECT_EQ(file_text("second.log"), "< isready\n> readyok\n< setoption name Log value false\n");
}

TEST_F(Session, UnopenableLogFileIsReportedOnceAndSkipped) {
    EXPECT_EQ(replies({"setoption name LogFile value no-such-dir/x.log", "setoption name Log value true"}),
              (Lines{"info string LogFile no-such-dir/x.log cannot be opened (No such file or directory): lines are "
                     "not logged"}));
    Lines out = uci_listing();
    EXPECT_EQ(out.size(), LISTED_OPTIONS.size() + 3);
    EXPECT_EQ(out.back(), "uciok");
    EXPECT_FALSE(file_exists("no-such-dir"));
    // Another name that fails is told too; one that opens ends the silence.
    EXPECT_EQ(replies({"setoption name LogFile value no-such-dir/y.log"}).size(), 1u);
    EXPECT_EQ(replies({"setoption name LogFile value z.log"}), Lines{});
    EXPECT_TRUE(file_exists("z.log"));
}
