// Material table: phase, balance and the drawish-material flags, computed from piece counts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/board.h"
#include "core/option_rows.h"
#include "eval/material.h"
#include "support/option_setting.h"
#include "support/test_engine.h"

namespace {

struct MaterialCase {
    const char *fen;
    int phase, opening, endgame, flags;
};

MaterialEntry material_of(const char *fen, const MaterialSettings *settings) {
    static Board board;
    board_from_fen(&board, fen);
    MaterialEntry entry;
    material_compute(settings, &board, &entry);
    return entry;
}

void expect_material(const MaterialCase &c, const MaterialSettings *settings) {
    MaterialEntry e = material_of(c.fen, settings);
    EXPECT_EQ(e.phase, c.phase) << c.fen;
    EXPECT_EQ(e.opening, c.opening) << c.fen;
    EXPECT_EQ(e.endgame, c.endgame) << c.fen;
    EXPECT_EQ(e.flags, c.flags) << c.fen;
}

// Every test gets an Engine of its own, started with the default options.
class MaterialTableTest : public EngineTest {
  protected:
    // The Engine's material settings: those of the default options.
    const MaterialSettings *default_settings() const { return &e->eval_params.material; }
    void expect_material(const MaterialCase &c) const { ::expect_material(c, default_settings()); }
};

constexpr int WCW = MAT_FLAG_WHITE_CANNOT_WIN;
constexpr int BCW = MAT_FLAG_BLACK_CANNOT_WIN;

TEST_F(MaterialTableTest, PhaseAndBalanceWithDefaults) {
    const MaterialCase cases[] = {
        {START_FEN, 0, 0, 0, 0},
        // Queens gone (p = 18), queens and rooks gone (p = 38), only the queens left (p = 44).
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", 74, 0, 0, 0},
        {"1nb1kbn1/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBN1 w - - 0 1", 157, 0, 0, 0},
        {"3qk3/pppppppp/8/8/8/8/PPPPPPPP/3QK3 w - - 0 1", 182, 0, 0, 0},
        // Half the material (p = 31); Black is a bishop up with the pair: -315 - 20, -320 - 40.
        {"rnb1kbn1/pppppppp/8/8/8/8/PPPPPPPP/RN2KBN1 w - - 0 1", 128, -335, -360, 0},
        // Bare kings, and kings with pawns: phase 256, no flag.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 256, 0, 0, 0},
        {"4k3/pppp4/8/8/8/8/PPP5/4K3 w - - 0 1", 256, -100, -100, 0},
        // Seven queens each: p would be negative, the phase stays 0.
        {"qqqqkqqq/8/8/8/8/8/8/QQQQKQQQ w - - 0 1", 0, 0, 0, 0},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

TEST_F(MaterialTableTest, DrawishMaterialAndFlags) {
    const MaterialCase cases[] = {
        // A lone knight: White cannot win, its edge is divided by 10; the bare king is not
        // flagged.
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", 244, 31, 31, WCW},
        // Minor against minor: both flags, hence a draw. Black's verdict divides -3 / -8.
        {"4kb2/8/8/8/8/8/8/4KN2 w - - 0 1", 231, 0, 0, WCW | BCW | MAT_FLAG_DRAW},
        // Two knights cannot win either.
        {"4k3/8/8/8/8/8/8/4KNN1 w - - 0 1", 231, 62, 62, WCW},
        // Lone queen against lone queen, lone rook against lone rook.
        {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", 182, 0, 0, MAT_FLAG_DRAW},
        {"4kr2/8/8/8/8/8/8/4KR2 w - - 0 1", 215, 0, 0, MAT_FLAG_DRAW},
        // ... but not with a pawn on the board.
        {"4kr2/7p/8/8/8/8/8/4KR2 w - - 0 1", 215, -100, -100, 0},
        // Rook and bishop against rook: White's edge is a tenth (315 / 10, 320 / 10).
        {"4kr2/8/8/8/8/8/8/3BKR2 w - - 0 1", 202, 31, 32, 0},
        // Three minors against a queen: Black's verdict is drawish (-61 / 10, -36 / 10).
        {"3qk3/8/8/8/8/8/8/2BNKN2 w - - 0 1", 182, -6, -3, 0},
        // Rook against a bare king is not drawish.
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", 235, 500, 525, 0},
        // One bishop each, pawns any number, nothing else: a candidate for the
        // opposite-bishops rule.
        {"4kb2/pp6/8/8/8/8/PP6/2B1K3 w - - 0 1", 231, 0, 0, MAT_FLAG_BISHOP_EACH},
        {"4kb2/pp6/8/8/8/8/PP6/2B1KN2 w - - 0 1", 219, 312, 312, 0},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

// The drawish verdict of each pawnless piece set against what the other side holds: a
// drawish side's edge is a tenth (White's edge here, divided when White's verdict is drawish).
TEST_F(MaterialTableTest, DrawishVerdictsByPieceSet) {
    const MaterialCase cases[] = {
        // Queen and minor: drawish against a queen or two rooks.
        {"3qk3/8/8/8/8/8/8/3QKN2 w - - 0 1", 169, 31, 31, 0},
        {"1r1rk3/8/8/8/8/8/8/3QKN2 w - - 0 1", 165, 31, 24, 0},
        // Two rooks against a queen (70 / 10 in the endgame).
        {"3qk3/8/8/8/8/8/8/R3K2R w - - 0 1", 178, 0, 7, 0},
        // Two bishops: drawish against a bishop (with the pair: 335, 360), not against a knight.
        {"4kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", 219, 33, 36, BCW},
        {"4kn2/8/8/8/8/8/8/2B1KB2 w - - 0 1", 219, 338, 368, BCW},
        // Bishop and knight against a knight; a rook against a minor.
        {"4kn2/8/8/8/8/8/8/2B1KN2 w - - 0 1", 219, 31, 32, BCW},
        {"4kb2/8/8/8/8/8/8/4KR2 w - - 0 1", 223, 18, 20, BCW},
        // A queen: drawish against rook and minor, not against a lone rook.
        {"1n2k2r/8/8/8/8/8/8/3QK3 w - - 0 1", 186, 18, 14, 0},
        {"4kr2/8/8/8/8/8/8/3QK3 w - - 0 1", 198, 500, 455, 0},
        // Queen and rook is never drawish; rook and minor is against two minors.
        {"3qk3/8/8/8/8/8/8/3QKR2 w - - 0 1", 161, 500, 525, 0},
        {"2b1kb2/8/8/8/8/8/8/3NK2R w - - 0 1", 198, 16, 15, 0},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

TEST_F(MaterialTableTest, ProbeCachesByPieceCountsOnly) {
    static Board a, b;
    board_from_fen(&a, "4k3/8/8/8/8/8/8/4KR2 w - - 0 1");
    board_from_fen(&b, "4k3/8/8/8/8/8/8/R2K4 b - - 0 1");
    ASSERT_EQ(a.material_key, b.material_key);
    static MaterialTable *const table = material_table_create();
    MaterialEntry first, second;
    material_probe(default_settings(), table, &a, &first);
    material_probe(default_settings(), table, &b, &second);
    EXPECT_EQ(first.opening, 500);
    EXPECT_EQ(second.opening, first.opening);
    EXPECT_EQ(second.endgame, first.endgame);
    EXPECT_EQ(second.phase, first.phase);
}

// The optional terms, switched on for one test each: the settings of the default options with
// the ones the test sets.
class MaterialSettingsTest : public ::testing::Test {
  protected:
    void set(OptionId id, const char *value) { changed.push_back(OptionSetting{id, value}); }
    void expect_material(const MaterialCase &c) {
        ::expect_material(c, &test_eval_params(changed.data(), (int)changed.size())->material);
    }
    std::vector<OptionSetting> changed;
};

// Every piece value feeds its own kind and phase: with distinct values (several share a
// default), a value read under another name shows in the sums.
TEST_F(MaterialSettingsTest, EachValueFeedsItsOwnTerm) {
    const OptionSetting settings[] = {
        {OptionId::Pawn, "1"},       {OptionId::PawnEndgame, "2"},
        {OptionId::Knight, "10"},    {OptionId::KnightEndgame, "20"},
        {OptionId::Bishop, "100"},   {OptionId::BishopEndgame, "200"},
        {OptionId::Rook, "1000"},    {OptionId::RookEndgame, "2000"},
        {OptionId::Queen, "10000"},  {OptionId::QueenEndgame, "20000"},
        {OptionId::BishopPair, "3"}, {OptionId::BishopPairEndgame, "5"},
    };
    for (const OptionSetting &s : settings) set(s.id, s.value);
    const MaterialCase cases[] = {
        // One pawn, two knights, one bishop, one rook, one queen against a bare king.
        {"4k3/8/8/8/8/8/P7/NNBRKQ2 w - - 0 1", 161, 11121, 22242, 0},
        // Two bishops against one: the pair bonus on top of one bishop (the lone black bishop
        // cannot win).
        {"4kb2/8/8/8/8/8/P7/2B1KB2 w - - 0 1", 219, 104, 207, BCW},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

TEST_F(MaterialSettingsTest, TradeBonus) {
    set(OptionId::TradeBonus, "true");
    const MaterialCase cases[] = {
        // A pawn up in a pawn ending: v = 100, t = 3 x 4 = 12, bonus 100 x 12 / 100 = 12.
        {"4k3/pp6/8/8/8/8/PPP5/4K3 w - - 0 1", 256, 112, 112, 0},
        // Black a knight up: v = -312, t = 8 x 4 - 0 = 32 -> -312 x 32 / 100 = -99.
        {"4k1n1/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 244, -411, -411, 0},
        // Equal blended value: nothing changes.
        {"4kb2/pp6/8/8/8/8/PP6/2B1K3 w - - 0 1", 231, 0, 0, MAT_FLAG_BISHOP_EACH},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

// Each trade weight counts its own kind (Knight and Bishop share a default), and a negative
// bonus truncates toward zero.
TEST_F(MaterialSettingsTest, TradeWeights) {
    set(OptionId::TradeBonus, "true");
    const OptionSetting weights[] = {
        {OptionId::TradePawn, "1"},  {OptionId::TradeKnight, "3"}, {OptionId::TradeBishop, "7"},
        {OptionId::TradeRook, "11"}, {OptionId::TradeQueen, "13"},
    };
    for (const OptionSetting &w : weights) set(w.id, w.value);
    const MaterialCase cases[] = {
        // v = 300, t = 3 x 1: + 9.
        {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", 256, 309, 309, 0},
        // v = 409, t = 2 - 3: 409 x -1 / 100 = -4 (not -5).
        {"4kn2/8/8/8/8/8/PP6/4KR2 w - - 0 1", 223, 384, 409, BCW},
        // v = 402, t = 2 - 7: -20.
        {"4kb2/8/8/8/8/8/PP6/4KR2 w - - 0 1", 223, 365, 385, BCW},
        // v = 565, t = 1 - 11: -56.
        {"4kr2/8/8/8/8/8/P7/4KQ2 w - - 0 1", 198, 544, 499, 0},
        // v = 988, t = -13: -128.
        {"3qk3/8/8/8/8/8/8/2QQK3 w - - 0 1", 145, 872, 852, 0},
        // Black ahead: v = -309, t = 1 - 3 (White's knight): + 6.
        {"4kr2/7p/8/8/8/8/8/4KN2 w - - 0 1", 223, -282, -307, WCW},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

TEST_F(MaterialSettingsTest, PawnCorrection) {
    set(OptionId::PawnCorrection, "true");
    const MaterialCase cases[] = {
        // A knight with eight pawns: + (800 - 500) / 16 = 18.
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4KN2 w - - 0 1", 244, 330, 330, 0},
        // A black rook with eight pawns loses (800 - 500) / 8 = 37 for Black.
        {"r3k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 235, -463, -488, 0},
        // A knight with two pawns: (200 - 500) / 16 = -18 (truncated toward zero).
        {"4k3/8/8/8/8/8/PP6/4KN2 w - - 0 1", 244, 494, 494, 0},
    };
    for (const MaterialCase &c : cases) expect_material(c);
}

TEST_F(MaterialSettingsTest, DrawishMaterialOff) {
    set(OptionId::DrawishMaterial, "false");
    expect_material({"4kr2/8/8/8/8/8/8/3BKR2 w - - 0 1", 202, 315, 320, 0});
    // The flags stay: they do not depend on the division.
    expect_material({"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", 244, 312, 312, WCW});
}

}  // namespace
