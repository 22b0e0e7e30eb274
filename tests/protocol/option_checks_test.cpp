// The checks of a client's value (options_set_checked): what each kind takes, what it clamps or
// refuses, and the message it gives, the one "setoption" and the tool show.
#include <gtest/gtest.h>

#include <string>

#include "protocol/options.h"

// Each case runs one text through options_set_checked on freshly loaded defaults, then compares
// the verdict, the message and the value read back as text. The second test asks options_bounds
// for the range in effect and holds it against the declared row, by a different rule in a tuning
// build.
TEST(OptionChecks, EachKindTakesClampsOrRefuses) {
    const struct {
        OptionId id;
        const char *text;
        OptionVerdict verdict;
        // For a refused text this is the default, since nothing else has been set: Hash given
        // "abc" still reads 16, while "4096" is clamped to 1024.
        const char *stored;   // the value after
        const char *message;  // empty for Stored
    } cases[] = {
        {OptionId::Hash, "64", OptionVerdict::Stored, "64", ""},
        {OptionId::Hash, "+8", OptionVerdict::Stored, "8", ""},
        {OptionId::Hash, "abc", OptionVerdict::Refused, "16", "option Hash: abc is not a number, kept 16"},
        {OptionId::Hash, "12x", OptionVerdict::Refused, "16", "option Hash: 12x is not a number, kept 16"},
        {OptionId::Hash, "", OptionVerdict::Refused, "16", "option Hash:  is not a number, kept 16"},
        {OptionId::Hash, "4096", OptionVerdict::Clamped, "1024", "option Hash: 4096 is outside 1..1024, set to 1024"},
        {OptionId::Hash, "99999999999999999999", OptionVerdict::Clamped, "1024",
         "option Hash: 99999999999999999999 is outside 1..1024, set to 1024"},
        {OptionId::MultiPV, "-5", OptionVerdict::Clamped, "1", "option MultiPV: -5 is outside 1..64, set to 1"},
        {OptionId::UCIChess960, "TRUE", OptionVerdict::Stored, "true", ""},
        {OptionId::UCIChess960, "maybe", OptionVerdict::Refused, "false",
         "option UCI_Chess960: maybe is not true or false, kept false"},
        {OptionId::UCIChess960, "yes", OptionVerdict::Refused, "false",
         "option UCI_Chess960: yes is not true or false, kept false"},
        {OptionId::NullMove, "never", OptionVerdict::Stored, "Never", ""},
        {OptionId::NullMove, "Sometimes", OptionVerdict::Refused, "Fail High",
         "option NullMove: Sometimes is not one of Always, Fail High, Never, kept Fail High"},
        {OptionId::LogFile, "a \x01.log", OptionVerdict::Stored, "a \x01.log", ""},
        {OptionId::ClearHash, "", OptionVerdict::Refused, "", "option Clear Hash: a button is pressed, not set"},
    };
    for (const auto &c : cases) {
        OptionValues values{};
        options_load_defaults(&values);
        char message[256], stored[256];
        EXPECT_EQ(options_set_checked(&values, c.id, c.text, message, (int)sizeof message), c.verdict) << c.text;
        EXPECT_STREQ(message, c.message) << c.text;
        // Reading back as text also shows the normal form: "+8" returns as "8", "never" as
        // "Never".
        EXPECT_STREQ(options_write_value(&values, c.id, stored, (int)sizeof stored), c.stored) << c.text;
        // The EXPECT checks above carry on after a failure, so every case reaches this release; an
        // ASSERT there would return without it.
        options_release(&values);
    }
}

// A tuning build lets the spins whose default sits at an end of their range past it; any
// other build keeps the declared bounds.
TEST(OptionChecks, TheTuningBuildWidensTheBoundsAtADefault) {
    for (OptionId id : {OptionId::NullMoveReduction, OptionId::KnightBackRank, OptionId::QueenCentre}) {
        const OptionEntry *row = options_row(id);
        int min, max;
        // Must be an ASSERT: min and max start uninitialised and are read below.
        ASSERT_TRUE(options_bounds(id, &min, &max));
        if (!options_tuning_build()) {
            EXPECT_EQ(min, row->min);
            EXPECT_EQ(max, row->max);
            // The strict test below would fail here for a default equal to its declared min or
            // max.
            continue;
        }
        // Strict on both sides, so a tuner can move the value either way from its default.
        EXPECT_TRUE(min < row->default_number && row->default_number < max) << row->name;
        // Widening may only extend the declared range, never cut into it.
        EXPECT_TRUE(min <= row->min && row->max <= max) << row->name;
    }
    int min, max;
    // False means the option has no bounds, so min and max are not read afterwards.
    EXPECT_FALSE(options_bounds(OptionId::Ponder, &min, &max));
}
