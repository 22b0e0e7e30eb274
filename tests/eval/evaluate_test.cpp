// Positional evaluation: the terms of eval_trace on positions built to show one term each,
// and the final rules (draws, cannot-win, side to move).
#include <gtest/gtest.h>

#include <string>

#include "core/board.h"
#include "core/option_rows.h"
#include "eval/evaluate.h"
#include "platform/processor.h"
#include "support/option_setting.h"
#include "support/test_engine.h"

namespace {

// The position, its piece-square sums kept with the table of params.
const Board *load_with(const char *fen, const EvalParams *params) {
    static Board board;
    board_from_fen(&board, fen);
    board_use_piece_squares(&board, &params->piece_squares);
    return &board;
}

// The tests' own material and pawn tables, for the engine's parameters.
EvalCache *cache() {
    static EvalCache c;
    if (c.pawns == nullptr) eval_cache_create(&c);
    return &c;
}

// Empty tables, for parameters of a test's own.
EvalCache *empty_cache() {
    static EvalCache c;
    if (c.pawns == nullptr) eval_cache_create(&c);
    eval_cache_clear(&c);
    return &c;
}

// Every test gets an Engine of its own, started with the default options.
class EvaluateTest : public EngineTest {
  protected:
    // The Engine's evaluation parameters: those of the default options.
    const EvalParams *engine_params() const { return &e->eval_params; }
    // The position, its piece-square sums kept with the table of params (the Engine's when
    // none is given).
    const Board *load(const char *fen, const EvalParams *params = nullptr) const {
        return load_with(fen, params != nullptr ? params : engine_params());
    }
    EvalTrace trace_of(const char *fen) const {
        EvalTrace trace;
        eval_trace(engine_params(), load(fen), cache(), &trace);
        return trace;
    }
};

TEST_F(EvaluateTest, InitialPositionIsLevelForEitherSide) {
    EXPECT_EQ(evaluate(engine_params(), load(START_FEN), cache()), 0);
    EXPECT_EQ(evaluate(engine_params(), load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), cache()), 0);
}

// White's pieces of the initial position, alone on the board (the rays stop on their own
// pawns): knights 2 x (2 - 4) x 4, bishops 2 x (0 - 6) x 5, rooks 2 x (0 - 7) x (2, 4),
// queen (0 - 13) x (1, 2).
TEST_F(EvaluateTest, MobilityOfTheInitialPieces) {
    EvalTrace white = trace_of("4k3/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1");
    EXPECT_EQ(white.opening[EvalMobility], -16 - 60 - 28 - 13);
    EXPECT_EQ(white.endgame[EvalMobility], -16 - 60 - 56 - 26);
    EvalTrace black = trace_of("rnbqkbnr/pppppppp/8/8/8/8/8/4K3 b kq - 0 1");
    EXPECT_EQ(black.opening[EvalMobility], 117);
    EXPECT_EQ(black.endgame[EvalMobility], 158);
    // An enemy piece at the end of a ray counts an attack unit, an own piece nothing: Nf1
    // reaches d2, e3, g3 and h2; Ra1 passes a2..a6 to the pawn on a7 and b1..d1 to its king.
    EvalTrace open = trace_of("4k3/p7/8/8/8/8/8/R3KN2 b - - 0 1");
    EXPECT_EQ(open.opening[EvalMobility], (4 - 4) * 4 + (5 + 1 + 3 - 7) * 2);
    EXPECT_EQ(open.endgame[EvalMobility], (4 - 4) * 4 + (5 + 1 + 3 - 7) * 4);
}

struct TermCase {
    const char *fen;
    int term, opening, endgame;
};

TEST_F(EvaluateTest, PatternTerms) {
    const TermCase cases[] = {
        // Seventh rank: only with enemy pawns still on it or the enemy king on the last rank.
        {"8/R5k1/pppppp2/8/8/8/8/6K1 b - - 0 1", EvalSeventh, 0, 0},
        {"6k1/R7/pppppp2/8/8/8/8/6K1 w - - 0 1", EvalSeventh, 20, 40},
        {"8/R5kp/8/8/8/8/8/6K1 b - - 0 1", EvalSeventh, 20, 40},
        {"6k1/Q7/8/8/8/8/8/6K1 w - - 0 1", EvalSeventh, 10, 20},
        {"6k1/8/8/8/8/8/r7/6K1 w - - 0 1", EvalSeventh, -20, -40},
        {"6k1/8/8/8/8/PPP5/r5K1/8 w - - 0 1", EvalSeventh, 0, 0},
        // Trapped bishops: each corner once, whichever of its two squares.
        {"1B2k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", EvalTrappedBishop, -100, -100},
        {"4k3/B6B/1p4p1/8/8/8/8/4K3 w - - 0 1", EvalTrappedBishop, -200, -200},
        {"4k3/8/8/8/8/6P1/7b/4K3 w - - 0 1", EvalTrappedBishop, 100, 100},
        {"4k3/B7/8/8/8/8/8/4K3 w - - 0 1", EvalTrappedBishop, 0, 0},
        // Blocked centre pawn in front of its bishop.
        {"4k3/8/8/8/8/3N4/3P4/2B1K3 w - - 0 1", EvalBlockedPawn, -25, -25},
        {"4kb2/4p3/4n3/8/8/8/8/4K3 w - - 0 1", EvalBlockedPawn, 25, 25},
        {"4k3/8/8/8/8/8/3P4/2B1K3 w - - 0 1", EvalBlockedPawn, 0, 0},
        // King shutting in its rook: opening only.
        {"4k3/8/8/8/8/8/8/6KR w - - 0 1", EvalShutInRook, -25, 0},
        {"rk6/8/8/8/8/8/8/4K3 w - - 0 1", EvalShutInRook, 25, 0},
        // Castling rights: opening only.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", EvalCastling, 10, 0},
        {START_FEN, EvalCastling, 0, 0},
    };
    for (const TermCase &c : cases) {
        EvalTrace t = trace_of(c.fen);
        EXPECT_EQ(t.opening[c.term], c.opening) << c.fen << " " << EVAL_TERM_NAMES[c.term];
        EXPECT_EQ(t.endgame[c.term], c.endgame) << c.fen << " " << EVAL_TERM_NAMES[c.term];
    }
}

// Each mobility, seventh-rank and trapped-bishop weight feeds its own term: with a distinct
// value for every one (several share a default), a weight read under another name shows.
TEST_F(EvaluateTest, EachWeightFeedsItsOwnTerm) {
    const OptionSetting settings[] = {
        {OptionId::MoveUnits, "1"},      {OptionId::AttackUnits, "10"},
        {OptionId::KnightMobility, "1"}, {OptionId::KnightMobilityEndgame, "2"},
        {OptionId::BishopMobility, "3"}, {OptionId::BishopMobilityEndgame, "4"},
        {OptionId::RookMobility, "5"},   {OptionId::RookMobilityEndgame, "6"},
        {OptionId::QueenMobility, "7"},  {OptionId::QueenMobilityEndgame, "8"},
        {OptionId::RookOn7th, "11"},     {OptionId::RookOn7thEndgame, "12"},
        {OptionId::QueenOn7th, "13"},    {OptionId::QueenOn7thEndgame, "14"},
        {OptionId::TrappedBishop, "15"},
    };
    const EvalParams *params = test_eval_params(settings);
    const TermCase cases[] = {
        // Ra7: a8, a6..a1, b7..h7 = 14 units: (14 - 7) x 5, x 6; the king on g8 gives the 7th.
        {"6k1/R7/8/8/8/8/8/6K1 w - - 0 1", EvalMobility, 35, 42},
        {"6k1/R7/8/8/8/8/8/6K1 w - - 0 1", EvalSeventh, 11, 12},
        // Nd4: seven empty squares and the pawn on c6 (an attack unit, 10): (17 - 4) x 1, x 2.
        {"4k3/8/2p5/8/3N4/8/8/4K3 w - - 0 1", EvalMobility, 13, 26},
        // Ba1: b2..h8 = 7 units: (7 - 6) x 3, x 4.
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", EvalMobility, 3, 4},
        // Qa7: a8, a6..a1, b7..h7, b8, b6..f2 (then its own king) = 20 units: (20 - 13) x 7, x 8.
        {"6k1/Q7/8/8/8/8/8/6K1 w - - 0 1", EvalMobility, 49, 56},
        {"6k1/Q7/8/8/8/8/8/6K1 w - - 0 1", EvalSeventh, 13, 14},
        {"4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", EvalTrappedBishop, -15, -15},
    };
    EvalCache *own_cache = empty_cache();
    for (const TermCase &c : cases) {
        EvalTrace t;
        eval_trace(params, load(c.fen, params), own_cache, &t);
        EXPECT_EQ(t.opening[c.term], c.opening) << c.fen << " " << EVAL_TERM_NAMES[c.term];
        EXPECT_EQ(t.endgame[c.term], c.endgame) << c.fen << " " << EVAL_TERM_NAMES[c.term];
    }
}

// Mobility as the walk counts it: along each ray, "Move Units" for every empty square and
// then the mobility-units entry of the square that stops it (a piece, or the border); White's
// pieces less Black's, each kind less its fixed count and times its weights.
int64_t walked_mobility(const EvalParams *params, const Board *board, int phase, const int64_t (&weights)[8][2]) {
    int64_t total = 0;
    for (Colour c = Black; c <= White; c++) {
        const int *units = params->mobility_units[c];
        for (int i = 1; i < board->piece_list_len[c]; i++) {
            const Square from = board->piece_list[c][i];
            const Piece piece = board->cells[from];
            const int *steps = piece_is_knight(piece)   ? KNIGHT_STEPS
                               : piece_is_bishop(piece) ? BISHOP_STEPS
                               : piece_is_rook(piece)   ? ROOK_STEPS
                                                        : QUEEN_STEPS;
            int64_t u = 0;
            for (const int *step = steps; *step != 0; step++) {
                Square sq = from + *step;
                while (!piece_is_knight(piece) && board->cells[sq] == Empty) {
                    u += units[Empty];
                    sq += *step;
                }
                u += units[board->cells[sq]];
            }
            const int kind = (piece >> 4) & 7;  // 1 knight, 2 bishop, 4 rook, 6 queen
            const int fixed[8] = {0, 4, 6, 0, 7, 0, 13, 0};
            total += (c == White ? 1 : -1) * (u - fixed[kind]) * weights[kind][phase];
        }
    }
    return total;
}

// With empty squares and enemy pieces worth different units and a weight of its own for every
// kind and phase, the mobility term of crowded and open positions is what the walk counts.
TEST_F(EvaluateTest, MobilityIsWhatTheWalkCounts) {
    const OptionSetting settings[] = {
        {OptionId::MoveUnits, "2"},      {OptionId::AttackUnits, "5"},
        {OptionId::KnightMobility, "1"}, {OptionId::KnightMobilityEndgame, "2"},
        {OptionId::BishopMobility, "3"}, {OptionId::BishopMobilityEndgame, "4"},
        {OptionId::RookMobility, "5"},   {OptionId::RookMobilityEndgame, "6"},
        {OptionId::QueenMobility, "7"},  {OptionId::QueenMobilityEndgame, "8"},
    };
    const int64_t weights[8][2] = {{}, {1, 2}, {3, 4}, {}, {5, 6}, {}, {7, 8}, {}};
    const char *fens[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12",
        "qn2k1nq/1p4p1/8/3pp3/3PP3/8/1P4P1/QN2K1NQ b - - 0 1",
        "1k6/8/2Q5/8/8/5q2/8/6K1 w - - 0 1",
    };
    const EvalParams *params = test_eval_params(settings);
    EvalCache *own_cache = empty_cache();
    // Both forms of the count: bit arithmetic, and the processor's instruction where it has one.
    for (int instruction = 0; instruction <= processor_counts_bits(); instruction++) {
        own_cache->counts_bits = instruction;
        for (const char *fen : fens) {
            EvalTrace t;
            eval_trace(params, load(fen, params), own_cache, &t);
            EXPECT_EQ(t.opening[EvalMobility], walked_mobility(params, load(fen, params), 0, weights))
                << fen << instruction;
            EXPECT_EQ(t.endgame[EvalMobility], walked_mobility(params, load(fen, params), 1, weights))
                << fen << instruction;
        }
    }
    own_cache->counts_bits = processor_counts_bits();
}

// The value is the blend of the term totals, signed for the side to move.
TEST_F(EvaluateTest, BlendAndSign) {
    const char *fens[] = {
        "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5",
        "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 6 5",
        "6k1/R7/pppppp2/8/8/8/8/6K1 w - - 0 1",
        "7k/8/3p4/2P5/1P6/8/8/7K b - - 0 1",
    };
    for (const char *fen : fens) {
        EvalTrace t = trace_of(fen);
        int64_t op = 0, eg = 0;
        for (int i = 0; i < EvalTermCount; i++) {
            op += t.opening[i];
            eg += t.endgame[i];
        }
        EXPECT_EQ(t.blended, (op * (256 - t.phase) + eg * t.phase) / 256) << fen;
        EXPECT_EQ(t.value, load(fen)->side == White ? t.blended : -t.blended) << fen;
        EXPECT_EQ(evaluate(engine_params(), load(fen), cache()), t.value) << fen;
    }
}

TEST_F(EvaluateTest, DrawnAndUnwinnableMaterial) {
    // Queen against queen, rook against rook, minor against minor: 0 wherever they stand.
    const char *draws[] = {
        "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1",
        "k7/8/8/8/3Q4/8/6q1/7K w - - 0 1",
        "4kr2/8/8/8/8/8/8/R3K3 w - - 0 1",
        "4kb2/8/8/8/8/8/8/4KN2 b - - 0 1",
    };
    for (const char *fen : draws) EXPECT_EQ(evaluate(engine_params(), load(fen), cache()), 0) << fen;

    // A lone knight never leaves its side ahead; a negative blend stands.
    struct CannotWin {
        const char *fen;
        int white_has_knight;
    };
    const CannotWin cases[] = {
        {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", 1}, {"4k3/8/8/8/3N4/8/8/4K3 b - - 0 1", 1},
        {"7k/8/8/8/8/8/8/NK6 w - - 0 1", 1},    {"4k3/8/8/3n4/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/8/8/3n4/8/8/8/4K3 b - - 0 1", 0}, {"n6k/8/8/8/8/8/8/K7 b - - 0 1", 0},
    };
    int clamped = 0;
    for (const CannotWin &c : cases) {
        EvalTrace t = trace_of(c.fen);
        int sign = load(c.fen)->side == White ? 1 : -1;
        int expected = c.white_has_knight ? (t.blended > 0 ? 0 : t.blended) : (t.blended < 0 ? 0 : t.blended);
        EXPECT_EQ(t.value, sign * expected) << c.fen;
        if (t.blended != expected) clamped++;
    }
    EXPECT_GT(clamped, 0);  // the positions do exercise the rule
}

// Settings are read when the engine's evaluation parameters are built: changing one in the
// table alone leaves the evaluation as it was. (Setting it before the one-time initialisation
// is shown through the tool, in a fresh process.)
TEST_F(EvaluateTest, OptionChangedAfterInitialisationHasNoEffect) {
    const char *fen = "1B2k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1";
    int before = evaluate(engine_params(), load(fen), cache());
    options_assign(options(), OptionId::TrappedBishop, "0");
    EXPECT_EQ(evaluate(engine_params(), load(fen), cache()), before);
}

}  // namespace
