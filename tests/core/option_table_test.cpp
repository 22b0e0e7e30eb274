#include <gtest/gtest.h>

#include <cstring>

#include "core/option_table.h"
#include "support/test_engine.h"
#include "tablebase/library.h"

// "King on Open Line" is stored but read by no part of the engine: safe to change here.
constexpr OptionId SCRATCH = OptionId::KingOnOpenLine;

TEST(Options, LookupIgnoresCaseButNeedsTheWholeName) {
    EXPECT_EQ(options_lookup("hash"), options_lookup("Hash"));
    EXPECT_EQ(options_lookup("HASH"), options_lookup("Hash"));
    EXPECT_NE(options_lookup("checks in quiescence"), nullptr);
    EXPECT_EQ(options_lookup("Hash "), nullptr);
    EXPECT_EQ(options_lookup("Has"), nullptr);
    EXPECT_EQ(options_lookup(""), nullptr);
    EXPECT_EQ(options_assign(test_options(), "No Such Option", "1"), 0);
}

TEST(Options, FlagReaderAcceptsOnlyTrueYesOne) {
    struct Case {
        const char *text;
        int flag;
    } cases[] = {
        {"true", 1}, {"TRUE", 1}, {"Yes", 1},     {"1", 1},     {"false", 0}, {"no", 0},
        {"0", 0},    {"on", 0},   {"enabled", 0}, {"true ", 0}, {"", 0},      {"11", 0},
    };
    for (const Case &c : cases) {
        options_assign(test_options(), SCRATCH, c.text);
        EXPECT_EQ(options_flag(test_options(), SCRATCH), c.flag) << '"' << c.text << '"';
    }
    options_assign(test_options(), SCRATCH, "5");
}

TEST(Options, NumberReaderTakesLeadingDigitsUnclamped) {
    struct Case {
        const char *text;
        int number;
    } cases[] = {
        {"7", 7},
        {"  42", 42},
        {"-3", -3},
        {"+9", 9},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 4", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case &c : cases) {
        options_assign(test_options(), SCRATCH, c.text);
        EXPECT_EQ(options_number(test_options(), SCRATCH), c.number) << '"' << c.text << '"';
    }
    options_assign(test_options(), SCRATCH, "5");
}

TEST(Options, ValuesAreStoredVerbatim) {
    ASSERT_EQ(options_assign(test_options(), "king on open line", "  12 monkeys "), 1);
    EXPECT_STREQ(options_value(test_options(), SCRATCH), "  12 monkeys ");
    EXPECT_STREQ(options_value(test_options(), OptionId::KingOnOpenLine), "  12 monkeys ");
    options_assign(test_options(), SCRATCH, "5");
    EXPECT_STREQ(options_value(test_options(), SCRATCH), "5");
}

// The four endgame-table rows are listed only by a build with a table prober.
TEST(Options, TableHoldsItsRowsTheListedOnesAndTheTableRows) {
    int rows = 0, listed = 0, with_prober = 0;
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++) {
        rows++;
        listed += row->announced == OPTION_LISTED;
        with_prober += row->announced == OPTION_WITH_PROBER;
        EXPECT_EQ(options_lookup(row->name), row) << row->name;  // no name shadows another
    }
    EXPECT_EQ(rows, 85);
    EXPECT_EQ(rows, OPTION_COUNT);
    EXPECT_EQ(listed, 31);
    EXPECT_EQ(with_prober, 4);  // the Syzygy rows
}

// The alias rule on the names that have something to drop, and on some that have not; rows
// that are no spin have none.
TEST(Options, AliasJoinsTheWordsAndLeadsBackToItsRow) {
    struct Case {
        OptionId id;
        const char *alias;  // null: no alias
    } cases[] = {
        {OptionId::BishopPairEndgame, "BishopPairEndgame"},
        {OptionId::KnightEndgame, "KnightEndgame"},
        {OptionId::NullMoveReduction, "NullMoveReduction"},
        {OptionId::RookOn7thEndgame, "RookOn7thEndgame"},
        {OptionId::KingOnOpenLine, "KingOnOpenLine"},
        {OptionId::Pawn, "Pawn"},
        {OptionId::Hash, "Hash"},
        {OptionId::NullMove, nullptr},   // a combo
        {OptionId::Log, nullptr},        // a check
        {OptionId::ClearHash, nullptr},  // a button
        {OptionId::LogFile, nullptr},    // a string
    };
    for (const Case &c : cases) {
        const char *name = OPTION_TABLE[(int)c.id].name;
        if (c.alias == nullptr) {
            EXPECT_EQ(options_alias(c.id), nullptr) << name;
            continue;
        }
        ASSERT_NE(options_alias(c.id), nullptr) << name;
        EXPECT_STREQ(options_alias(c.id), c.alias) << name;
        EXPECT_EQ(options_lookup(c.alias), &OPTION_TABLE[(int)c.id]) << c.alias;
    }
    EXPECT_EQ(options_lookup("bishoppairendgame"), &OPTION_TABLE[(int)OptionId::BishopPairEndgame]);
    EXPECT_EQ(options_lookup("BishopPair(Endgame)"), nullptr);  // an alias is whole words only
    EXPECT_EQ(options_lookup("NullMoveReductio"), nullptr);
}

// Every spin has an alias of letters and digits that leads back to it alone (the build checks
// the same; this shows the readers agree), and every row but the spins has none.
TEST(Options, EverySpinHasAnAliasOfItsOwn) {
    int spins = 0;
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionEntry &row = OPTION_TABLE[i];
        const char *alias = options_alias(row.id);
        int min, max;
        const int spin = strncmp(row.uci_type, "spin ", 5) == 0;
        EXPECT_EQ(options_spin_bounds(row.id, &min, &max), spin) << row.name;
        if (!spin) {
            EXPECT_EQ(alias, nullptr) << row.name;
            continue;
        }
        spins++;
        ASSERT_NE(alias, nullptr) << row.name;
        EXPECT_EQ(strspn(alias, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), strlen(alias));
        EXPECT_EQ(options_lookup(alias), &OPTION_TABLE[i]) << alias;
        EXPECT_LE(min, max) << row.name;
    }
    EXPECT_EQ(spins, 63);
}

TEST(Options, AssignByAliasChangesTheNamedRow) {
    ASSERT_EQ(options_assign(test_options(), "kingonopenline", "7"), 1);
    EXPECT_STREQ(options_value(test_options(), SCRATCH), "7");
    options_assign(test_options(), SCRATCH, "5");
}
