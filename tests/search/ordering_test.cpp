// Move ordering: capture ranks, killers and history, and the static exchange evaluation.
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/move.h"
#include "search/ordering.h"

namespace {

// The killers and history the tests score with, as one search thread holds them.
OrderTables order;

// Move text is resolved against this position's own board, so a Move must come from the same
// position it is then scored on.
struct Position {
    Board board;
    explicit Position(const char *fen) { board_from_fen(&board, fen); }
    Move move(const char *text) const { return move_from_text(&board, text); }
};

// The ranks fit six times the victim less the attacker, with pawn 1, rook 4, queen 5 and king 6:
// pawn takes queen gives 30 - 1 = 29, king takes pawn 6 - 6 = 0. En passant counts as pawn takes
// pawn, 6 - 1 = 5, though the target square is empty, and promoting while capturing adds nothing.
// Promotions without a capture rank below the captures, queen before knight.
TEST(MoveOrdering, CaptureRanks) {
    struct Case {
        const char *fen, *move;
        int rank;
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 29},  // pawn takes queen
        {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 1},    // queen takes pawn
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 0},     // king takes pawn
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 5},   // en passant
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", 23},  // pawn takes rook, promoting
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", -1},    // queen promotion
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8n", -4},    // knight promotion
    };
    for (const Case &c : cases) {
        Position p(c.fen);
        EXPECT_EQ(order_capture_rank(&p.board, p.move(c.move)), c.rank) << c.move;
        // Without a hash move the rank is the whole score, which puts captures and promotions far
        // above killers (near -16000) and other quiet moves.
        EXPECT_EQ(order_score_move(&order, &p.board, p.move(c.move), 0, MoveNone), c.rank) << c.move;
    }
}

TEST(MoveOrdering, ScoresHashMoveKillersAndHistory) {
    // The tables are shared by the tests in this file, so entries left by an earlier one must go
    // first.
    order_reset(&order);
    Position p(START_FEN);
    const Move nf3 = p.move("g1f3"), e4 = p.move("e2e4"), a3 = p.move("a2a3");
    order.killers[2][0] = nf3;
    order.killers[2][1] = e4;
    // nf3 is also the first killer at ply 2, so this shows that the hash move is tested before the
    // killers.
    EXPECT_EQ(order_score_move(&order, &p.board, nf3, 2, nf3), 32766);
    EXPECT_EQ(order_score_move(&order, &p.board, nf3, 2, MoveNone), -16000);
    EXPECT_EQ(order_score_move(&order, &p.board, e4, 2, MoveNone), -16001);
    // History is indexed by moving piece and target square; the origin plays no part.
    order.history[piece_index(WhitePawn) * 64 + sq_index(move_target(a3))] = 300;
    EXPECT_EQ(order_score_move(&order, &p.board, a3, 2, MoveNone), 300 - 32766);
    EXPECT_EQ(order_score_move(&order, &p.board, nf3, 1, MoveNone), -32766);  // killers are per ply

    MoveList one{};
    movelist_push(&one, a3);
    // 1234 is a marker: scoring a3 would replace it with 300 - 32766 = -32466.
    one.values[0] = 1234;
    order_score_list(&order, &p.board, &one, 2, MoveNone);
    EXPECT_EQ(one.values[0], 1234);  // a single move is not scored
}

TEST(MoveOrdering, RewardUpdatesKillersAndHistory) {
    order_reset(&order);
    Position p("4k3/8/8/3p4/8/8/8/3QK1N1 w - - 0 1");
    const Move nf3 = p.move("g1f3"), ne2 = p.move("g1e2"), capture = p.move("d1d5");
    const int slot = piece_index(WhiteKnight) * 64 + sq_index(move_target(nf3));

    // The last two arguments are depth and ply. A new killer takes slot 0 and pushes the old one
    // to slot 1.
    order_reward(&order, &p.board, ne2, 1, 3);
    order_reward(&order, &p.board, nf3, 2, 3);
    EXPECT_EQ(order.killers[3][0], nf3);
    EXPECT_EQ(order.killers[3][1], ne2);
    // Rewarding the first killer again must not shift it, or nf3 would fill both slots and ne2 be
    // lost. History still grows by the depth squared: 4 + 4 = 8.
    order_reward(&order, &p.board, nf3, 2, 3);
    EXPECT_EQ(order.killers[3][0], nf3);
    EXPECT_EQ(order.killers[3][1], ne2);
    EXPECT_EQ(order.history[slot], 8);

    // A capture leaves both tables alone; as a quiet move it would have added 25.
    order_reward(&order, &p.board, capture, 5, 3);
    EXPECT_EQ(order.killers[3][0], nf3);
    EXPECT_EQ(order.history[piece_index(WhiteQueen) * 64 + sq_index(move_target(capture))], 0);

    // 16000 + 64 stays within the limit. Its score would be 16064 - 32766 = -16702, still below
    // the second killer's -16001.
    order.history[slot] = 16000;
    order_reward(&order, &p.board, nf3, 8, 3);
    EXPECT_EQ(order.history[slot], 16064);

    const int other = piece_index(WhiteKnight) * 64 + sq_index(move_target(ne2));
    order.history[slot] = 16000;
    // An odd count shows that halving rounds down, and that it reaches entries other than the
    // rewarded one.
    order.history[other] = 101;
    order_reward(&order, &p.board, nf3, 20, 3);  // 16400 overflows the limit: everything is halved
    EXPECT_EQ(order.history[slot], 8200);
    EXPECT_EQ(order.history[other], 50);
    order_reset(&order);
}

// Only the kinds of the two pieces count, not whether the victim is defended: the rook takes an
// undefended bishop and still gets 0, while an even trade such as pawn for pawn gets 1.
TEST(MoveOrdering, CaptureWins) {
    struct Case {
        const char *fen, *move;
        int wins;
    } cases[] = {
        {"4k3/8/8/3n4/8/5B2/8/4K3 w - - 0 1", "f3d5", 1},  // bishop takes knight
        {"4k3/8/8/3b4/8/8/8/3RK3 w - - 0 1", "d1d5", 0},   // rook takes bishop
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1},  // en passant
        {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", 0},    // promotion to an empty square
    };
    for (const Case &c : cases) {
        Position p(c.fen);
        EXPECT_EQ(order_capture_wins(&p.board, p.move(c.move)), c.wins) << c.fen;
    }
}

// The values fit pawn 100, minor piece 300, rook 500 and queen 900, seen from the side making the
// move. A promotion during the exchange gains 800: after Rxb1 and the pawn's recapture the sum is
// 300 - 500 - 800 = -1000, and taking the new queen brings it to -100. In the x-ray case the queen
// wins a pawn, falls to the knight, and the rook retakes: 100 - 900 + 300 = -500.
TEST(ExchangeEval, Examples) {
    struct Case {
        const char *fen, *move;
        int value;
        const char *why;
    } cases[] = {
        {"4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400, "rook takes a pawn defended by a pawn"},
        {"4k3/8/5n2/3p4/8/8/3Q4/3RK3 w - - 0 1", "d2d5", -500, "the rook behind the queen joins by x-ray"},
        {"4k3/3p4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", 100, "only the king answers and the square is still attacked"},
        {"4k3/3p4/8/8/8/8/3R4/4K3 w - - 0 1", "d2d7", -400, "the king recaptures safely"},
        {"7k/8/8/8/8/8/2p5/Rn5K w - - 0 1", "a1b1", -1000, "a pawn recaptures on the last rank as a queen"},
        {"1R6/7k/8/8/8/8/2p5/Rn5K w - - 0 1", "a1b1", -100, "the new queen is taken in turn"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100, "en passant wins the pawn"},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", 400, "promotion on capture, the queen lost to the king"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a5", 0, "a quiet move to a safe square"},
        {"4k3/8/8/1p6/8/8/8/R3K3 w - - 0 1", "a1a4", -500, "a quiet move into a pawn's capture"},
    };
    for (const Case &c : cases) {
        Position p(c.fen);
        EXPECT_EQ(exchange_eval(&p.board, p.move(c.move)), c.value) << c.why;
    }
}

}  // namespace
