// The time and strength options through pipes: at their defaults (or with the strength check
// off) the engine answers as it did without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// The lines of "go depth 6" after e4, timings blanked, from an engine given the setoption lines
// first.
Lines depth_six_transcript(const Lines &setoptions) {
    EngineProcess engine;
    Lines out;
    EXPECT_TRUE(engine_start_session(&engine));
    for (const std::string &line : setoptions) EXPECT_TRUE(engine_send(&engine, line));
    EXPECT_TRUE(engine_send(&engine, "position startpos moves e2e4"));
    EXPECT_TRUE(engine_send(&engine, "go depth 6"));
    for (const std::string &line : engine_read_until(&engine, "bestmove")) out.push_back(line_without_timing(line));
    engine_stop(&engine);
    return out;
}

TEST(StrengthSession, DefaultsAndTheCheckOffSearchAsBefore) {
    const Lines plain = depth_six_transcript({});
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.back().compare(0, 9, "bestmove "), 0);
    const Lines cases[] = {
        {"setoption name Move Overhead value 1000", "setoption name UCI_LimitStrength value false",
         "setoption name UCI_Elo value 1500", "setoption name Skill Level value 20"},
        // UCI_Elo counts only with the check on; a lower overhead changes no depth search.
        {"setoption name UCI_Elo value 1350", "setoption name Move Overhead value 0"},
    };
    for (const Lines &setoptions : cases) EXPECT_EQ(depth_six_transcript(setoptions), plain) << setoptions[0];
    // The check on changes the search.
    EXPECT_NE(depth_six_transcript({"setoption name UCI_LimitStrength value true"}), plain);
}

}  // namespace
