// The engine as interfaces, tournament runners and scripts drive it through pipes: their line
// endings, their short forms and the keywords and options they rely on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "support/engine_process.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool starts_with(const std::string &line, const std::string &prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

int count_prefix(const Lines &lines, const std::string &prefix) {
    int n = 0;
    for (const std::string &line : lines) n += starts_with(line, prefix);
    return n;
}

// The move of the "bestmove" line when it is legal in fen; MoveNone otherwise.
Move legal_best_move(const std::string &line, const char *fen) {
    std::istringstream words(line);
    std::string word, best;
    words >> word >> best;
    if (word != "bestmove") return MoveNone;
    static Board board;
    board_from_fen(&board, fen);
    MoveList legal;
    movegen_legal(&board, &legal);
    const Move move = move_from_text(&board, best.c_str());
    for (int i = 0; i < legal.count; i++)
        if (legal.moves[i] == move && move != MoveNone) return move;
    return MoveNone;
}

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char AFTER_E4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const char KINGS[] = "8/8/8/4k3/8/8/8/4K3 w - - 0 1";

class Clients : public ::testing::Test {
  protected:
    EngineProcess engine;

    void SetUp() override { ASSERT_TRUE(engine_start_session(&engine)); }
    void TearDown() override { engine_stop(&engine); }

    void send(const std::string &line) { ASSERT_TRUE(engine_send(&engine, line)); }
    Lines until(const std::string &prefix, int timeout_ms = ENGINE_TIMEOUT_MS) {
        Lines lines = engine_read_until(&engine, prefix, timeout_ms);
        EXPECT_TRUE(engine_matched(lines, prefix)) << "no " << prefix << " within " << timeout_ms << " ms";
        return lines;
    }
    void ready() { until("readyok"); }
};

TEST_F(Clients, LineEndsWithCarriageReturnsBlanksOrTabsAreTrimmed) {
    // Each ending on every line of a short game: the commands are recognised, and the move
    // of the position line is played (Black is to move when "go" comes).
    for (const char *ending : {"\r", " ", "\t", " \t\r", "\r\r"}) {
        const std::string end = std::string(ending) + "\n";
        ASSERT_TRUE(engine_send_raw(&engine, "uci" + end));
        EXPECT_TRUE(engine_matched(until("uciok"), "uciok")) << ending;
        ASSERT_TRUE(engine_send_raw(&engine, "isready" + end));
        ready();
        ASSERT_TRUE(engine_send_raw(&engine, "ucinewgame" + end + "position startpos moves e2e4" + end));
        ASSERT_TRUE(engine_send_raw(&engine, "go depth 3" + end));
        EXPECT_NE(legal_best_move(until("bestmove").back(), AFTER_E4), MoveNone) << ending;
        // A trimmed "stop" ends an infinite search.
        ASSERT_TRUE(engine_send_raw(&engine, "go infinite" + end));
        ASSERT_TRUE(engine_send_raw(&engine, "stop" + end));
        EXPECT_NE(legal_best_move(until("bestmove", 3000).back(), AFTER_E4), MoveNone) << ending;
    }
}

TEST_F(Clients, BareGoSearchesUntilStopOrItsLastIteration) {
    send("position startpos");
    send("go");
    Lines lines = engine_read_quiet(&engine, 500);
    EXPECT_EQ(count_prefix(lines, "bestmove"), 0);
    EXPECT_GT(count_prefix(lines, "info depth "), 0);
    send("stop");
    EXPECT_NE(legal_best_move(until("bestmove", 3000).back(), START), MoveNone);

    // Two kings: all 47 iterations end almost at once, and the move follows without "stop".
    send(std::string("position fen ") + KINGS);
    send("go");
    lines = until("bestmove", 3000);
    EXPECT_GT(count_prefix(lines, "info depth 47 seldepth"), 0);
    EXPECT_NE(legal_best_move(lines.back(), KINGS), MoveNone);
}

TEST_F(Clients, NegativeClockOfTheSideToMoveAnswersAfterTheFirstIteration) {
    struct Case {
        const char *position, *go, *fen;
    } cases[] = {
        {"position startpos", "go wtime -5000 btime 60000 winc 1000 binc 1000", START},
        {"position startpos moves e2e4", "go wtime 60000 btime -1 movestogo 5", AFTER_E4},
    };
    for (const Case &c : cases) {
        send(c.position);
        send("isready");
        ready();
        const Clock::time_point start = Clock::now();
        send(c.go);
        const Lines lines = until("bestmove", 5000);
        const long long ms = ms_since(start);
        std::printf("%s answered after %lld ms\n", c.go, ms);
        EXPECT_LT(ms, 1000) << c.go;
        EXPECT_EQ(count_prefix(lines, "info depth 2 seldepth"), 0) << c.go;
        EXPECT_NE(legal_best_move(lines.back(), c.fen), MoveNone) << c.go;
    }
}

TEST_F(Clients, PositionWithAFenEndingAfterTheSideOrTheCastlingField) {
    struct Case {
        const char *line, *fen_after;
    } cases[] = {
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w moves e1e2", "4k3/8/8/8/8/8/4K3/R7 b - - 1 1"},
        {"position fen r3k3/8/8/8/8/8/8/4K3 b q moves e8c8", "2kr4/8/8/8/8/8/8/4K3 w - - 1 2"},
        {"position fen 4k3/8/8/8/8/8/8/4K2R w K", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
    };
    for (const Case &c : cases) {
        send(c.line);
        send("go depth 2");
        EXPECT_NE(legal_best_move(until("bestmove").back(), c.fen_after), MoveNone) << c.line;
    }
}

}  // namespace
