// Option aliases through the protocol: "setoption" by alias is "setoption" by name, and the
// tuning build lists every tunable spin by alias after the usual options.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/option_rows.h"
#include "protocol/options.h"
#include "support/engine_process.h"

using Lines = std::vector<std::string>;

// The replies of a fresh engine to the lines (and a closing "isready").
static Lines session_replies(const Lines &lines) {
    EngineProcess engine;
    Lines out;
    EXPECT_TRUE(engine_start_session(&engine));
    EXPECT_TRUE(engine_replies(&engine, lines, &out));
    engine_stop(&engine);
    return out;
}

static bool has_line(const Lines &lines, const std::string &line) {
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

// The same values set by name in one engine and by alias (in any case) in another: both list
// them under the names, and both evaluate the start position alike, unlike the defaults.
TEST(OptionAlias, SetoptionByAliasSetsTheNamedRow) {
    const Lines by_name = {"setoption name Bishop Pair (Endgame) value 45", "setoption name Knight (Endgame) value 300",
                           "setoption name Rook on 7th value 35", "setoption name Trade Bonus value true",
                           "setoption name Trade Pawn value 9"};
    const Lines by_alias = {"setoption name BishopPairEndgame value 45", "setoption name knightendgame value 300",
                            "setoption name ROOKON7TH value 35", "setoption name Trade Bonus value true",
                            "setoption name TradePawn value 9"};
    const Lines probe = {"uci", "position fen 4k3/pp6/8/8/8/8/PPP5/4K3 w - - 0 1", "eval"};
    Lines name_lines = by_name, alias_lines = by_alias;
    name_lines.insert(name_lines.end(), probe.begin(), probe.end());
    alias_lines.insert(alias_lines.end(), probe.begin(), probe.end());
    const Lines named = session_replies(name_lines), aliased = session_replies(alias_lines);
    EXPECT_EQ(aliased, named);
    EXPECT_TRUE(has_line(aliased, "option name Bishop Pair (Endgame) type spin min 0 max 100 default 45"));
    EXPECT_TRUE(has_line(aliased, "option name Knight (Endgame) type spin min 0 max 1200 default 300"));
    Lines default_lines = probe;
    EXPECT_NE(session_replies(default_lines), aliased);  // the trade bonus moved the evaluation
}

// In a tuning build the lines after the usual ones are, in table order and by alias, the
// tunable spins with the bounds in effect and their values, the hidden checks and combos a
// tunable spin waits for, and the listed rows whose names have blanks; a listed row whose alias
// is its name is listed once. Any other build adds nothing.
TEST(OptionAlias, TheTuningBuildListsEveryTunableSpinAndItsSwitchesByAlias) {
    const Lines listing = session_replies({"setoption name Trapped Bishop value 150", "uci"});
    Lines tuning;
    for (const std::string &line : listing) {
        const size_t type = line.find(" type ");
        if (line.rfind("option name ", 0) != 0 || type == std::string::npos) continue;
        const std::string name = line.substr(12, type - 12);
        if (options_lookup(name.c_str()) == nullptr || name != options_lookup(name.c_str())->name)
            tuning.push_back(line);
    }
    if (!options_tuning_build()) {
        EXPECT_EQ(tuning, Lines{});
        return;
    }
    Lines expected;
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionEntry &row = OPTION_ROWS[i];
        const std::string alias = options_alias(row.id) != nullptr ? options_alias(row.id) : "";
        if (row.id == OptionId::AspirationSearch || row.id == OptionId::TradeBonus)
            expected.push_back("option name " + alias + " type check default false");
        if (row.id == OptionId::EnhancedTranspositionCutoff || row.id == OptionId::SingleReplyExtension)
            expected.push_back("option name " + alias + " type check default true");
        if (row.id == OptionId::PawnPushExtension)
            expected.push_back("option name PawnPushExtension type check default false");
        if (row.id == OptionId::ChecksInQuiescence)
            expected.push_back(
                "option name ChecksInQuiescence type combo var Always var After NullMove var Never default Always");
        if (row.id == OptionId::MoveOverhead)
            expected.push_back("option name MoveOverhead type spin min 0 max 5000 default 1000");
        if (row.id == OptionId::SkillLevel)
            expected.push_back("option name SkillLevel type spin min 0 max 20 default 20");
        if (!options_tunable(row.id) || (row.announced && alias == row.name)) continue;
        int min, max;
        ASSERT_TRUE(options_bounds(row.id, &min, &max));
        const int value = row.id == OptionId::TrappedBishop ? 150 : row.default_number;
        expected.push_back("option name " + alias + " type spin default " + std::to_string(value) + " min " +
                           std::to_string(min) + " max " + std::to_string(max));
    }
    EXPECT_EQ(tuning, expected);
    // They come last, just before "uciok".
    ASSERT_GE(listing.size(), expected.size() + 1);
    EXPECT_EQ(Lines(listing.end() - 1 - (long)expected.size(), listing.end() - 1), expected);
    EXPECT_EQ(listing.back(), "uciok");
    // The listed switch sets its row.
    const Lines set = session_replies(
        {"setoption name TradeBonus value true", "setoption name AspirationSearch value true", "uci"});
    EXPECT_TRUE(has_line(set, "option name TradeBonus type check default true"));
    EXPECT_TRUE(has_line(set, "option name AspirationSearch type check default true"));
}
