// What every tovel-tool command is given is checked before it runs: a move that is not legal,
// a value an option refuses, a path that does not exist, an argument too many or missing, a
// number outside its range. Each gets a message naming the fault and status 2; a command that
// ran and found faults in what it read says so with status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

// A file of the given text in a fresh temporary folder; removed with the fixture.
struct TextFile {
    std::string path;
    explicit TextFile(const std::string &text) {
        char pattern[] = "/tmp/tovel-tool-args-XXXXXX";
        const int fd = mkstemp(pattern);
        EXPECT_GE(fd, 0);
        path = pattern;
        EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
        close(fd);
    }
    ~TextFile() { unlink(path.c_str()); }
};

const char KINGS[] = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

}  // namespace

TEST(ToolArguments, EveryCommandRefusesWhatItCannotUse) {
    const TextFile suite(
        "4k3/8/8/8/8/8/8/4KQ2 w - - bm Qf8+; id \"mate\";\n"
        "not a fen at all; id \"bad\";\n"
        "4k3/8/8/8/8/8/8/4KQ2 w - - bm Qa1b2; id \"no such move\";\n");
    const TextFile results("Pawn, 100\nPawn, 5000\n");
    const struct {
        std::vector<std::string> args;
        int status;
        const char *message;  // a part of standard error
    } cases[] = {
        // Moves that are not legal in the position.
        {{"see", "e1e8", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}, 2, "e1e8 is not a legal move in this position"},
        {{"see", "d1h5", "4k3/8/8/7r/8/5p2/8/3QK3 w - - 0 1"}, 2, "d1h5 is not a legal move in this position"},
        {{"see", "e7e5"}, 2, "e7e5 is not a legal move"},  // the side not to move
        {{"see"}, 2, "usage: tovel-tool see MOVE [FEN]  (MOVE a legal move of the position"},
        // Values the options refuse, as "setoption" refuses them.
        {{"--set", "Hash=abc", "eval"}, 2, "tovel-tool: option Hash: abc is not a number"},
        {{"--set", "UCI_Chess960=maybe", "eval"}, 2, "option UCI_Chess960: maybe is not true or false"},
        {{"--set", "NullMove=Sometimes", "eval"},
         2,
         "option NullMove: Sometimes is not one of Always, Fail High, Never"},
        {{"--set", "Clear Hash=1", "eval"}, 2, "option Clear Hash: a button is pressed, not set"},
        {{"--set", "No Such=1", "eval"}, 2, "unknown option \"No Such\""},
        // Paths that do not exist are named.
        {{"probe", "--verify", "/nonexistent"}, 2, "tovel-tool probe: no folder \"/nonexistent\""},
        {{"probe", "/nonexistent", KINGS}, 2, "tovel-tool probe: no folder \"/nonexistent\""},
        {{"epd", "/nonexistent/suite.epd"}, 2, "cannot open /nonexistent/suite.epd"},
        {{"spsa", "--apply", "/nonexistent/results"}, 2, "cannot open /nonexistent/results"},
        // Arguments missing, too many, or out of their ranges: the usage line states them.
        {{"perft", "0"}, 2, "usage: tovel-tool perft DEPTH [FEN]  (DEPTH 1..20)"},
        {{"perft", "21", KINGS}, 2, "(DEPTH 1..20)"},
        {{"perft"}, 2, "(DEPTH 1..20)"},
        {{"bench", "0"}, 2, "(DEPTH 1..47, 8 when left out)"},
        {{"bench", "5", "6"}, 2, "usage: tovel-tool bench"},
        {{"epd", suite.path, "-1"}, 2, "(MILLISECONDS 0..3600000 per position, 1000 when left out)"},
        {{"epd", suite.path, "100", "more"}, 2, "usage: tovel-tool epd"},
        {{"epd"}, 2, "usage: tovel-tool epd"},
        {{"moves"}, 2, "usage: tovel-tool moves all|tactical|legal|evasions|checks [FEN]"},
        {{"moves", "quiet"}, 2, "usage: tovel-tool moves"},
        {{"eval", "--tracing"}, 2, "usage: tovel-tool eval"},
        {{"probe"}, 2, "usage: tovel-tool probe"},
        {{"probe", "--verify", "a", "b"}, 2, "usage: tovel-tool probe"},
        {{"spsa", "--apply"}, 2, "usage: tovel-tool spsa"},
        // FENs: counters that are no numbers in their ranges, and arguments after the six fields.
        {{"fen", "4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "x", "1"},
         2,
         "half-move clock \"x\" is no number from 0 to 4095"},
        {{"fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 0"}, 2, "full-move number \"0\" is no number from 1 to 999999999"},
        {{"fen", "4k3/8/8/8/8/8/8/4K3 w - - -3 1"}, 2, "half-move clock \"-3\""},
        {{"fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1x"}, 2, "full-move number \"1x\""},
        {{"fen", KINGS, "extra"}, 2, "extra argument \"extra\" after the FEN"},
        {{"key", KINGS, "e2e4"}, 2, "extra argument \"e2e4\" after the FEN"},
        {{"eval", "not", "a", "fen"}, 2, "bad FEN (pos=1): not a fen"},
        // Commands that ran and found faults in what they read.
        {{"epd", suite.path, "10"}, 1, "line 2: bad FEN"},
        {{"epd", suite.path, "10"}, 1, "line 3: bm Qa1b2 is no legal move of the position"},
        {{"spsa", "--apply", results.path}, 1, "line 2: 5000 is outside 0..1200"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const std::string &arg : c.args) shown += arg + " ";
        std::vector<const char *> args;
        for (const std::string &arg : c.args) args.push_back(arg.c_str());
        args.push_back(nullptr);
        std::string out, err;
        const int status = process_run(TOVEL_TOOL_PATH, args.data(), "", &out, &err);
        // Without a table prober, --verify of an existing folder could not run; the folder
        // check comes first all the same.
        EXPECT_EQ(status, c.status) << shown << "\n" << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << shown << "\n" << err;
        if (c.status == 2 && c.args[0] != "epd") {
            EXPECT_EQ(out, "") << shown;  // nothing ran
        }
    }
}

// The values the checks let through still work: a move that is legal, counters in range, a
// spin past its range for weight experiments (used as given), a full set of six fields.
TEST(ToolArguments, WhatTheChecksLetThroughRuns) {
    const std::vector<std::vector<const char *>> accepted = {
        {"see", "d1d8", "3rk3/8/8/8/8/8/8/3QK3 w - - 0 1"},
        {"fen", "4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "4095", "999999999"},
        {"fen", "4k3/8/8/8/8/8/8/4K3 w -"},
        {"--set", "Pawn=5000", "eval"},
        {"--set", "ponder=TRUE", "--set", "nullmove=never", "eval"},
    };
    for (std::vector<const char *> args : accepted) {
        args.push_back(nullptr);
        std::string out, err;
        EXPECT_EQ(process_run(TOVEL_TOOL_PATH, args.data(), "", &out, &err), 0) << args[0] << " " << args[1] << err;
        EXPECT_EQ(err, "") << args[0];
    }
}
