#include <gtest/gtest.h>

#include <string>

#include "core/option_rows.h"
#include "core/square.h"
#include "eval/pst.h"
#include "support/option_setting.h"
#include "support/test_engine.h"

namespace {
int idx(const char *text) { return sq_index(sq_read_text(text)); }
// The table of the default settings, as the test engine built it.
// Every test gets an Engine of its own, started with the default options.
class PieceSquareTableTest : public EngineTest {
  protected:
    // The Engine's table: that of the default options.
    const PieceSquareTable *table() const { return &e->eval_params.piece_squares; }
};
}  // namespace

TEST_F(PieceSquareTableTest, DefaultValues) {
    struct Case {
        int piece;
        const char *square;
        int opening, endgame;
    } cases[] = {
        {WhiteKnight, "e4", 15, 10},   {WhiteKnight, "a1", -50, -40}, {WhiteKnight, "a8", -85, -40},
        {WhiteKnight, "h8", -85, -40}, {WhiteBishop, "c1", -16, -9},  {WhiteBishop, "b2", 0, -6},
        {WhiteBishop, "a8", -8, -18},  {WhiteKing, "g1", 50, -48},    {WhiteKing, "g3", -20, -12},
        {WhiteKing, "e4", -30, 24},    {WhitePawn, "e4", 25, 0},      {WhitePawn, "a2", -15, 0},
        {WhitePawn, "d5", 15, 0},      {WhiteRook, "a5", -6, 0},      {WhiteQueen, "d1", -5, -8},
        {WhiteQueen, "e5", 0, 8},
    };
    for (const Case &c : cases) {
        const int i = piece_index(c.piece), s = idx(c.square);
        EXPECT_EQ(pst_opening(table(), i, s), c.opening) << piece_letter(c.piece) << c.square;
        EXPECT_EQ(pst_endgame(table(), i, s), c.endgame) << piece_letter(c.piece) << c.square;
    }
}

TEST_F(PieceSquareTableTest, BlackMirrorsWhiteNegated) {
    for (int kind = 0; kind < 6; kind++)
        for (int s = 0; s < 64; s++)
            for (int phase = 0; phase < 2; phase++)
                ASSERT_EQ(table()->entries[2 * kind][s][phase], -table()->entries[2 * kind + 1][s ^ 56][phase]);
    EXPECT_EQ(pst_opening(table(), piece_index(BlackKnight), idx("e5")), -15);
}

// Each of the sixteen settings feeds its own term: with a distinct value for every one, a
// setting read under another's name (several share a default) shows in the entries.
TEST_F(PieceSquareTableTest, EachSettingFeedsItsOwnTerm) {
    const OptionSetting settings[] = {
        {OptionId::PawnFile, "1"},
        {OptionId::KnightCentre, "2"},
        {OptionId::KnightCentreEndgame, "3"},
        {OptionId::KnightRank, "4"},
        {OptionId::KnightBackRank, "6"},
        {OptionId::BishopCentre, "7"},
        {OptionId::BishopCentreEndgame, "8"},
        {OptionId::BishopBackRank, "9"},
        {OptionId::BishopDiagonal, "11"},
        {OptionId::RookFile, "12"},
        {OptionId::QueenCentre, "13"},
        {OptionId::QueenCentreEndgame, "14"},
        {OptionId::QueenBackRank, "15"},
        {OptionId::KingCentreEndgame, "16"},
        {OptionId::KingFile, "17"},
        {OptionId::KingRank, "18"},
    };
    const PieceSquareTable *built = &test_eval_params(settings)->piece_squares;
    struct Case {
        int piece;
        const char *square;
        int opening, endgame;
    } cases[] = {
        {WhitePawn, "a2", -3, 0},       // 1 x -3
        {WhitePawn, "e4", 21, 0},       // 1 x 1 + 20
        {WhiteKnight, "a1", -30, -24},  // 2 x -8, 4 x -2, back rank -6; 3 x -8
        {WhiteKnight, "h8", -62, -24},  // 2 x -8, 4 x 1, corner -50
        {WhiteBishop, "c1", -30, -24},  // 7 x -3, back rank -9; 8 x -3
        {WhiteBishop, "b2", -3, -16},   // 7 x -2, diagonal +11; 8 x -2
        {WhiteRook, "d5", 12, 0},       // 12 x 1
        {WhiteQueen, "d1", -41, -28},   // 13 x -2, back rank -15; 14 x -2
        {WhiteKing, "g1", 85, -64},     // 17 x 5; 16 x -4
        {WhiteKing, "g3", -36, -16},    // 18 x -2, no file bonus above rank 2; 16 x -1
    };
    for (const Case &c : cases) {
        const int p = piece_index(c.piece), s = idx(c.square);
        EXPECT_EQ(pst_opening(built, p, s), c.opening) << piece_letter(c.piece) << c.square;
        EXPECT_EQ(pst_endgame(built, p, s), c.endgame) << piece_letter(c.piece) << c.square;
    }
}
