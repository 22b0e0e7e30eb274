/*
 * Checks how moves are coded, read, written and inspected, and how lists of moves are ordered and
 * edited. The same text can mean different moves in different positions, so the tests that read
 * text or inspect a code first load a position into the shared board; move_to_text works from the
 * code alone. The list tests need no position: they fill a list with small numbered moves and
 * scores, then sort, pick or rearrange it and check that moves and scores stay paired.
 */
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/move.h"

namespace {
Board board;
}

TEST(Move, FromText) {
    struct Case {
        const char *fen;
        const char *text;
        // The target sits in bits 0-5, the origin in bits 6-11 and the flags in bits 12-15, with
        // squares counted 0 to 63 from a1 along the ranks. 0x131C is flag 1, origin 12 (e2) and
        // target 28 (e4), since 0x31C = 12 * 64 + 28.
        int move;
    } cases[] = {
        {START_FEN, "e2e4", 0x131C},  // double push
        {START_FEN, "e2e3", 0x0314},
        {START_FEN, "g1f3", (6 << 6) | 21},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0x4000 | (4 << 6) | 6},
        {"4k3/8/8/8/8/8/8/4N2K w - - 0 1", "e1g1", (4 << 6) | 6},  // a knight on e1: plain
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0xC000 | (36 << 6) | 43},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", 0xB000 | (52 << 6) | 60},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", 0x8000 | (52 << 6) | 60},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", (52 << 6) | 60},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", MoveNone},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8x", MoveNone},
        {START_FEN, "null", MoveNone},
        {START_FEN, "0000", MoveNone},
        {START_FEN, "e9e4", MoveNone},
        {START_FEN, "e2e", MoveNone},
        {START_FEN, "e2", MoveNone},
        {START_FEN, "", MoveNone},
        {START_FEN, "e2e4 ", MoveNone},
    };
    for (const Case &c : cases) {
        // The position must be loaded before the text is read: e1g1 becomes a castle with a king
        // on e1 but a plain move with a knight there.
        board_from_fen(&board, c.fen);
        EXPECT_EQ(move_from_text(&board, c.text), c.move) << c.text;
    }
}

TEST(Move, ToText) {
    char buf[8];
    struct Case {
        int move;
        const char *text;
    } cases[] = {{MoveNull, "null"},
                 {MoveNone, "a1a1"},
                 {0x131C, "e2e4"},
                 {0xB000 | (52 << 6) | 60, "e7e8q"},
                 {0x8000 | (52 << 6) | 60, "e7e8n"},
                 {0xA000 | (12 << 6) | 4, "e2e1r"},
                 {0x4000 | (60 << 6) | 62, "e8g8"}};
    for (const Case &c : cases) {
        // Six bytes hold the longest text, four square characters and a promotion letter, with the
        // closing zero.
        ASSERT_EQ(move_to_text((Move)c.move, buf, 6), 1);
        EXPECT_STREQ(buf, c.text);
    }
    // With five bytes the call refuses even e2e4, which would just fit, so the limit does not
    // depend on the move. The old text must survive a refusal.
    strcpy(buf, "xyz");
    EXPECT_EQ(move_to_text(0x131C, buf, 5), 0);
    EXPECT_STREQ(buf, "xyz");
}

// A Chess960 game reads and writes a castle as the king taking its own rook; the Move inside
// is the king's move to the g- or c-file. Text that is not such a capture stays a plain move.
TEST(Move, Chess960CastlingText) {
    const int castle = MoveCastle;
    struct Case {
        const char *fen;
        const char *text;
        int move;  // 0 with castle means: the plain move of the text
        // The text expected back from the coded move. A castle holds only the king's target, so
        // the writer has to take the rook's square from the board: 4 to 6 with the castle flag
        // comes out as e1h1.
        const char *written;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1h1", castle | (4 << 6) | 6, "e1h1"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1a1", castle | (4 << 6) | 2, "e1a1"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", (4 << 6) | 6, "e1g1"},  // a two-square step
        {"4k3/8/8/8/8/8/8/RK5R w KQ - 0 1", "b1a1", castle | (1 << 6) | 2, "b1a1"},
        {"4k3/8/8/8/8/8/8/RK5R w KQ - 0 1", "b1c1", (1 << 6) | 2, "b1c1"},          // the plain step
        {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", castle | (5 << 6) | 6, "f1g1"},  // swap
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", castle | (6 << 6) | 6, "g1h1"},   // king stays
        {"4k3/8/8/8/8/8/8/6KR w - - 0 1", "g1h1", (6 << 6) | 7, "g1h1"},            // no right
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1a1", (4 << 6) | 0, "e1a1"},          // a1 is not the rook
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1b1", castle | (4 << 6) | 2, "e1b1"},
        {"1r2k1r1/8/8/8/8/8/8/4K3 b GB - 0 1", "e8g8", (60 << 6) | 62, "e8g8"},  // White's letters
        {"1r2k1r1/8/8/8/8/8/8/4K3 b gb - 0 1", "e8b8", castle | (60 << 6) | 58, "e8b8"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(board_from_fen_checked(&board, c.fen, nullptr, 1)) << c.fen;
        // The castle flag alone separates some pairs here. With the king on b1, both b1a1 and b1c1
        // give origin 1 and target 2, and a king castling from g1 even has origin and target
        // equal.
        const Move move = move_from_text(&board, c.text);
        EXPECT_EQ(move, c.move) << c.fen << " " << c.text;
        char buf[8];
        ASSERT_EQ(move_write_text(&board, move, buf, 6), 1);
        EXPECT_STREQ(buf, c.written) << c.fen;
    }
    // A standard game writes the king's move, whatever move_write_text is given.
    board_from_fen(&board, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    char buf[8];
    // The board was loaded without the Chess960 argument, so the same castle code that gave e1h1
    // above now gives e1g1.
    ASSERT_EQ(move_write_text(&board, castle | (4 << 6) | 6, buf, 6), 1);
    EXPECT_STREQ(buf, "e1g1");
    EXPECT_EQ(move_write_text(&board, castle | (4 << 6) | 6, buf, 5), 0);
}

TEST(Move, Accessors) {
    board_from_fen(&board, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Move ep = move_from_text(&board, "e5d6");
    // The accessors return squares of the larger board array, where a1 is 36 and each rank adds
    // 16. So e5, index 36 in the code, is 36 + 4 + 4 * 16 = 104.
    EXPECT_EQ(move_origin(ep), 104);
    EXPECT_EQ(move_target(ep), 119);
    EXPECT_TRUE(move_is_en_passant(ep) && move_is_special(ep) && !move_is_promotion(ep));
    EXPECT_TRUE(move_is_capture(&board, ep));
    EXPECT_TRUE(move_is_tactical(&board, ep));
    // The target d6 is empty, so the victim of an en passant capture cannot be read from the
    // target cell; the pawn stands on d5.
    EXPECT_EQ(move_victim(&board, ep), BlackPawn);
    EXPECT_EQ(move_mover(&board, ep), WhitePawn);
    const Move quiet = move_from_text(&board, "e1d1");
    EXPECT_FALSE(move_is_capture(&board, quiet) || move_is_tactical(&board, quiet) || move_is_special(quiet));
    EXPECT_EQ(move_victim(&board, quiet), Empty);
    // Built by hand: b7 and b8 are both empty in this position. The rook's colour therefore cannot
    // come from a piece on b7, and the move counts as tactical without being a capture.
    const Move promo = move_build_flagged(133, 149, PromoteRook);  // b7b8r
    EXPECT_EQ(move_promotion_kind(promo), 64);
    EXPECT_EQ(move_promotion_piece(&board, promo), WhiteRook);
    EXPECT_TRUE(move_is_tactical(&board, promo) && !move_is_capture(&board, promo));
    EXPECT_EQ(move_promotion_piece(&board, quiet), Empty);
    EXPECT_TRUE(move_is_castle(move_build_flagged(40, 42, MoveCastle)));
    // 0x10000 is the first value beyond the 16 bits of a move code.
    EXPECT_FALSE(move_valid(MoveNone) || move_valid(MoveNull) || move_valid(0x10000));
    EXPECT_TRUE(move_valid(0x131C));
}

namespace {
// Numbers the moves from 1 in input order, so a move found later tells where it began. The push
// comes first because it raises the count; the score then goes into the slot just filled.
MoveList list_of(std::initializer_list<int> values) {
    MoveList list;
    movelist_clear(&list);
    for (int v : values) {
        movelist_push(&list, (Move)(list.count + 1));
        list.values[list.count - 1] = (int16_t)v;
    }
    return list;
}
}  // namespace

TEST(MoveList, SortIsStableHighestFirst) {
    struct Case {
        std::initializer_list<int> values;
        // Equal scores keep their input order: 5, 7, 5, 7 gives moves 2, 4, 1, 3. The case with
        // -32768 and 32767 covers the full score range, where a difference taken in 16 bits would
        // overflow.
        std::vector<int> order;  // moves are numbered 1.. in input order
    } cases[] = {
        {{5, 7, 5, 7}, {2, 4, 1, 3}},
        {{}, {}},
        {{1}, {1}},
        {{-32768, 32767, -32768, 0}, {2, 4, 1, 3}},
        {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
        {{3, 3, 3}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        MoveList list = list_of(c.values);
        movelist_sort(&list);
        ASSERT_EQ(list.count, (int)c.order.size());
        for (int i = 0; i < list.count; i++) EXPECT_EQ(list.moves[i], c.order[i]) << i;
        for (int i = 1; i < list.count; i++) EXPECT_GE(list.values[i - 1], list.values[i]);
    }
}

TEST(MoveList, PickBestEarliestMaximumLeavesTheMovesInPlace) {
    MoveList list = list_of({3, 9, 9, -32766});
    EXPECT_EQ(movelist_pick_best(&list), 2);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.moves[1], 2);
    // A pick overwrites the score with a mark and leaves the count and the move alone, so later
    // scans pass over that entry.
    EXPECT_EQ(list.values[1], MovePicked);
    EXPECT_EQ(movelist_pick_best(&list), 3);
    EXPECT_EQ(movelist_pick_best(&list), 1);
    EXPECT_EQ(movelist_pick_best(&list), 4);  // the lowest score a list is given
    EXPECT_EQ(movelist_pick_best(&list), MoveNone);
    EXPECT_EQ(movelist_pick_best(&list), MoveNone);
}

// The picker sorts after its scans; its order must stay the scan's, ties and the lowest
// score included, and the peek must name the move it takes next.
TEST(MoveList, PickerTakesTheMovesInTheOrderOfTheScan) {
    const std::initializer_list<int> cases[] = {
        {}, {4}, {3, 9, 9, -32766}, {5, 5, 5, 5, 5}, {-32766, 1, -32766, 2, 7, 7, 0, 32766, -1}, {1, 2, 3, 4, 5, 6},
    };
    for (const auto &values : cases) {
        // Two equal lists are needed because picking changes the list it works on.
        MoveList scanned = list_of(values), picked = list_of(values);
        MovePicker picker;
        movepicker_start(&picker);
        // Runs one step past the last move, so that both methods are also compared on an exhausted
        // list, and on the empty one.
        for (int i = 0; i <= (int)values.size(); i++) {
            const Move peeked = movelist_peek(&picked, &picker);
            const Move expected = movelist_pick_best(&scanned);
            const Move move = movelist_pick(&picked, &picker);
            EXPECT_EQ(move, expected) << i;
            // The peek may answer MoveNone while the next move is not yet settled; only a move it
            // does name has to match.
            if (peeked != MoveNone) {
                EXPECT_EQ(peeked, move) << i;
            }
            // At step i, i moves have already been taken. After MOVE_PICK_SCANS + 1 of them the
            // peek may no longer decline while moves remain.
            if (i >= MOVE_PICK_SCANS + 1 && i < (int)values.size()) {
                EXPECT_NE(peeked, MoveNone) << i;
            }
        }
        EXPECT_EQ(movelist_pick(&picked, &picker), MoveNone);
    }
}

TEST(MoveList, ValueByCodeOrdersByOriginTargetKind) {
    const Move moves[] = {(Move)(0xB000 | (52 << 6) | 60), (Move)((12 << 6) | 28 | 0x1000), (Move)((12 << 6) | 20),
                          (Move)(0x8000 | (52 << 6) | 60), (Move)((1 << 6) | 18)};
    MoveList list;
    movelist_clear(&list);
    for (Move m : moves) movelist_push(&list, m);
    movelist_value_by_code(&list);
    // The score is the negated sum of origin * 256, target * 4 and promotion kind, so a
    // highest-first sort puts the lowest origin first. Here it is -13555, and the largest possible
    // sum, 63 * 256 + 63 * 4 + 3 = 16383, still fits in 16 bits.
    EXPECT_EQ(list.values[0], -(52 * 256 + 60 * 4 + 3));
    movelist_sort(&list);
    // Origin 1 leads, then e2e3 before e2e4 by target, then the knight promotion before the queen
    // promotion by kind.
    const Move expected[] = {moves[4], moves[2], moves[1], moves[3], moves[0]};
    for (int i = 0; i < 5; i++) EXPECT_EQ(list.moves[i], expected[i]) << i;
    MoveList copy;
    movelist_copy(&copy, &list);
    EXPECT_EQ(copy.count, 5);
    EXPECT_EQ(copy.moves[4], moves[0]);
    EXPECT_EQ(copy.values[4], list.values[4]);
}

TEST(MoveList, RemoveKeepsTheOthersInOrderAndSaysWhetherItFoundTheMove) {
    MoveList list;
    list.count = 0;
    for (Move m : {Move(11), Move(22), Move(33)}) {
        list.moves[list.count] = m;
        // Each score is twice its move, so a score parted from its move shows up at once.
        list.values[list.count++] = (int16_t)(m * 2);
    }
    EXPECT_EQ(movelist_remove(&list, Move(22)), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.moves[0], Move(11));
    // 66 belongs to move 33: the score moved down one slot along with its move.
    EXPECT_EQ(list.values[1], 66);
    EXPECT_EQ(movelist_remove(&list, Move(22)), 0);
    EXPECT_EQ(list.count, 2);
}

TEST(MoveList, ToFrontKeepsValuesAndTheOthersInOrder) {
    MoveList list;
    list.count = 0;
    for (Move m : {Move(11), Move(22), Move(33)}) {
        list.moves[list.count] = m;
        list.values[list.count++] = (int16_t)(m * 2);
    }
    movelist_to_front(&list, Move(33));
    // The others shift back by one place; merely swapping the first and last entries would give
    // 33, 22, 11.
    const Move expected[] = {Move(33), Move(11), Move(22)};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(list.moves[i], expected[i]) << i;
        EXPECT_EQ(list.values[i], expected[i] * 2) << i;
    }
    movelist_to_front(&list, Move(44));  // not in the list: nothing changes
    for (int i = 0; i < 3; i++) EXPECT_EQ(list.moves[i], expected[i]) << i;
}
