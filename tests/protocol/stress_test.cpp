// The engine under load through pipes: many short searches, commands at random moments of a
// search, the end of input in the middle of one, the longest lines, nonsense option values
// and a long game. Every "bestmove" is checked against the legal moves of the position it was
// given, computed here with the engine's own generator. The random moments come from a fixed
// seed, so a failure names the round that shows it; the assertions hold whatever the timing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "support/engine_process.h"
#include "support/engine_session.h"

using Lines = std::vector<std::string>;

namespace {

// A position as "position" names it: a FEN (empty for the start position) and moves.
struct GamePosition {
    std::string fen;
    std::vector<std::string> moves;
};

std::string position_command(const GamePosition &p) {
    std::string line = p.fen.empty() ? "position startpos" : "position fen " + p.fen;
    if (!p.moves.empty()) {
        line += " moves";
        for (const std::string &m : p.moves) line += " " + m;
    }
    return line;
}

std::string move_text(Move move) {
    char text[8];
    move_to_text(move, text, (int)sizeof text);
    return text;
}

// Loads the position into *board, playing every move (each must be legal).
void load_position(const GamePosition &p, Board *board) {
    ASSERT_TRUE(board_from_fen_checked(board, p.fen.empty() ? START_FEN : p.fen.c_str(), nullptr)) << p.fen;
    for (const std::string &text : p.moves) {
        MoveList legal;
        movegen_legal(board, &legal);
        Move move = move_from_text(board, text.c_str());
        bool found = false;
        for (int i = 0; i < legal.count; i++) found |= legal.moves[i] == move;
        ASSERT_TRUE(found) << "not legal: " << text;
        UndoRecord undo;
        move_play(board, move, &undo);
    }
}

std::set<std::string> legal_texts(Board *board) {
    MoveList legal;
    movegen_legal(board, &legal);
    std::set<std::string> texts;
    for (int i = 0; i < legal.count; i++) texts.insert(move_text(legal.moves[i]));
    return texts;
}

// The last line must be "bestmove X" or "bestmove X ponder Y" with X legal in p (or "0000"
// when p has no legal move) and Y legal after X.
void expect_legal_bestmove(const Lines &out, const GamePosition &p) {
    ASSERT_TRUE(engine_matched(out, "bestmove")) << position_command(p);
    std::istringstream words(out.back());
    std::string word, best, ponder_word, ponder;
    words >> word >> best >> ponder_word >> ponder;
    static Board board;  // about 35 KB
    load_position(p, &board);
    std::set<std::string> legal = legal_texts(&board);
    if (legal.empty()) {
        EXPECT_EQ(best, "0000") << position_command(p);
        return;
    }
    ASSERT_TRUE(legal.count(best)) << out.back() << " after " << position_command(p);
    if (ponder_word.empty()) return;
    ASSERT_EQ(ponder_word, "ponder") << out.back();
    UndoRecord undo;
    move_play(&board, move_from_text(&board, best.c_str()), &undo);
    EXPECT_TRUE(legal_texts(&board).count(ponder)) << out.back() << " after " << position_command(p);
}

// Positions of every kind: opening, middle game with castling both ways, en passant,
// promotions, a mate in one, and one without legal moves.
const std::vector<GamePosition> &positions() {
    static const std::vector<GamePosition> list = {
        {"", {}},
        {"", {"e2e4", "e7e5", "g1f3", "b8c6"}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {}},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {"e2e4"}},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {}},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", {}},
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", {}},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}},
    };
    return list;
}

class Stress : public EngineSession {
  protected:
    std::mt19937 random{20261222};

    // A second engine of a test, beside the fixture's.
    static void start(EngineProcess *e, const char *working_dir = nullptr) {
        ASSERT_TRUE(engine_start_session(e, working_dir));
    }
    int below(int n) { return (int)(random() % (unsigned)n); }
    void pause_ms(int ms) { usleep((useconds_t)ms * 1000); }

    // Sends the position, then "go" with args; returns the output up to the best move.
    Lines search(EngineProcess *e, const GamePosition &p, const std::string &go_args) {
        engine_send(e, position_command(p));
        engine_send(e, "go " + go_args);
        return engine_read_until(e, "bestmove");
    }
};

// The same sessions with one search thread, four and eight: with helpers, every ending of a
// search (by itself, "stop", "ponderhit", time, "quit", end of input) must also stop them.
class ThreadedStress : public Stress, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        Stress::SetUp();
        set_threads(&engine);
    }
    void set_threads(EngineProcess *e) { engine_send(e, "setoption name Threads value " + std::to_string(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(Threads, ThreadedStress, ::testing::Values(1, 4, 8),
                         [](const ::testing::TestParamInfo<int> &param_info) {
                             return "threads" + std::to_string(param_info.param);
                         });

TEST_P(ThreadedStress, ManyQuickSearchesAnswerLegalMoves) {
    // Searches that end by themselves, by "stop" right away, by "ponderhit" and by time.
    static const char *const Kinds[] = {"depth 1",    "depth 3",
                                        "movetime 5", "wtime 30 btime 30 winc 5 binc 5",
                                        "infinite",   "ponder wtime 100 btime 100"};
    for (int round = 0; round < 120; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const GamePosition &p = positions()[round % positions().size()];
        const std::string kind = Kinds[below(6)];
        engine_send(&engine, position_command(p));
        engine_send(&engine, "go " + kind);
        if (kind == "infinite") engine_send(&engine, "stop");
        if (kind.rfind("ponder", 0) == 0) engine_send(&engine, "ponderhit");
        expect_legal_bestmove(engine_read_until(&engine, "bestmove"), p);
        if (HasFatalFailure()) return;
    }
}

TEST_P(ThreadedStress, StopAndIsreadyAtRandomMomentsOfASearch) {
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const GamePosition &p = positions()[below((int)positions().size())];
        engine_send(&engine, position_command(p));
        engine_send(&engine, below(2) ? "go infinite" : "go movetime 200");
        pause_ms(below(40));
        engine_send(&engine, "isready");
        pause_ms(below(40));
        engine_send(&engine, "stop");
        // "readyok" comes before the best move, or after it when the search ended by itself
        // before "isready" arrived.
        Lines out = engine_read_until(&engine, "bestmove");
        expect_legal_bestmove(out, p);
        if (HasFatalFailure()) return;
        bool ready = false;
        for (const std::string &line : out) ready |= line == "readyok";
        if (!ready) {
            ASSERT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
        }
        // A second "stop" after the best move is answered by nothing.
        engine_send(&engine, "stop");
        engine_send(&engine, "isready");
        out = engine_read_until(&engine, "readyok");
        ASSERT_TRUE(engine_matched(out, "readyok"));
        EXPECT_EQ(out.size(), 1u) << out.front();
    }
}

TEST_P(ThreadedStress, QuitOrEndOfInputAtRandomMomentsAnswersThenExits) {
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        EngineProcess e;
        start(&e);
        set_threads(&e);
        engine_send(&e, position_command(positions()[round % 3]));
        engine_send(&e, "go infinite");
        pause_ms(below(60));
        if (round % 2) {
            engine_send(&e, "quit");
        } else {
            engine_close_input(&e);
        }
        EXPECT_EQ(engine_wait_exit(&e), 0);
        // The search is stopped as "stop" stops it, and its answer comes before the exit.
        Lines rest = engine_read_until(&e, "bestmove");
        expect_legal_bestmove(rest, positions()[round % 3]);
        EXPECT_TRUE(engine_read_quiet(&e, 50).empty());
        EXPECT_EQ(e.errors, "");
        engine_stop(&e);
    }
}

TEST_F(Stress, LongestLinesAreReadWithoutLoss) {
    // A move list that fills a line to its 65535-character limit: knights out and back,
    // thousands of plies, far past the key history's capacity.
    static const char *const Shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    GamePosition p;
    std::string line = "position startpos moves";
    for (int i = 0; line.size() + 5 <= 65535; i++) {
        p.moves.push_back(Shuffle[i % 4]);
        line += std::string(" ") + Shuffle[i % 4];
    }
    line.append(65535 - line.size(), ' ');  // trailing blanks end the list
    ASSERT_EQ(line.size(), 65535u);
    engine_send(&engine, line);
    engine_send(&engine, "go depth 3");
    expect_legal_bestmove(engine_read_until(&engine, "bestmove"), p);

    // One character more: whatever follows the 65535th character arrives as a line of its
    // own, here a "go " searched from the position the first 65535 characters set.
    std::string over = "position startpos";
    over.append(65535 - over.size(), ' ');
    over += "go depth 2";
    engine_send(&engine, over);
    expect_legal_bestmove(engine_read_until(&engine, "bestmove"), GamePosition{});

    // A megabyte of noise without a line feed, then the engine still answers.
    std::string noise;
    for (int i = 0; i < (1 << 20); i++) noise += (char)(' ' + below(95));
    engine_send(&engine, noise);
    engine_send(&engine, "isready");
    ASSERT_TRUE(engine_matched(engine_read_until(&engine, "readyok"), "readyok"));
    expect_legal_bestmove(search(&engine, positions()[2], "depth 3"), positions()[2]);
}

TEST_F(Stress, NonsenseOptionValuesThenASearch) {
    // Every option, hidden ones included, gets each value before the tables are built, then
    // searches run with them. "Hash" is spared the huge values: they clamp to a 1 GB table,
    // which is tested on its own; so is "MultiPV": they clamp to 64 lines, a search per root
    // move in every iteration, beside as many threads (minutes under the sanitizers). The two search numbers are spared
    // here and tried in SearchNumbersFarOutsideTheirRanges. The log options may write files: the engine runs in a
    // scratch directory.
    static const char *const Values[] = {"-1", "-2147483649", "2147483648", "99999999999999999999", "abc", "", "7x"};
    char scratch_template[] = "/tmp/tovel-stress-XXXXXX";
    ASSERT_NE(mkdtemp(scratch_template), nullptr);
    const std::string scratch = scratch_template;
    for (const char *value : Values) {
        SCOPED_TRACE(std::string("value \"") + value + "\"");
        EngineProcess e;
        start(&e, scratch.c_str());
        for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) {
            const bool too_big = strcmp(value, "2147483648") == 0 || strcmp(value, "99999999999999999999") == 0;
            if ((strcmp(row->name, "Hash") == 0 || strcmp(row->name, "MultiPV") == 0) && too_big) continue;
            if (strcmp(row->name, "NullMove Reduction") == 0 || strcmp(row->name, "Aspiration Window") == 0) continue;
            engine_send(&e, std::string("setoption name ") + row->name + " value " + value);
        }
        engine_send(&e, "isready");
        ASSERT_TRUE(engine_matched(engine_read_until(&e, "readyok"), "readyok")) << e.errors;
        for (const GamePosition &p : positions()) {
            expect_legal_bestmove(search(&e, p, "depth 3"), p);
            expect_legal_bestmove(search(&e, p, "wtime 200 btime 200 movestogo 3"), p);
            if (HasFatalFailure()) break;
        }
        engine_send(&e, "quit");
        EXPECT_EQ(engine_wait_exit(&e), 0) << e.errors;
        engine_stop(&e);
        if (HasFatalFailure()) break;
    }
    std::filesystem::remove_all(scratch);
}

// A negative "NullMove Reduction" would make the null-move search deeper than its node, so a
// depth-capped search would never end; an "Aspiration Window" near the int limits would
// overflow the window bounds, and a negative one would invert the window.
TEST_F(Stress, SearchNumbersFarOutsideTheirRanges) {
    static const char *const Settings[][2] = {
        {"NullMove Reduction", "-1"},          {"NullMove Reduction", "-100000"},
        {"NullMove Reduction", "-2147483648"}, {"NullMove Reduction", "2147483647"},
        {"Aspiration Window", "2147483647"},   {"Aspiration Window", "-2147483648"},
        {"Aspiration Window", "-300"},         {"Aspiration Window", "0"},
    };
    for (const auto &setting : Settings) {
        SCOPED_TRACE(std::string(setting[0]) + " = " + setting[1]);
        EngineProcess e;
        start(&e);
        engine_send(&e, "setoption name Aspiration Search value true");
        engine_send(&e, std::string("setoption name ") + setting[0] + " value " + setting[1]);
        for (int i = 0; i < 4; i++) expect_legal_bestmove(search(&e, positions()[i], "depth 5"), positions()[i]);
        engine_send(&e, "quit");
        EXPECT_EQ(engine_wait_exit(&e), 0) << e.errors;
        engine_stop(&e);
    }
}

TEST_F(Stress, LongGameMoveByMoveTo600Plies) {
    // Random legal moves that never end the game, sent move by move as a GUI does, each
    // position searched briefly; then a longer search at ply 600.
    GamePosition game;
    static Board board;
    load_position(game, &board);
    for (int ply = 0; ply < 600; ply++) {
        MoveList legal;
        movegen_legal(&board, &legal);
        ASSERT_GT(legal.count, 0);
        Move chosen = MoveNone;
        for (int tries = 0; tries < legal.count * 2 && chosen == MoveNone; tries++) {
            Move candidate = legal.moves[below(legal.count)];
            UndoRecord undo;
            move_play(&board, candidate, &undo);
            MoveList replies;
            movegen_legal(&board, &replies);
            move_unplay(&board, candidate, &undo);
            if (replies.count > 0) chosen = candidate;
        }
        ASSERT_NE(chosen, MoveNone) << "ply " << ply;
        UndoRecord undo;
        move_play(&board, chosen, &undo);
        game.moves.push_back(move_text(chosen));
        if (ply % 3 == 0 || ply == 599) {
            SCOPED_TRACE("ply " + std::to_string(ply + 1));
            expect_legal_bestmove(search(&engine, game, ply % 2 ? "depth 2" : "movetime 20"), game);
            if (HasFatalFailure()) return;
        }
    }
    expect_legal_bestmove(search(&engine, game, "depth 4"), game);
}

}  // namespace
