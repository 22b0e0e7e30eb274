// tovel-tool spsa: OpenBench's SPSA input lines, and setoption lines from its results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/option_rows.h"

#include "protocol/options.h"
#include "search/time_control.h"
#include "support/engine_process.h"

static int run_tool(std::vector<const char *> args, std::string *out, std::string *err) {
    args.push_back(nullptr);
    return process_run(TOVEL_TOOL_PATH, args.data(), "", out, err);
}

// C_END is a twentieth of the value, rounded, at least 1 and at most half the range; the value
// is the current one. A named spin that changes nothing now, or sits at an end of its range,
// is printed with a warning.
TEST(ToolSpsa, InputLinesForNamedOptions) {
    std::string out, err;
    ASSERT_EQ(run_tool({"--set", "Bishop Pair=25", "spsa", "Bishop Pair (Endgame)", "BishopPair", "Knight",
                        "QueenEndgame", "rookendgame", "Pawn", "MoveUnits"},
                       &out, &err),
              0)
        << err;
    EXPECT_EQ(out,
              "BishopPairEndgame, int, 40, 0, 100, 2, 0.002\n"
              "BishopPair, int, 25, 0, 100, 1, 0.002\n"
              "Knight, int, 312, 0, 1200, 16, 0.002\n"
              "QueenEndgame, int, 980, 0, 1200, 49, 0.002\n"
              "RookEndgame, int, 525, 0, 1200, 26, 0.002\n"
              "Pawn, int, 100, 0, 1200, 5, 0.002\n"
              "MoveUnits, int, 1, 0, 10, 1, 0.002\n");
    EXPECT_EQ(err, "");
    // Capped by the range: half of it.
    ASSERT_EQ(run_tool({"--set", "NullMoveReduction=2", "spsa", "NullMoveReduction"}, &out, &err), 0) << err;
    EXPECT_EQ(out, options_tuning_build() ? "NullMoveReduction, int, 2, 1, 4, 1, 0.002\n"
                                          : "NullMoveReduction, int, 2, 1, 3, 1, 0.002\n");
    for (const char *name : {"Log", "NullMove", "No Such Option", "LogFile"}) {
        EXPECT_EQ(run_tool({"spsa", "Pawn", name}, &out, &err), 2) << name;
        EXPECT_EQ(out, "") << name;
        EXPECT_NE(err.find("is no spin option"), std::string::npos) << err;
    }
}

TEST(ToolSpsa, WarnsOfASpinThatWaitsOrCanMoveOneWayOnly) {
    const struct {
        std::vector<const char *> args;
        const char *warning;  // on standard error
    } cases[] = {
        {{"spsa", "TradePawn"},
         "TradePawn changes nothing now: it is read only with Trade Bonus true (--set TradeBonus=true)"},
        {{"spsa", "AspirationWindow"},
         "AspirationWindow changes nothing now: it is read only with Aspiration Search true"},
        {{"spsa", "PonderRatio"}, "PonderRatio changes nothing now: it is read only with Ponder true"},
        {{"--set", "Ponder=true", "spsa", "NormalRatio"},
         "NormalRatio changes nothing now: it is read only with Ponder false"},
        {{"spsa", "KingOnOpenLine"}, "KingOnOpenLine changes nothing now: nothing reads it"},
        {{"--set", "TrappedBishop=200", "spsa", "TrappedBishop"},
         "TrappedBishop is 200, at the high end of 0..200: a tune can only move it down"},
        {{"--set", "RookFile=0", "spsa", "RookFile"},
         "RookFile is 0, at the low end of 0..10: a tune can only move it up"},
    };
    for (const auto &c : cases) {
        std::string out, err;
        EXPECT_EQ(run_tool(c.args, &out, &err), 0) << c.warning;
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;  // printed all the same
    }
    std::string out, err;
    EXPECT_EQ(run_tool({"--set", "TradeBonus=true", "spsa", "TradePawn"}, &out, &err), 0);
    EXPECT_EQ(err, "");
    // The tuning build widens the spins whose default sits at an end; another build warns.
    EXPECT_EQ(run_tool({"spsa", "NullMoveReduction", "KnightBackRank", "QueenCentre"}, &out, &err), 0);
    EXPECT_EQ(err.find("a tune can only move it") == std::string::npos, options_tuning_build()) << err;
}

// One "ALIAS, int, VALUE, MIN, MAX, C_END, R_END" line.
struct SpsaLine {
    std::string alias;
    int value, min, max, c_end;
};

static std::vector<SpsaLine> spsa_lines(std::vector<const char *> settings) {
    settings.push_back("spsa");
    std::string out, err;
    EXPECT_EQ(run_tool(settings, &out, &err), 0) << err;
    std::vector<SpsaLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        char alias[64];
        SpsaLine l;
        double r_end;
        EXPECT_EQ(sscanf(line.c_str(), "%63[^,], int, %d, %d, %d, %d, %lf", alias, &l.value, &l.min, &l.max, &l.c_end,
                         &r_end),
                  6)
            << line;
        l.alias = alias;
        lines.push_back(l);
    }
    return lines;
}

// The bench total with the settings given.
static std::string bench_total(std::vector<const char *> args, int depth) {
    const std::string depth_text = std::to_string(depth);
    args.push_back("bench");
    args.push_back(depth_text.c_str());
    std::string out, err;
    EXPECT_EQ(run_tool(args, &out, &err), 0) << err;
    const size_t last = out.rfind("\nbench ");
    return last == std::string::npos ? out : out.substr(last + 1, out.find(" nodes", last) - last - 1);
}

// The soft time budget of "go wtime 60000 btime 60000" from the start with the settings.
static double time_budget(const std::vector<std::pair<const char *, std::string>> &settings) {
    OptionValues values{};
    options_load_defaults(&values);
    for (const auto &s : settings) options_assign(&values, s.first, s.second.c_str());
    const TimeRuleSettings rule = time_control_settings(&values);
    options_release(&values);
    Board board;
    board_from_fen(&board, START_FEN);
    char line[] = "go wtime 60000 btime 60000";
    SearchLimits limits;
    time_control_parse_go(line, &board, &rule, &limits);
    return limits.soft_time;
}

// Every line spsa prints, under the default settings and with each switch on, moves the search
// when its value moves by its C_END: an evaluation or search spin changes the bench total (at
// depth 2, or deeper where that does not reach the pattern, up to the default depth 8), a
// time-rule spin the time budget of a timed search. Slow builds go to depth 4 at most and
// leave the deeper lines to the optimised build.
TEST(ToolSpsa, EveryLineMovesTheSearchByItsStep) {
    const std::vector<std::vector<const char *>> settings = {{},
                                                             {"--set", "TradeBonus=true"},
                                                             {"--set", "AspirationSearch=true"},
                                                             {"--set", "Ponder=true"}};
    std::set<std::string> checked;
    bool trade_values = false;
    for (const std::vector<const char *> &setting : settings) {
        std::map<int, std::string> unmoved;  // the bench total by depth under the setting alone
        for (const SpsaLine &line : spsa_lines(setting)) {
            if (!checked.insert(line.alias).second) continue;
            trade_values |= line.alias.rfind("Trade", 0) == 0;
            const int moved = line.value + line.c_end <= line.max ? line.value + line.c_end : line.value - line.c_end;
            const std::string assignment = line.alias + "=" + std::to_string(moved);
            const OptionEntry *row = options_lookup(line.alias.c_str());
            ASSERT_NE(row, nullptr) << line.alias;
            ASSERT_TRUE(options_tunable(row->id)) << line.alias;
            if (row->use == OptionUse::Time) {
                std::vector<std::pair<const char *, std::string>> values;
                if (!setting.empty()) values.push_back({"Ponder", setting[1] + strlen("Ponder=")});
                const double before = time_budget(values);
                values.push_back({row->name, std::to_string(moved)});
                EXPECT_NE(time_budget(values), before) << assignment;
                continue;
            }
            std::vector<const char *> args = setting;
            bool changed = false;
            for (int depth : {2, 4, 6, 8}) {
                if (depth > 4 && TEST_SLOW_BUILD) {
                    changed = true;  // left to the optimised build
                    break;
                }
                std::vector<const char *> moved_args = args;
                moved_args.push_back("--set");
                moved_args.push_back(assignment.c_str());
                if (unmoved.count(depth) == 0) unmoved[depth] = bench_total(args, depth);
                if (unmoved[depth] != bench_total(moved_args, depth)) {
                    changed = true;
                    break;
                }
            }
            EXPECT_TRUE(changed) << assignment << " leaves the bench as it is";
        }
    }
    EXPECT_TRUE(trade_values);
    EXPECT_EQ(checked.count("KingOnOpenLine"), 0u);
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
        "Rook on 7th, 12.5\n"  // a name will do; halves round away from zero
        "Pawn 100\n"           // line 8: no comma
        "Rook on 7th, -0.5\n"  // line 9: rounds to -1, outside 0..100
        "Knight, 1200.4\n";    // the top of the range
    ASSERT_EQ(write(fd, results.data(), results.size()), (ssize_t)results.size());
    close(fd);
    std::string out, err;
    EXPECT_EQ(run_tool({"spsa", "--apply", path}, &out, &err), 1);
    EXPECT_EQ(out,
              "setoption name BishopPairEndgame value 45\n"
              "setoption name KnightEndgame value 300\n"
              "setoption name RookOn7th value 13\n"
              "setoption name Knight value 1200\n");
    EXPECT_NE(err.find("line 5: \"NoSuch\""), std::string::npos) << err;
    EXPECT_NE(err.find("line 6: \"many\""), std::string::npos) << err;
    EXPECT_NE(err.find("line 8: "), std::string::npos) << err;
    EXPECT_NE(err.find("line 9: -0.5 is outside 0..100"), std::string::npos) << err;
    unlink(path);
    EXPECT_EQ(run_tool({"spsa", "--apply", path}, &out, &err), 2);  // gone
    EXPECT_EQ(run_tool({"spsa", "--apply"}, &out, &err), 2);
}
