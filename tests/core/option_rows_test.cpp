#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/option_rows.h"

// A record of its own for each test: the defaults, then what the test sets.
struct OptionRecord {
    OptionValues values{};
    OptionRecord() { options_load_defaults(&values); }
    ~OptionRecord() { options_release(&values); }
};

TEST(Options, LookupIgnoresCaseButNeedsTheWholeName) {
    EXPECT_EQ(options_lookup("hash"), options_lookup("Hash"));
    EXPECT_EQ(options_lookup("HASH"), options_lookup("Hash"));
    EXPECT_NE(options_lookup("checks in quiescence"), nullptr);
    EXPECT_EQ(options_lookup("Hash "), nullptr);
    EXPECT_EQ(options_lookup("Has"), nullptr);
    EXPECT_EQ(options_lookup(""), nullptr);
    OptionRecord r;
    EXPECT_EQ(options_assign(&r.values, "No Such Option", "1"), 0);
}

// Every row starts at its default, and writes it back as the text the listing shows.
TEST(Options, DefaultsReadBackAsTheirText) {
    OptionRecord r;
    char text[64];
    const struct {
        OptionId id;
        const char *text;
    } cases[] = {{OptionId::Hash, "16"},           {OptionId::Ponder, "false"},
                 {OptionId::CompletePV, "true"},   {OptionId::NullMove, "Fail High"},
                 {OptionId::LogFile, "tovel.log"}, {OptionId::ClearHash, ""}};
    for (const auto &c : cases)
        EXPECT_STREQ(options_write_value(&r.values, c.id, text, (int)sizeof text), c.text) << (int)c.id;
    EXPECT_EQ(options_choice(&r.values, OptionId::NullMove), 1);
    EXPECT_STREQ(options_value(&r.values, OptionId::NullMove), "Fail High");
}

// An unchecked assignment parses once, by the row's kind.
TEST(Options, AssignParsesACheckAsTrueYesOne) {
    struct Case {
        const char *text;
        int flag;
    } cases[] = {
        {"true", 1}, {"TRUE", 1}, {"Yes", 1},     {"1", 1},     {"false", 0}, {"no", 0},
        {"0", 0},    {"on", 0},   {"enabled", 0}, {"true ", 0}, {"", 0},      {"11", 0},
    };
    OptionRecord r;
    for (const Case &c : cases) {
        options_assign(&r.values, OptionId::Ponder, c.text);
        EXPECT_EQ(options_flag(&r.values, OptionId::Ponder), c.flag) << '"' << c.text << '"';
    }
}

TEST(Options, AssignParsesASpinAsItsLeadingDigitsUnclamped) {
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
    OptionRecord r;
    for (const Case &c : cases) {
        options_assign(&r.values, OptionId::NullMoveReduction, c.text);
        EXPECT_EQ(options_number(&r.values, OptionId::NullMoveReduction), c.number) << '"' << c.text << '"';
    }
}

// A combo takes its choice in any case; any other text is its default. A string is kept as
// sent.
TEST(Options, AssignParsesACombosChoiceAndKeepsAString) {
    OptionRecord r;
    options_assign(&r.values, OptionId::CheckExtension, "evasion");
    EXPECT_EQ(options_choice(&r.values, OptionId::CheckExtension), 1);
    EXPECT_STREQ(options_value(&r.values, OptionId::CheckExtension), "Evasion");
    options_assign(&r.values, OptionId::CheckExtension, "Sometimes");
    EXPECT_STREQ(options_value(&r.values, OptionId::CheckExtension), "Check");
    ASSERT_EQ(options_assign(&r.values, "logfile", "  12 monkeys "), 1);
    EXPECT_STREQ(options_value(&r.values, OptionId::LogFile), "  12 monkeys ");
}

// Two records keep their own values.
TEST(Options, RecordsAreIndependent) {
    OptionRecord a, b;
    options_assign(&a.values, OptionId::TrappedBishop, "7");
    options_assign(&a.values, OptionId::LogFile, "a.log");
    EXPECT_EQ(options_number(&b.values, OptionId::TrappedBishop), 100);
    EXPECT_STREQ(options_value(&b.values, OptionId::LogFile), "tovel.log");
}

// The alias rule on the names that have something to drop, and on some that have not; checks
// and combos have aliases as spins do, strings and buttons none.
TEST(Options, AliasJoinsTheWordsAndLeadsBackToItsRow) {
    struct Case {
        OptionId id;
        const char *alias;  // null: no alias
    } cases[] = {
        {OptionId::BishopPairEndgame, "BishopPairEndgame"},
        {OptionId::KnightEndgame, "KnightEndgame"},
        {OptionId::NullMoveReduction, "NullMoveReduction"},
        {OptionId::RookOn7thEndgame, "RookOn7thEndgame"},
        {OptionId::Pawn, "Pawn"},
        {OptionId::Hash, "Hash"},
        {OptionId::TradeBonus, "TradeBonus"},                  // a check
        {OptionId::AspirationSearch, "AspirationSearch"},      // a check
        {OptionId::UCIShowWDL, "UCIShowWDL"},                  // a check
        {OptionId::ChecksInQuiescence, "ChecksInQuiescence"},  // a combo
        {OptionId::NullMove, "NullMove"},                      // a combo
        {OptionId::ClearHash, nullptr},                        // a button
        {OptionId::LogFile, nullptr},                          // a string
    };
    for (const Case &c : cases) {
        const char *name = options_row(c.id)->name;
        if (c.alias == nullptr) {
            EXPECT_EQ(options_alias(c.id), nullptr) << name;
            continue;
        }
        ASSERT_NE(options_alias(c.id), nullptr) << name;
        EXPECT_STREQ(options_alias(c.id), c.alias) << name;
        EXPECT_EQ(options_lookup(c.alias), options_row(c.id)) << c.alias;
    }
    EXPECT_EQ(options_lookup("bishoppairendgame"), options_row(OptionId::BishopPairEndgame));
    EXPECT_EQ(options_lookup("BishopPair(Endgame)"), nullptr);  // an alias is whole words only
    EXPECT_EQ(options_lookup("NullMoveReductio"), nullptr);
}

// Every name and alias leads back to its row alone (the build checks the same; this shows the
// readers agree), every alias is letters and digits, and a spin's default lies in its bounds.
TEST(Options, EveryNameAndAliasLeadsToItsOwnRow) {
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) {
        EXPECT_EQ(options_lookup(row->name), row) << row->name;
        const char *alias = options_alias(row->id);
        const bool aliased = row->kind == OptionKind::Check || row->kind == OptionKind::Spin ||
                             row->kind == OptionKind::Combo;
        ASSERT_EQ(alias != nullptr, aliased) << row->name;
        if (!aliased) continue;
        EXPECT_EQ(strspn(alias, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), strlen(alias));
        EXPECT_EQ(options_lookup(alias), row) << alias;
        if (row->kind == OptionKind::Spin) {
            EXPECT_LE(row->min, row->default_number) << row->name;
            EXPECT_LE(row->default_number, row->max) << row->name;
        }
    }
}

TEST(Options, AssignByAliasChangesTheNamedRow) {
    OptionRecord r;
    ASSERT_EQ(options_assign(&r.values, "kingonopenline", "7"), 1);
    EXPECT_EQ(options_number(&r.values, OptionId::KingOnOpenLine), 7);
    ASSERT_EQ(options_assign(&r.values, "tradebonus", "true"), 1);
    EXPECT_EQ(options_flag(&r.values, OptionId::TradeBonus), 1);
}
