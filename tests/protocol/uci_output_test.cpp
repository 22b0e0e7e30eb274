// What uci_send and uci_send_best_move write, captured from standard output in-process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "protocol/log.h"
#include "protocol/uci.h"
#include "search/driver.h"
#include "support/test_engine.h"

// Runs body with standard output sent to a temporary file and returns what it wrote.
template <typename Body>
static std::string captured_stdout(Body body) {
    // Text still buffered from before the call would otherwise be written to the capture file and
    // returned as the body's.
    fflush(stdout);
    FILE *capture = tmpfile();
    int saved = dup(1);
    dup2(fileno(capture), 1);
    body();
    // The body's output must leave the buffer while descriptor 1 is still the capture file;
    // flushed after the next line, it would reach the real output and be missing from the result.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    // The duplicated descriptor shares its offset with capture, so after the writes the position
    // is at the end of the text.
    rewind(capture);
    for (int c; (c = fgetc(capture)) != EOF;) text += (char)c;
    fclose(capture);
    return text;
}

// Every test gets an Engine of its own, whose options and search results it sets.
class UciSendTest : public EngineTest {};

TEST_F(UciSendTest, LongLineIsCutToTheBufferAndLoggedAsSent) {
    char dir_pattern[] = "/tmp/tovel-output-XXXXXX";
    ASSERT_NE(mkdtemp(dir_pattern), nullptr);
    std::string log_path = std::string(dir_pattern) + "/out.log";
    options_assign(options(), OptionId::LogFile, log_path.c_str());
    options_assign(options(), OptionId::Log, "true");

    // 4096-byte buffer: at most 4095 characters, then the line feed.
    std::string long_text(5000, 'x');
    std::string out = captured_stdout([&] {
        uci_send(e, "info string %s", long_text.c_str());
        uci_send(e, "nodes %lld", (long long)123456789012345);
    });

    std::string cut = ("info string " + long_text).substr(0, 4095);
    EXPECT_EQ(out, cut + "\nnodes 123456789012345\n");
    std::ifstream in(log_path);
    std::stringstream logged;
    logged << in.rdbuf();
    EXPECT_EQ(logged.str(), "> " + cut + "\n> nodes 123456789012345\n");
    std::string command = "rm -rf '" + std::string(dir_pattern) + "'";
    ASSERT_EQ(system(command.c_str()), 0);
}

TEST_F(UciSendTest, BestMoveLinesWithAndWithoutPonder) {
    Board board;
    board_from_fen(&board, START_FEN);
    Move e2e4 = move_from_text(&board, "e2e4");
    Move d2d4 = move_from_text(&board, "d2d4");
    Move e7e5 = move_from_text(&board, "e7e5");
    struct Case {
        Move best;
        Move pv[3];
        const char *last_line;
    } cases[] = {
        {e2e4, {e2e4, e7e5, MoveNone}, "bestmove e2e4 ponder e7e5"},
        {e2e4, {e2e4, MoveNone}, "bestmove e2e4"},            // one move only
        {e2e4, {e2e4, MoveNull, MoveNone}, "bestmove e2e4"},  // the null move is no ponder move
        {d2d4, {e2e4, e7e5, MoveNone}, "bestmove d2d4"},      // the line is not the best move's
        {MoveNone, {MoveNone}, "bestmove 0000"},              // no legal move
    };
    BestResult *best_result = &e->search.main_thread.best;
    e->search.progress.elapsed = 2.5004;
    e->search.progress.nodes = 5000000000LL;
    e->search.progress.nps = 1999680.04;
    e->search.progress.cpu_load = 0.9996;
    for (const Case &c : cases) {
        best_result->move = c.best;
        for (int i = 0; i < 3; i++) best_result->pv.moves[i] = c.pv[i];
        std::string out = captured_stdout([this] { uci_send_best_move(e); });
        std::istringstream lines(out);
        std::string time_line, hash_line, last_line, extra;
        std::getline(lines, time_line);
        std::getline(lines, hash_line);
        std::getline(lines, last_line);
        EXPECT_EQ(time_line, "info time 2500 nodes 5000000000 nps 1999680 cpuload 1000");
        EXPECT_EQ(hash_line.rfind("info hashfull ", 0), 0u) << hash_line;
        EXPECT_EQ(last_line, c.last_line);
        EXPECT_FALSE(std::getline(lines, extra)) << extra;
    }
}
