// Legality of pseudo-legal moves without playing them: pins, en passant, king moves.
#include <gtest/gtest.h>

#include "core/attack.h"
#include "movegen/generate.h"
#include "movegen/legality.h"
#include "movegen_support.h"

namespace {

// Single moves are put to move_is_legal_pinned, which judges them from the CheckInfo of the
// position without playing them. The legal helper loads a position, gathers that info, reads the
// move from text and returns the verdict; the table holds the expected answers. The other two
// tests look at whole lists: one confirms an en-passant case against movegen_legal, the other
// filters a hand-made list in place.
Board board;

// Every test gets an Engine of its own (see MovegenTest).
class LegalityTest : public movegen_support::MovegenTest {
  protected:
    // Uses EXPECT throughout, because ASSERT cannot return from a function with an int result.
    int legal(const char *fen, const char *text) {
        load(&board, fen);
        CheckInfo info;
        attack_gather(&board, &info);
        // The pinned test is used here only for a side not in check, so a table position with a
        // checker is reported as a mistake.
        EXPECT_EQ(info.checker_count, 0) << fen;
        Move move = move_from_text(&board, text);
        EXPECT_NE(move, MoveNone) << text;
        Board before;
        // The copy is taken just before the call and compared just after it, so the test must
        // leave the Board as it found it.
        board_copy(&before, &board);
        int result = move_is_legal_pinned(&board, move, &info);
        EXPECT_EQ(movegen_support::board_difference(&board, &before), "");
        return result;
    }
};

}  // namespace

// Most rows come in pairs that differ in one thing, so a test that always gives the same answer
// fails. With the king on b3 and a bishop on f7, taking d5 en passant opens the diagonal although
// the capturing pawn on e5 was never on it; a look at the moving pawn's own pin would miss this.
TEST_F(LegalityTest, Cases) {
    struct Case {
        const char *fen;
        const char *move;
        int legal;
        const char *why;
    } cases[] = {
        {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", 0, "bishop pinned on the file"},
        {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2f1", 0, "bishop pinned on the file"},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", 1, "rook along its pin line"},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e8", 1, "rook takes its pinner"},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", 0, "rook leaves its pin line"},
        {"6k1/8/8/b7/8/2N5/3P4/4K3 w - - 0 1", "c3e4", 1, "two shields: the knight is free"},
        {"6k1/8/8/b7/8/2N5/8/4K3 w - - 0 1", "c3e4", 0, "the knight alone shields the king"},
        {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", "b5c6", 0, "en passant lifts both pawns off the rank"},
        {"8/8/7r/KPp5/8/8/8/7k w - c6 0 1", "b5c6", 1, "en passant with the rook elsewhere"},
        {"4k3/5b2/8/3pP3/8/1K6/8/8 w - d6 0 1", "e5d6", 0, "the taken pawn alone shields a diagonal"},
        {"4k3/8/8/3pP3/8/1K6/8/8 w - d6 0 1", "e5d6", 1, "the same capture without the bishop"},
        {"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", "e1d2", 0, "king onto a pawn-attacked square"},
        {"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", "e1d1", 1, "king onto a free square"},
        {"8/8/8/8/8/8/8/k1K4R w - - 0 1", "c1b2", 0, "a discovering king step next to the other king"},
        {"8/8/8/8/8/8/8/k1K4R w - - 0 1", "c1c2", 1, "a discovering king step off the line"},
        {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0, "castling onto an attacked square"},
        {"4k2r/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 1, "castling with only the rook attacked"},
    };
    for (const Case &c : cases) EXPECT_EQ(legal(c.fen, c.move), c.legal) << c.why << ": " << c.fen << " " << c.move;
}

// The mended en-passant case also stays out of the legal list that plays every move.
TEST_F(LegalityTest, EnPassantShieldOnADiagonalAgreesWithPlaying) {
    load(&board, "4k3/5b2/8/3pP3/8/1K6/8/8 w - d6 0 1");
    MoveList list;
    movegen_legal(&board, &list);
    EXPECT_EQ(movegen_support::list_text(&list).find("e5d6"), std::string::npos);
}

// Illegal and legal moves alternate with values 10, 20, 30 and 40. The bishop moves at 0 and 2
// drop out, so the king moves must shift from 1 to 0 and from 3 to 1 and bring 20 and 40 with
// them.
TEST_F(LegalityTest, KeepLegalKeepsOrderAndValues) {
    load(&board, "4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1");
    CheckInfo info;
    attack_gather(&board, &info);
    MoveList list;
    // Pushing appends at the count, so the list has to be emptied first.
    movelist_clear(&list);
    const char *moves[] = {"e2d3", "e1d1", "e2f3", "e1f1"};
    for (int i = 0; i < 4; i++) {
        movelist_push(&list, move_from_text(&board, moves[i]));
        list.values[i] = (int16_t)(10 * (i + 1));
    }
    movelist_keep_legal(&board, &list, &info);
    // Asserted because the entries read below belong to the result only if two moves were kept.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(movegen_support::move_text(list.moves[0]), "e1d1");
    EXPECT_EQ(list.values[0], 20);
    EXPECT_EQ(movegen_support::move_text(list.moves[1]), "e1f1");
    EXPECT_EQ(list.values[1], 40);
}
