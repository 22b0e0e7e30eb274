#pragma once
// The fixture of the protocol tests that drive one engine process: started before each test
// (its banner read), stopped after it, with the steps they share: send a line, read until a
// line with a given start, and ask with "isready" for the replies to some lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

class EngineSession : public ::testing::Test {
  protected:
    EngineProcess engine;

    void SetUp() override { ASSERT_TRUE(engine_start_session(&engine)); }
    void TearDown() override { engine_stop(&engine); }

    void send(const std::string &line) { ASSERT_TRUE(engine_send(&engine, line)); }
    // The lines up to the first that starts with prefix, that one included; a failure when
    // none came within timeout_ms.
    std::vector<std::string> until(const std::string &prefix, int timeout_ms = ENGINE_TIMEOUT_MS) {
        std::vector<std::string> lines = engine_read_until(&engine, prefix, timeout_ms);
        EXPECT_TRUE(engine_matched(lines, prefix)) << "no " << prefix << " within " << timeout_ms << " ms";
        return lines;
    }
    std::vector<std::string> until_bestmove(int timeout_ms = ENGINE_TIMEOUT_MS) {
        return until("bestmove", timeout_ms);
    }
    // Sends the lines, then "isready", and returns what came before "readyok" (a failure when
    // it did not come).
    std::vector<std::string> replies(const std::vector<std::string> &lines) {
        std::vector<std::string> out;
        EXPECT_TRUE(engine_replies(&engine, lines, &out));
        return out;
    }
};
