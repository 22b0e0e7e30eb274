// Pseudo-legal generation: the order of the generated moves (pieces in list order, each ray
// nearest square first, promotions queen, knight, rook, bishop) and the castling and
// en-passant conditions.
#include <gtest/gtest.h>

#include "core/attack.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "movegen_support.h"

using movegen_support::list_text;

namespace {

Board board;

// Every test gets an Engine of its own (see MovegenTest).
class GenerateTest : public movegen_support::MovegenTest {
  protected:
    std::string all_text(const char *fen) {
        load(&board, fen);
        MoveList list;
        movegen_all(&board, &list);
        return list_text(&list);
    }

    std::string tactical_text(const char *fen) {
        load(&board, fen);
        MoveList list;
        movegen_tactical(&board, &list);
        return list_text(&list);
    }
};

}  // namespace

TEST_F(GenerateTest, StartPositionOrder) {
    EXPECT_EQ(all_text(START_FEN),
              "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 "
              "h2h3 h2h4");
    MoveList list;
    movegen_all(&board, &list);
    EXPECT_EQ(list.moves[5] & MOVE_SPECIAL_BITS, MoveDoublePush);  // a2a4
    EXPECT_EQ(list.moves[4] & MOVE_SPECIAL_BITS, 0);
}

TEST_F(GenerateTest, PromotionsQueenKnightRookBishop) {
    const char *fen = "5n1r/6P1/8/8/8/8/8/K6k w - - 0 1";
    const char *promotions = "g7f8q g7f8n g7f8r g7f8b g7h8q g7h8n g7h8r g7h8b g7g8q g7g8n g7g8r g7g8b";
    EXPECT_EQ(tactical_text(fen), promotions);
    std::string all = "a1b1 a1a2 a1b2 ";
    all += promotions;
    EXPECT_EQ(all_text(fen), all);
}

TEST_F(GenerateTest, SliderQuietMovesNearestFirstThenCapture) {
    EXPECT_EQ(all_text("4k3/8/8/r7/8/8/8/R3K3 w - - 0 1"),
              "e1d1 e1f1 e1d2 e1e2 e1f2 a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5");
    EXPECT_EQ(tactical_text("4k3/8/8/r7/8/8/8/R3K3 w - - 0 1"), "a1a5");
}

TEST_F(GenerateTest, EnPassantFromBothSidesAfterPawnMoves) {
    EXPECT_EQ(all_text("4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1"), "e1d1 e1f1 e1d2 e1e2 e1f2 d5d6 f5f6 d5e6 f5e6");
    EXPECT_EQ(tactical_text("4k3/8/8/3PpP2/8/8/8/4K3 w - e6 0 1"), "d5e6 f5e6");
    EXPECT_EQ(all_text("4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1"), "e8d7 e8e7 e8f7 e8d8 e8f8 d4d3 f4f3 d4e3 f4e3");
}

// Only the passed square is tested for attacks; b1 must be empty for the long castle.
TEST_F(GenerateTest, CastlingConditions) {
    struct Case {
        const char *fen;
        const char *castles;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"}, {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1g1"},
        {"4k1r1/8/8/8/8/8/8/R3K2R w K - 0 1", "e1g1"},  // g1 attacked: left to legality
        {"4kr2/8/8/8/8/8/8/R3K2R w K - 0 1", ""},       // f1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1c1"},  // only b1 attacked
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8 e8c8"}, {"r3k2r/8/8/8/8/8/8/3RK3 b kq - 0 1", "e8g8"},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        MoveList list;
        movelist_clear(&list);
        movegen_castles(&board, &list);
        EXPECT_EQ(list_text(&list), c.castles) << c.fen;
        movegen_all(&board, &list);
        std::string all = list_text(&list);
        std::string tail = all.substr(all.size() - std::string(c.castles).size());
        EXPECT_EQ(tail, c.castles) << c.fen;
    }
}

// Chess960 castles (written as the king taking its rook), short before long at the end of the
// list. Off the standard squares the generator tests every condition, the king's destination
// with the rook lifted included, so the legal list holds the same castles.
TEST_F(GenerateTest, Chess960Castling) {
    struct Case {
        const char *fen;
        const char *castles;
    } cases[] = {
        {"rk5r/8/8/8/8/8/8/RK2R3 w EA - 0 1", "b1e1 b1a1"},  // long lands on c1, short on g1
        {"rk2r3/8/8/8/8/8/8/RK2R3 w EA - 0 1", "b1a1"},      // the king would pass e1
        {"1r2k3/8/8/8/8/8/8/R2K4 w Q - 0 1", "d1a1"},        // only the rook passes b1
        {"4r1k1/8/8/8/8/8/8/1K5R w H - 0 1", ""},            // the king passes e1
        {"4k3/8/8/8/8/8/7b/4KR2 w F - 0 1", ""},             // the king lands on g1
        {"4k3/8/8/8/8/8/8/qR2K3 w B - 0 1", ""},             // the b1 rook shields c1 from a1
        {"4k3/8/8/8/8/8/8/nR2K3 w B - 0 1", "e1b1"},
        {"4k3/8/8/8/8/8/8/rRK5 w B - 0 1", ""},       // the king stays on c1, shielded only by b1
        {"3k4/8/8/8/8/8/8/4R1KR w H - 0 1", "g1h1"},  // the king is on its destination
        {"4k3/8/8/8/8/8/8/4KR2 w F - 0 1", "e1f1"},   // the rook is on its destination
        {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1"},   // king and rook swap squares
        {"4k3/8/8/8/8/8/8/2RK4 w C - 0 1", "d1c1"},
        {"4k3/8/8/8/8/8/8/1K3B1R w H - 0 1", ""},  // a bishop on the king's path
        {"4k3/8/8/8/8/8/8/RK1N4 w A - 0 1", ""},   // a knight on the rook's destination
        {"1kr5/8/8/8/8/8/8/4K3 b c - 0 1", "b8c8"},
    };
    for (const Case &c : cases) {
        load(&board, c.fen, 1);
        MoveList castles, legal;
        movelist_clear(&castles);
        movegen_castles(&board, &castles);
        EXPECT_EQ(list_text(&castles, &board), c.castles) << c.fen;
        movegen_legal(&board, &legal);
        int first_castle = legal.count;
        while (first_castle > 0 && move_is_castle(legal.moves[first_castle - 1])) first_castle--;
        for (int i = 0; i < first_castle; i++) EXPECT_FALSE(move_is_castle(legal.moves[i])) << c.fen;
        MoveList tail;
        movelist_clear(&tail);
        for (int i = first_castle; i < legal.count; i++) movelist_push(&tail, legal.moves[i]);
        EXPECT_EQ(list_text(&tail, &board), c.castles) << c.fen;
    }
}

TEST_F(GenerateTest, LegalInCheckHasNoCastlingAndEveryMoveIsSafe) {
    load(&board, "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1");
    MoveList list;
    movegen_legal(&board, &list);
    EXPECT_EQ(list_text(&list), "e1d1 e1f1 e1e2");  // the king steps off the e-file or takes
    load(&board, "r3k2r/8/8/8/8/8/8/R3K1R1 b kq - 0 1");
    movegen_legal(&board, &list);
    for (int i = 0; i < list.count; i++) {
        UndoRecord undo;
        move_play(&board, list.moves[i], &undo);
        EXPECT_FALSE(attack_colour_in_check(&board, Black)) << movegen_support::move_text(list.moves[i]);
        move_unplay(&board, list.moves[i], &undo);
    }
    EXPECT_NE(list_text(&list).find("e8c8"), std::string::npos);
    EXPECT_EQ(list_text(&list).find("e8g8"), std::string::npos);  // g8 attacked
}
