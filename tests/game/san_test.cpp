// SAN read in its many spellings and written in the canonical one.
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"
#include "core/move.h"
#include "game/san.h"

namespace {
// Both tests load each case's position here. uci_of reads it too, so it must still hold the
// position the move belongs to.
Board board;

std::string uci_of(Move move) {
    // The longest text needed is a promotion such as c7c8q, five characters and the terminating
    // zero.
    char text[8];
    move_write_text(&board, move, text, sizeof text);
    return move == MoveNone ? "none" : text;
}

// Two knights reach d2 (b1, f3); rooks on a1 and a3 both reach a2; queens on h4, e4 and h1
// all reach e1.
const char DISAMBIGUATION[] = "2k5/8/8/8/4Q2Q/R4N2/7K/RN5Q w - - 0 1";
// The pawn can step to c8 or take the queen on d8, and it promotes either way.
const char PROMOTION[] = "3qk3/2P5/8/8/8/8/8/4K3 w - - 0 1";
const char EN_PASSANT[] = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
const char CASTLES[] = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// The king on g8 is shut in by its own pawns, so a rook on a8 mates.
const char MATE[] = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
// The rooks stand on b1 and g1, so e1g1 names the rook's square here, while in CASTLES the same
// text names the square the king goes to.
const char CHESS960[] = "1r2k1r1/1p4p1/8/8/8/8/1P4P1/1R2K1R1 w GBgb - 0 1";

TEST(San, ReadsEverySpellingOfAMove) {
    struct Case {
        const char *fen;
        // Handed to board_from_fen, since the same castling text means different things under the
        // two rules.
        int chess960;
        const char *san;
        const char *uci;  // "none" with the error
        // None goes with a move and every other value with "none". Illegal is for text that reads
        // as a move but fits no legal one, such as Nf6 for White at the start; Unreadable is for
        // text that is no move at all, such as e9 or a knight promoting. Qhe1 is Ambiguous because
        // the h-file still leaves the queens on h4 and h1.
        SanError error;
    } cases[] = {
        {START_FEN, 0, "Nf3", "g1f3", SanError::None},
        {START_FEN, 0, "e4", "e2e4", SanError::None},
        {START_FEN, 0, "e4!?", "e2e4", SanError::None},
        {START_FEN, 0, "Pe4", "e2e4", SanError::None},
        {START_FEN, 0, "Ng1f3", "g1f3", SanError::None},
        {START_FEN, 0, "Nf3+", "g1f3", SanError::None},  // a wrong check mark is forgiven
        {DISAMBIGUATION, 0, "Nbd2", "b1d2", SanError::None},
        {DISAMBIGUATION, 0, "Nfd2", "f3d2", SanError::None},
        {DISAMBIGUATION, 0, "Nd2", "none", SanError::Ambiguous},
        {DISAMBIGUATION, 0, "R3a2", "a3a2", SanError::None},
        {DISAMBIGUATION, 0, "Ra2", "none", SanError::Ambiguous},
        {DISAMBIGUATION, 0, "Qh4e1", "h4e1", SanError::None},
        {DISAMBIGUATION, 0, "Qhe1", "none", SanError::Ambiguous},
        {DISAMBIGUATION, 0, "Qe4e1", "e4e1", SanError::None},
        {PROMOTION, 0, "c8=Q", "c7c8q", SanError::None},
        {PROMOTION, 0, "c8Q", "c7c8q", SanError::None},
        {PROMOTION, 0, "c8=q", "c7c8q", SanError::None},
        {PROMOTION, 0, "cxd8=N", "c7d8n", SanError::None},
        {PROMOTION, 0, "cxd8=R+", "c7d8r", SanError::None},
        {PROMOTION, 0, "c7:d8Q", "c7d8q", SanError::None},
        {PROMOTION, 0, "c8", "none", SanError::Illegal},  // no promotion piece
        {PROMOTION, 0, "Nc8=Q", "none", SanError::Unreadable},
        {EN_PASSANT, 0, "exd6", "e5d6", SanError::None},
        {EN_PASSANT, 0, "exd6e.p.", "e5d6", SanError::None},
        {EN_PASSANT, 0, "exd6ep", "e5d6", SanError::None},
        {EN_PASSANT, 0, "ed6", "e5d6", SanError::None},
        {CASTLES, 0, "O-O", "e1g1", SanError::None},
        {CASTLES, 0, "0-0", "e1g1", SanError::None},
        {CASTLES, 0, "O-O-O+", "e1c1", SanError::None},
        {CASTLES, 0, "0-0-0", "e1c1", SanError::None},
        {MATE, 0, "Ra8#", "a1a8", SanError::None},
        {MATE, 0, "Ra8++", "a1a8", SanError::None},
        {CHESS960, 1, "O-O", "e1g1", SanError::None},  // written as the king taking its rook
        {CHESS960, 1, "O-O-O", "e1b1", SanError::None},
        {START_FEN, 0, "Nf6", "none", SanError::Illegal},
        {START_FEN, 0, "e5", "none", SanError::Illegal},
        {START_FEN, 0, "O-O", "none", SanError::Illegal},
        {START_FEN, 0, "Zz4", "none", SanError::Unreadable},
        {START_FEN, 0, "e9", "none", SanError::Unreadable},
        {START_FEN, 0, "", "none", SanError::Unreadable},
        {START_FEN, 0, "--", "none", SanError::Unreadable},
    };
    for (const Case &c : cases) {
        board_from_fen(&board, c.fen, c.chess960);
        // Preset to a failure, so the rows expecting None also prove that a successful read sets
        // the error.
        SanError error = SanError::Ambiguous;
        const Move move = san_read(&board, c.san, &error);
        EXPECT_EQ(uci_of(move), c.uci) << c.san << " in " << c.fen;
        EXPECT_EQ(error, c.error) << c.san << " in " << c.fen;
    }
}

// The origin's file is tried first, then its rank, then both. The e4 queen is alone on its file,
// giving Qee1; the h1 queen shares its file with h4 but is alone on its rank, giving Q1e1. Check
// and mate marks are part of the form: c7d8q attacks the king on e8 and gets "+", while c7c8n
// gives no check and gets none.
TEST(San, WritesTheCanonicalForm) {
    struct Case {
        const char *fen;
        int chess960;
        const char *uci;
        const char *san;
    } cases[] = {
        {START_FEN, 0, "g1f3", "Nf3"},
        {START_FEN, 0, "e2e4", "e4"},
        {DISAMBIGUATION, 0, "b1d2", "Nbd2"},
        {DISAMBIGUATION, 0, "a3a2", "R3a2"},
        {DISAMBIGUATION, 0, "h4e1", "Qh4e1"},  // neither the file nor the rank
                                               // alone tells it
        {DISAMBIGUATION, 0, "e4e1", "Qee1"},
        {DISAMBIGUATION, 0, "h1e1", "Q1e1"},
        {PROMOTION, 0, "c7d8q", "cxd8=Q+"},
        {PROMOTION, 0, "c7c8n", "c8=N"},
        {EN_PASSANT, 0, "e5d6", "exd6"},
        {CASTLES, 0, "e1c1", "O-O-O"},
        {MATE, 0, "a1a8", "Ra8#"},
        {CHESS960, 1, "e1g1", "O-O"},
        {CHESS960, 1, "e1b1", "O-O-O"},
    };
    for (const Case &c : cases) {
        board_from_fen(&board, c.fen, c.chess960);
        const Move move = move_from_text(&board, c.uci);
        char san[SAN_TEXT_CAPACITY];
        // A failed write ends the test here, as san would hold nothing fit to compare.
        ASSERT_EQ(san_write(&board, move, san, sizeof san), 1) << c.uci;
        EXPECT_STREQ(san, c.san) << c.uci << " in " << c.fen;
        // The error pointer may be null when only the move matters.
        EXPECT_EQ(san_read(&board, san, nullptr), move) << san;  // and it reads back
    }
}

// The numbers are those the PGN reader stores for a glued mark. Only the marks at the end count,
// so the "#" in Qh4#?! does not get in the way.
TEST(San, AnnotationMarksAreNags) {
    EXPECT_EQ(san_annotation_nag("e4!"), 1);
    EXPECT_EQ(san_annotation_nag("e4?"), 2);
    EXPECT_EQ(san_annotation_nag("e4!!"), 3);
    EXPECT_EQ(san_annotation_nag("e4??"), 4);
    // The order of the two signs matters: "!?" is 5 and "?!" is 6.
    EXPECT_EQ(san_annotation_nag("e4!?"), 5);
    EXPECT_EQ(san_annotation_nag("Qh4#?!"), 6);
    EXPECT_EQ(san_annotation_nag("e4"), 0);
    // The run of signs is matched whole: "?!?" is no known mark and gives 0, the same as no mark,
    // although it ends in "!?".
    EXPECT_EQ(san_annotation_nag("e4?!?"), 0);
}
}  // namespace
