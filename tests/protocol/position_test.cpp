// The "position" command on the engine's current position (the board of an Engine of the test's own).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/board.h"
#include "movegen/game_end.h"
#include "protocol/uci.h"
#include "support/test_engine.h"

// Every test gets an Engine of its own, on which the commands run.
class PositionTest : public EngineTest {
  protected:
    void run_position(const std::string &command) {
        char line[1024];
        ASSERT_LT(command.size(), sizeof line);
        strcpy(line, command.c_str());
        uci_parse_position(e, line);
    }

    // The position the command leaves must equal the FEN: same pieces, side, castling rights,
    // en-passant target (all in the key) and move clock.
    void expect_position(const std::string &command, const char *fen) {
        run_position(command);
        Board expected;
        board_from_fen(&expected, fen);
        const Board *board = &e->board;
        EXPECT_EQ(board->key, expected.key) << command;
        EXPECT_EQ(board->quiet_plies, expected.quiet_plies) << command;
        EXPECT_EQ(memcmp(board->cells, expected.cells, sizeof expected.cells), 0) << command;
    }
};

// Moves set the en-passant target only when a capture is possible, so these FENs have none.
static const char *const AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
static const char *const AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";

TEST_F(PositionTest, StartsFromTheStartPositionUnlessFenIsGiven) {
    expect_position("position startpos", START_FEN);
    expect_position("position startpos moves e2e4 e7e5", AFTER_E4_E5);
    expect_position("position moves e2e4", AFTER_E4);                       // no keyword at all
    expect_position("position whatever moves e2e4   e7e5  ", AFTER_E4_E5);  // blanks skipped
    expect_position("position startpos moves", START_FEN);                  // "moves" without its blank
}

TEST_F(PositionTest, FenEndsBeforeTheMovesKeyword) {
    expect_position("position fen " + std::string(AFTER_E4) + " moves e7e5", AFTER_E4_E5);
    expect_position("position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8n e8e7", "N7/4k3/8/8/8/8/8/4K3 w - - 1 2");
    expect_position("position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
                    "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
}

TEST_F(PositionTest, FirstBadTokenEndsTheMoveList) {
    const char *const cases[] = {
        "position startpos moves e2e4 e2e4 e7e5",   // illegal in the position reached
        "position startpos moves e2e4 e7e6x e7e5",  // bad promotion letter
        "position startpos moves e2e4 e7e8q",       // promotion of no pawn
        "position startpos moves e2e4 zz99 e7e5",   // not a move text
        "position startpos moves e2e4 e7 e7e5",     // too short
        "position startpos moves e2e4 e7e5d7d5",    // two moves without a blank
        "position startpos moves e2e4 e8e7",        // onto its own pawn
        "position startpos moves e2e4 0000",        // the null move is never played
    };
    for (const char *command : cases) expect_position(command, AFTER_E4);
    expect_position("position startpos moves e2e5 e7e5", START_FEN);
    // A king left in check: pseudo-legal but illegal.
    expect_position("position fen 4k3/8/8/8/8/8/4r3/4K3 w - - 0 1 moves e1e2 e1f1", "4k3/8/8/8/8/8/4K3/8 b - - 0 1");
}

TEST_F(PositionTest, PlayedMovesFeedTheRepetitionHistory) {
    run_position("position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(board_is_draw(&e->board), 1);
    run_position("position startpos moves g1f3 g8f6 f3g1 f6g8");
    Board fresh;
    board_from_fen(&fresh, START_FEN);
    EXPECT_EQ(e->board.key, fresh.key);
    EXPECT_EQ(e->board.history_len, 4);
}

TEST_F(PositionTest, MoveListLongerThanTheKeyHistory) {
    // 5000 plies of knight shuffles: more entries than the history holds, and the position
    // still recognises its repetition.
    std::string command = "position startpos moves";
    for (int i = 0; i < 1250; i++) command += " g1f3 g8f6 f3g1 f6g8";
    char *line = (char *)malloc(command.size() + 1);
    strcpy(line, command.c_str());
    uci_parse_position(e, line);
    free(line);
    Board fresh;
    board_from_fen(&fresh, START_FEN);
    EXPECT_EQ(e->board.key, fresh.key);
    EXPECT_LE(e->board.history_len, KEY_HISTORY_CAPACITY);
    EXPECT_EQ(board_is_draw(&e->board), 1);
}
