// Searches driven through pipes: limits, clocks, pondering, infinite analysis, commands
// during a search, and the closing "bestmove" line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "support/engine_process.h"
#include "support/engine_session.h"
#include "support/legal_move.h"

namespace {

using Lines = std::vector<std::string>;

// The search polls its clock every 10000 nodes: the bounds below fit an optimised engine
// without asserts, and get room in a slow build.
constexpr long long SLACK_MS = TEST_TIME_SLACK_MS;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SearchSession : public EngineSession {
  protected:
    // Every line that arrives within ms milliseconds.
    Lines lines_for(int ms) {
        Lines lines;
        const Clock::time_point start = Clock::now();
        std::string line;
        for (long long left = ms; left > 0; left = ms - ms_since(start)) {
            if (!engine_read_line(&engine, &line, (int)left)) break;
            lines.push_back(line);
        }
        return lines;
    }
    static bool has_prefix(const Lines &lines, const std::string &prefix) {
        for (const std::string &line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    // The best move (and ponder move) must be legal in fen.
    static void expect_legal_bestmove(const Lines &lines, const char *fen) {
        ASSERT_FALSE(lines.empty());
        std::istringstream words(lines.back());
        std::string word, best, ponder_word, ponder;
        words >> word >> best >> ponder_word >> ponder;
        ASSERT_EQ(word, "bestmove") << lines.back();
        Board board;
        board_from_fen(&board, fen);
        const Move move = legal_move(&board, best);
        ASSERT_NE(move, MoveNone) << lines.back();
        if (!ponder_word.empty()) {
            ASSERT_EQ(ponder_word, "ponder") << lines.back();
            UndoRecord undo;
            move_play(&board, move, &undo);
            EXPECT_NE(legal_move(&board, ponder), MoveNone) << lines.back();
        }
    }
};

// The words of a line split at every single blank, so that a doubled, leading or trailing
// blank shows as an empty word.
std::vector<std::string> words_of(const std::string &line) {
    std::vector<std::string> words;
    size_t at = 0;
    for (size_t blank; (blank = line.find(' ', at)) != std::string::npos; at = blank + 1)
        words.push_back(line.substr(at, blank - at));
    words.push_back(line.substr(at));
    return words;
}

bool is_number(const std::string &word) {
    size_t at = word.size() > 1 && word[0] == '-' ? 1 : 0;
    if (at == word.size()) return false;
    for (; at < word.size(); at++)
        if (word[at] < '0' || word[at] > '9') return false;
    return true;
}

bool is_move_text(const std::string &word) {
    if (word.size() != 4 && !(word.size() == 5 && std::strchr("qrbn", word[4]))) return false;
    return word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' && word[2] >= 'a' && word[2] <= 'h' &&
           word[3] >= '1' && word[3] <= '8';
}

// The line has exactly one of the forms a search sends: each template word matches itself,
// "#" a decimal integer, "M" a move text and a final "M+" one or more moves.
bool has_exact_form(const std::string &line) {
    static const char *const forms[] = {
        "info depth #",
        "info depth # seldepth # time # nodes #",
        "info depth # seldepth # score cp # time # nodes # nps # pv M+",
        "info depth # seldepth # score cp # lowerbound time # nodes # nps # pv M+",
        "info depth # seldepth # score cp # upperbound time # nodes # nps # pv M+",
        "info depth # seldepth # score mate # time # nodes # nps # pv M+",
        "info depth # seldepth # score mate # lowerbound time # nodes # nps # pv M+",
        "info depth # seldepth # score mate # upperbound time # nodes # nps # pv M+",
        "info currmove M currmovenumber #",
        "info time # nodes # nps # cpuload #",
        "info depth 0 score mate 0",
        "info depth 0 score cp 0",
        "info hashfull #",
        "bestmove M",
        "bestmove M ponder M",
    };
    const std::vector<std::string> words = words_of(line);
    for (const char *form : forms) {
        const std::vector<std::string> pattern = words_of(form);
        size_t i = 0;
        bool ok = true;
        for (; ok && i < pattern.size() && i < words.size(); i++) {
            const std::string &p = pattern[i];
            if (p == "#")
                ok = is_number(words[i]);
            else if (p == "M")
                ok = is_move_text(words[i]);
            else if (p == "M+") {
                for (size_t j = i; ok && j < words.size(); j++) ok = is_move_text(words[j]);
                if (ok) return true;
            } else
                ok = p == words[i];
        }
        if (ok && i == pattern.size() && i == words.size()) return true;
    }
    return false;
}

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char AFTER_E4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const char KINGS[] = "8/8/8/4k3/8/8/8/4K3 w - - 0 1";

TEST_F(SearchSession, GoDepthReportsEveryIterationAndALegalMoveWithItsPonderMove) {
    send("position startpos moves e2e4");
    send("go depth 6");
    const Lines lines = until_bestmove();
    int completed = 0;
    for (const std::string &line : lines) {
        int depth = 0, seldepth = 0, value = 0, consumed = 0;
        char kind[8] = "";
        long long time = -1, nodes = -1, nps = -1;
        if (std::sscanf(line.c_str(), "info depth %d seldepth %d score %7s %d%n", &depth, &seldepth, kind, &value,
                        &consumed) == 4) {
            EXPECT_TRUE(std::strcmp(kind, "cp") == 0 || std::strcmp(kind, "mate") == 0) << line;
            std::string rest = line.substr((size_t)consumed);
            if (rest.compare(0, 11, " lowerbound") == 0 || rest.compare(0, 11, " upperbound") == 0) rest.erase(0, 11);
            int pv_at = -1;
            EXPECT_EQ(std::sscanf(rest.c_str(), " time %lld nodes %lld nps %lld pv %n", &time, &nodes, &nps, &pv_at), 3)
                << line;
            // Nodes per second of the search so far: the first millisecond counts as one.
            EXPECT_GT(nps, 0) << line;
            EXPECT_LE(nps, nodes * 1000) << line;
            EXPECT_GT(pv_at, 0) << line;
            EXPECT_GE(rest.size() - (size_t)pv_at, 4u) << line;  // at least one move
        } else if (std::sscanf(line.c_str(), "info depth %d seldepth %d time %lld nodes %lld%n", &depth, &seldepth,
                               &time, &nodes, &consumed) == 4 &&
                   (size_t)consumed == line.size()) {
            EXPECT_EQ(depth, ++completed) << line;
        }
    }
    EXPECT_EQ(completed, 6);
    for (const std::string &line : lines) EXPECT_TRUE(has_exact_form(line)) << line;
    // A search shorter than a second sends no current-move or periodic progress lines.
    EXPECT_FALSE(has_prefix(lines, "info currmove"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_FALSE(has_prefix(Lines(lines.begin(), lines.end() - 3), "info time "));
    EXPECT_EQ(lines[lines.size() - 3].compare(0, 10, "info time "), 0);
    EXPECT_EQ(lines[lines.size() - 2].compare(0, 14, "info hashfull "), 0);
    EXPECT_NE(lines.back().find(" ponder "), std::string::npos);
    expect_legal_bestmove(lines, AFTER_E4);
}

TEST_F(SearchSession, MovetimeAnswersJustAfterTheGivenTime) {
    send("position startpos");
    send("isready");
    engine_read_until(&engine, "readyok");
    const Clock::time_point start = Clock::now();
    send("go movetime 1000");
    const Lines lines = until_bestmove();
    const long long ms = ms_since(start);
    std::printf("go movetime 1000 answered after %lld ms\n", ms);
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1300 + SLACK_MS);  // generous: a checkpoint comes every few milliseconds
    expect_legal_bestmove(lines, START);
}

TEST_F(SearchSession, ClocksAnswerWellInsideTheirBudgets) {
    struct Case {
        const char *go;
        long long limit_ms;
    } cases[] = {
        {"go wtime 1000 btime 1000", 500},                         // no budget left: iteration 1
        {"go wtime 3000 btime 3000 movestogo 1", 2100},            // 1.85 s for this move
        {"go wtime 10000 btime 10000 winc 1000 binc 1000", 8700},  // soft 1.25 s, hard 8.5 s
        {"go wtime 20000 btime 20000", 10000},                     // soft 0.6 s, hard 9 s
    };
    send("position startpos");
    send("isready");
    engine_read_until(&engine, "readyok");
    for (const Case &c : cases) {
        const Clock::time_point start = Clock::now();
        send(c.go);
        const Lines lines = until_bestmove(ENGINE_TIMEOUT_MS + (int)c.limit_ms);
        const long long ms = ms_since(start);
        std::printf("%s answered after %lld ms\n", c.go, ms);
        EXPECT_LT(ms, c.limit_ms + SLACK_MS) << c.go;
        expect_legal_bestmove(lines, START);
    }
}

TEST_F(SearchSession, InfiniteIsHeldUntilStop) {
    send("position startpos");
    send("go infinite depth 3");  // the cap would only count after a "ponderhit"
    // Up to the once-a-second progress line and its table fill.
    Lines lines = engine_read_until(&engine, "info time ");
    const Lines fill = engine_read_until(&engine, "info hashfull ");
    lines.insert(lines.end(), fill.begin(), fill.end());
    EXPECT_TRUE(engine_matched(lines, "info hashfull "));
    EXPECT_FALSE(has_prefix(lines, "bestmove"));
    EXPECT_TRUE(has_prefix(lines, "info depth 4 seldepth"));
    send("stop");
    const Lines closing = until_bestmove();
    const Lines *const parts[] = {&lines, &closing};
    for (const Lines *part : parts)
        for (const std::string &line : *part) EXPECT_TRUE(has_exact_form(line)) << line;
    expect_legal_bestmove(closing, START);
}

TEST_F(SearchSession, InfiniteSearchThatEndsByItselfWaitsForStop) {
    // Two kings: every iteration ends at once, so all 47 are done almost immediately.
    send("position fen 8/8/8/4k3/8/8/8/4K3 w - - 0 1");
    send("go infinite");
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "info depth 47 seldepth"), "info depth 47 seldepth"));
    EXPECT_FALSE(has_prefix(lines_for(300), "bestmove"));
    send("isready");
    EXPECT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    send("stop");
    expect_legal_bestmove(until_bestmove(), KINGS);
}

TEST_F(SearchSession, PonderThenPonderhitUsesTheClock) {
    send("position startpos");
    send("go ponder wtime 2000 btime 2000");  // budgets 0.03 s soft, 0.45 s hard
    EXPECT_FALSE(has_prefix(lines_for(1200), "bestmove"));
    const Clock::time_point start = Clock::now();
    send("ponderhit");
    const Lines lines = until_bestmove();
    EXPECT_LT(ms_since(start), 500 + SLACK_MS);  // the budget was used up while pondering
    expect_legal_bestmove(lines, START);
    // The search ended at its first checkpoint after "ponderhit": its result line comes again,
    // since clients drop the lines sent while pondering.
    int scores = 0;
    for (const std::string &line : lines) scores += line.find(" score ") != std::string::npos;
    EXPECT_GE(scores, 1);
}

// Every line that gives a speed gives the real one, a search of under a second included.
TEST_F(SearchSession, ClosingLineGivesTheSpeedOfAShortSearch) {
    send("position startpos");
    send("go movetime 100");
    const Lines lines = until_bestmove();
    long long time = -1, nodes = -1, nps = -1;
    for (const std::string &line : lines) {
        if (line.rfind("info time ", 0) == 0) {
            ASSERT_EQ(std::sscanf(line.c_str(), "info time %lld nodes %lld nps %lld", &time, &nodes, &nps), 3);
        }
    }
    EXPECT_GT(nodes, 0);
    EXPECT_GT(nps, 0);
    EXPECT_NEAR((double)nps, nodes * 1000.0 / (time < 1 ? 1 : time), nps * 0.05 + 1);
}

// A root without moves: one score line (mated or stalemated), then the null move.
TEST_F(SearchSession, MatedAndStalematedRootsGiveAScore) {
    const struct {
        const char *fen, *score;
    } cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score mate 0"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0"},
    };
    for (const auto &c : cases) {
        send(std::string("position fen ") + c.fen);
        send("go wtime 1000 btime 1000");
        const Lines lines = until_bestmove();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[lines.size() - 4], c.score) << c.fen;
        EXPECT_EQ(lines.back(), "bestmove 0000");
        for (const std::string &line : lines) EXPECT_TRUE(has_exact_form(line) || line == "bestmove 0000") << line;
    }
}

// A pondering search that ended by itself before "ponderhit" (here: a mate in one found)
// sends its result line again with the answer: clients drop what came while pondering.
TEST_F(SearchSession, PonderhitAfterTheSearchEndedSendsTheScoreAgain) {
    send("position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
    send("go ponder wtime 1000 btime 1000");
    EXPECT_FALSE(has_prefix(lines_for(500), "bestmove"));
    send("ponderhit");
    const Lines lines = until_bestmove();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("info depth 47 seldepth ", 0), 0u) << lines[0];  // it ran to the last iteration
    EXPECT_NE(lines[0].find(" score mate 1 "), std::string::npos) << lines[0];
    EXPECT_EQ(lines.back().rfind("bestmove f7g7", 0), 0u) << lines.back();
}

// With UCI_ShowWDL on, every line with a score gives the win/draw/loss chances right after it.
TEST_F(SearchSession, ShowWdlPutsTheChancesAfterEveryScore) {
    send("setoption name UCI_ShowWDL value true");
    const struct {
        const char *fen, *go;
    } cases[] = {
        {START, "go depth 6"},
        {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", "go depth 3"},  // mate in one
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 3"},  // stalemate
    };
    for (const auto &c : cases) {
        send(std::string("position fen ") + c.fen);
        send(c.go);
        int scored = 0;
        for (const std::string &line : until_bestmove()) {
            const size_t at = line.find(" score ");
            if (at == std::string::npos) continue;
            scored++;
            char kind[8];
            int value = 0, win = -1, draw = -1, loss = -1;
            ASSERT_EQ(std::sscanf(line.c_str() + at, " score %7s %d wdl %d %d %d", kind, &value, &win, &draw, &loss), 5)
                << line;
            EXPECT_EQ(win + draw + loss, 1000) << line;
            if (std::string(kind) == "mate") {
                EXPECT_EQ(value > 0 ? win : loss, 1000) << line;
            }
        }
        EXPECT_GT(scored, 0) << c.fen;
    }
    send("setoption name UCI_ShowWDL value false");
    send("position startpos");
    send("go depth 3");
    for (const std::string &line : until_bestmove()) EXPECT_EQ(line.find(" wdl "), std::string::npos) << line;
}

// Any run of blanks and tabs parts words, between a FEN's fields and in an option's name too,
// and a line may start with white space: each pair below searches as its plain form does.
TEST_F(SearchSession, RunsOfBlanksAndTabsAreOneSeparator) {
    const struct {
        const char *position, *go;
    } cases[] = {
        {"position\tstartpos\tmoves\te2e4", "go\tdepth\t3"},
        {"  position startpos moves e2e4", " \t go depth 3"},
        {"position  startpos \t moves   e2e4", "go  depth \t 3"},
        {"position fen  rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR \t b  KQkq\t\te3   0 1", "go depth  3"},
        {"position  fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1  moves  e2e4", "go depth 3"},
    };
    send("position startpos moves e2e4");
    send("go depth 3");
    const Lines plain = until_bestmove();
    ASSERT_FALSE(plain.empty());
    expect_legal_bestmove(plain, AFTER_E4);
    for (const auto &c : cases) {
        send(c.position);
        send(c.go);
        const Lines lines = until_bestmove();
        ASSERT_FALSE(lines.empty()) << c.position;
        EXPECT_EQ(lines.back(), plain.back()) << c.position;
    }
}

TEST_F(SearchSession, GoPerftSaysWhenItHasNoDepth) {
    for (const char *line : {"go perft", "go perft 0", "go perft 21", "go perft x", "go perft 1e3", "go perft 3x"}) {
        send(line);
        send("isready");
        const Lines lines = engine_read_until(&engine, "readyok");
        EXPECT_EQ(lines, (Lines{"info string go perft: the depth must be a number from 1 to 20", "readyok"})) << line;
    }
}

// A position whose first iteration alone takes millions of nodes (captures and checks in the
// quiescence search): "stop", "quit" and the end of input cut it at the next checkpoint, with
// the best root move so far, or the first one before any has a value, as the answer.
const char CAPTURE_RICH[] = "rn3br1/2k1n1pp/5B1R/pppppb2/PPBPPNP1/2N2Qq1/2P2P2/R4K2 b - - 1 20";

TEST_F(SearchSession, StopQuitAndEndOfInputCutTheFirstIteration) {
    const char *const searches[] = {"go infinite", "go ponder wtime 60000 btime 60000", "go wtime 60000 btime 60000"};
    for (const char *go : searches)
        for (const char *ending : {"stop", "quit", ""}) {
            SCOPED_TRACE(std::string(go) + " then " + (*ending ? ending : "end of input"));
            EngineProcess e;
            ASSERT_TRUE(engine_start_session(&e));
            engine_send(&e, std::string("position fen ") + CAPTURE_RICH);
            engine_send(&e, go);
            if (*ending)
                engine_send(&e, ending);
            else
                engine_close_input(&e);
            const Lines lines = engine_read_until(&e, "bestmove");
            ASSERT_TRUE(engine_matched(lines, "bestmove"));
            EXPECT_FALSE(has_prefix(lines, "info depth 1 seldepth")) << "iteration 1 completed";
            expect_legal_bestmove(lines, CAPTURE_RICH);
            if (strcmp(ending, "stop") == 0) engine_send(&e, "quit");
            EXPECT_EQ(engine_wait_exit(&e), 0);
            engine_stop(&e);
        }
}

TEST_F(SearchSession, DuringASearchOnlyIsreadyStopPonderhitUciAndQuitAct) {
    send("position startpos");
    send("go infinite");
    send("isready");
    Lines lines = engine_read_until(&engine, "readyok");
    EXPECT_TRUE(engine_matched(lines, "readyok"));
    EXPECT_FALSE(has_prefix(lines, "bestmove"));
    // Refused, not held (the search ends only with "stop"): the position, the options and a
    // second search stay as they were.
    send("position fen 8/8/8/4k3/8/8/8/4K3 w - - 0 1");
    send("setoption name NullMove value Never");
    send("go depth 1");
    send("ucinewgame");
    send("stop");
    expect_legal_bestmove(until_bestmove(), START);
    EXPECT_FALSE(has_prefix(lines_for(300), "bestmove"));  // the dropped "go" never runs
    send("go depth 2");
    expect_legal_bestmove(until_bestmove(), START);
}

// "quit" and the end of input stop any search as "stop" does: its answer goes out (python-chess
// and tournament runners wait for it), then the engine exits.
TEST_F(SearchSession, QuitAndEndOfInputAnswerBeforeTheExit) {
    const char *const searches[] = {"go infinite", "go ponder wtime 60000 btime 60000", "go movetime 1000"};
    for (const char *go : searches)
        for (const char *ending : {"quit", ""}) {
            SCOPED_TRACE(std::string(go) + " then " + (*ending ? ending : "end of input"));
            EngineProcess e;
            ASSERT_TRUE(engine_start(&e));
            engine_send(&e, "position startpos moves e2e4");
            engine_send(&e, go);
            engine_send(&e, "isready");
            engine_read_until(&e, "readyok");
            if (*ending)
                engine_send(&e, ending);
            else
                engine_close_input(&e);
            EXPECT_EQ(engine_wait_exit(&e), 0);
            const Lines rest = engine_read_until(&e, "bestmove");
            expect_legal_bestmove(rest, AFTER_E4);
            EXPECT_TRUE(engine_read_quiet(&e, 50).empty());
            engine_stop(&e);
        }
}

TEST_F(SearchSession, MateIsAnnouncedInMoves) {
    send("position fen 7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
    send("go depth 6");
    const Lines lines = until_bestmove();
    std::string last_score;
    for (const std::string &line : lines)
        if (line.find(" score ") != std::string::npos) last_score = line;
    EXPECT_NE(last_score.find(" score mate 2 "), std::string::npos) << last_score;
    expect_legal_bestmove(lines, "7k/8/5K2/8/8/8/8/6R1 w - - 0 1");

    send("position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1");  // one legal move, mated next move
    send("go depth 20");
    const Lines forced = until_bestmove();
    EXPECT_EQ(forced.back().compare(0, 14, "bestmove h1g2"), 0);
    EXPECT_FALSE(has_prefix(forced, "info depth 5"));  // a single reply stops at depth 4
}

// The only mate is castling long: in a Chess960 game it is written, in pv and bestmove, and
// read back as the king taking its rook. A standard reading of the same FEN has no right.
TEST_F(SearchSession, Chess960CastlingIsTheKingTakingItsRook) {
    const std::string fen = "2rkr3/2p1p3/8/8/8/8/PP6/RK6 w Q - 0 1";
    send("setoption name UCI_Chess960 value true");
    send("position fen " + fen);
    send("go depth 3");
    Lines lines = until_bestmove();
    EXPECT_EQ(lines.back(), "bestmove b1a1");
    int mate_lines = 0;
    for (const std::string &line : lines)
        if (line.find(" score mate 1 ") != std::string::npos) {
            mate_lines++;
            EXPECT_EQ(line.substr(line.size() - 8), " pv b1a1") << line;
        }
    EXPECT_GT(mate_lines, 0);

    send("position fen " + fen + " moves b1a1");  // mated: no legal move is left
    send("go depth 1");
    EXPECT_EQ(until_bestmove().back(), "bestmove 0000");

    send("setoption name UCI_Chess960 value false");
    send("position fen " + fen);
    send("go depth 3");
    lines = until_bestmove();
    for (const std::string &line : lines) EXPECT_EQ(line.find(" score mate "), std::string::npos) << line;
    EXPECT_NE(lines.back(), "bestmove b1a1");
}

TEST_F(SearchSession, NoLegalMoveGivesTheNullMove) {
    // At most one legal move caps the search at iteration 4, in place of the asked depth.
    send("position fen k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    send("go depth 2");
    const Lines lines = until_bestmove();
    EXPECT_TRUE(has_prefix(lines, "info depth 4 seldepth"));
    EXPECT_FALSE(has_prefix(lines, "info depth 5"));
    EXPECT_EQ(lines.back(), "bestmove 0000");
}

}  // namespace
