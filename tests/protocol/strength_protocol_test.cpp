// The time and strength options through pipes: at their defaults (or with the strength check
// off) the engine answers as it did without them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The nodes of the closing "info time T nodes N ..." line.
long long closing_nodes(const Lines &lines) {
    long long time = 0, nodes = -1;
    for (const std::string &line : lines) std::sscanf(line.c_str(), "info time %lld nodes %lld", &time, &nodes);
    return nodes;
}

// Below full strength a move on the clock is answered once 60 % of the clock rule's soft limit
// has passed (0.95 s for 30 s on the clock with no overhead: 0.57 s), after the same search;
// a forced move, and searches that movetime, depth or nodes bound, answer when the search
// ends; "stop" and "quit" end the wait at once. Lower bounds are the clock's own; upper
// bounds only tell a wait that ends from one that does not.
TEST(StrengthSession, LevelsAnswerAfterTheirShareOfTheClock) {
    const struct {
        const char *level, *position, *go;
        long long at_least_ms, below_ms;
    } cases[] = {
        {"Skill Level value 0", "startpos", "go wtime 30000 btime 30000", 550, 10000},
        {"UCI_LimitStrength value true", "startpos moves e2e4", "go wtime 30000 btime 30000", 550, 10000},
        {"Skill Level value 10", "fen 4k3/8/8/8/8/8/r7/r3K3 w - - 0 1", "go wtime 30000 btime 30000", 0,
         400},  // forced
        {"Skill Level value 0", "startpos", "go movetime 5000", 0, 1000},
        {"Skill Level value 0", "startpos", "go wtime 30000 btime 30000 depth 30", 0, 1000},
        {"Skill Level value 0", "startpos", "go wtime 30000 btime 30000 nodes 500000", 0, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", " + c.go);
        EngineProcess engine;
        ASSERT_TRUE(engine_start_session(&engine));
        engine_send(&engine, "setoption name Move Overhead value 0");
        engine_send(&engine, std::string("setoption name ") + c.level);
        engine_send(&engine, std::string("position ") + c.position);
        engine_send(&engine, "isready");
        engine_read_until(&engine, "readyok");
        const Clock::time_point start = Clock::now();
        engine_send(&engine, c.go);
        const Lines lines = engine_read_until(&engine, "bestmove");
        const long long elapsed = ms_since(start);
        ASSERT_TRUE(engine_matched(lines, "bestmove"));
        EXPECT_GE(elapsed, c.at_least_ms);
        EXPECT_LT(elapsed, c.below_ms + TEST_TIME_SLACK_MS);
        EXPECT_LT(closing_nodes(lines), 8000);  // the level's budget (2000 to 4000 nodes): no search went on
        engine_stop(&engine);
    }
    for (const char *ending : {"stop", "quit"}) {
        SCOPED_TRACE(ending);
        EngineProcess engine;
        ASSERT_TRUE(engine_start_session(&engine));
        engine_send(&engine, "setoption name Skill Level value 0");
        engine_send(&engine, "go wtime 600000 btime 600000");  // a wait of about 11 s
        engine_send(&engine, "isready");
        EXPECT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));  // answered in the wait
        for (const std::string &line : engine_read_quiet(&engine, 300))
            EXPECT_EQ(line.rfind("bestmove", 0), std::string::npos) << line;  // still waiting
        const Clock::time_point start = Clock::now();
        engine_send(&engine, ending);
        EXPECT_TRUE(engine_matched(engine_read_until(&engine, "bestmove"), "bestmove"));
        EXPECT_LT(ms_since(start), 2000 + TEST_TIME_SLACK_MS);
        if (std::string(ending) == "quit") {
            EXPECT_EQ(engine_wait_exit(&engine), 0);
        }
        engine_stop(&engine);
    }
}

}  // namespace
