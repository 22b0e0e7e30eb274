#pragma once
// Static evaluation: material (material table), the Board's running piece-square sums, pawn
// structure (pawn table), piece mobility, majors on the seventh rank and a few patterns on
// exact squares. Every term is an opening and an endgame pair from White's point of view
// until the final blend by the material phase.

#include <stdint.h>

#include "core/option_rows.h"
#include "core/piece_square.h"
#include "eval/material.h"
#include "eval/pawns.h"

struct Board;
struct MaterialTable;
struct PawnTable;
struct ScoreTable;

// What the evaluation caches, one record per search thread (or other caller): the material
// and pawn tables, and the scores of positions evaluated recently (by position key); and
// whether the processor counts bits (the evaluation then uses its instruction, same result).
struct EvalCache {
    MaterialTable *material;
    PawnTable *pawns;
    ScoreTable *scores;
    int counts_bits;
};

// Allocates the three tables, empty.
void eval_cache_create(EvalCache *cache);
// Empties the three tables.
void eval_cache_clear(EvalCache *cache);
// Frees the three tables; the cache is left without any.
void eval_cache_destroy(EvalCache *cache);

// |evaluate| never exceeds it. The value scale of the search (search/value.h) asserts that
// it is at most the mate-score bound, so no evaluation is taken for a mate.
constexpr int EVAL_LIMIT = 29744;

// The weights of the pieces' activity, as the options give them. Index 0 opening, 1 endgame.
// 64 bits, and so are the sums they enter: a weight may be set far beyond its declared range
// (see weight_read), and mobility multiplies two of them.
struct PieceWeights {
    int opposite_bishops;
    int64_t knight_mobility[2], bishop_mobility[2], rook_mobility[2], queen_mobility[2];
    int64_t rook_seventh[2], queen_seventh[2];
    int64_t trapped_bishop;
    int64_t move_units, attack_extra;  // "Move Units", and "Attack Units" less "Move Units"
};

// Everything the evaluation reads besides the position and its caches, built from an
// engine's option values (eval_params_build) and owned by that engine: two engines in one
// process evaluate with their own. The search reaches it through its context.
struct EvalParams {
    MaterialSettings material;
    PawnSettings pawns;
    PieceWeights pieces;
    // The table the engine's Boards keep their piece-square sums with (board_use_piece_squares).
    PieceSquareTable piece_squares;
    // Mobility units by colour of the moving piece and content of the square reached: "Move
    // Units" for an empty square, "Attack Units" for the six enemy pieces, 0 for own pieces
    // and the off-board code. The evaluation counts the same units on sets of squares (the
    // squares a piece reaches without an own piece, and the enemy pieces among them); the
    // table states them square by square.
    int mobility_units[2][256];
};

// Reads every evaluation setting of values into *params. The caches of evaluations made with
// the former parameters hold stale values: their owner empties them.
void eval_params_build(EvalParams *params, const OptionValues *values);

// Value in centipawns from the side to move's view, in [-EVAL_LIMIT, EVAL_LIMIT], with params;
// the Board's piece-square sums are read as they stand (kept with params->piece_squares when
// the Board was handed it). Allocates nothing; its only state is what the cache's tables hold,
// which must have been filled with the same params.
int evaluate(const EvalParams *params, const Board *board, EvalCache *cache);

// The terms of evaluate, for tuning and tests. Each is White's view; opening and endgame
// parts before the blend. The patterns that have no endgame part report 0 there.
enum EvalTerm {
    EvalMaterial,       // material table, after the opposite-bishops halving
    EvalPieceSquare,    // the Board's running sums
    EvalPawns,          // pawn table
    EvalMobility,       // White's mobility minus Black's
    EvalSeventh,        // rooks and queens on the seventh rank, White's minus Black's
    EvalBlockedPawn,    // centre pawns blocked in front of their own bishop
    EvalTrappedBishop,  // bishops shut in on a7/h7/a2/h2 (or b8/g8/b1/g1)
    EvalShutInRook,     // king standing between its rook and the corner (opening only)
    EvalCastling,       // castling rights still held (opening only)
    EvalTermCount
};
extern const char *const EVAL_TERM_NAMES[EvalTermCount];

// 64-bit terms: with weights set far beyond their declared ranges (weight_read) the mobility
// and the totals outgrow int; the returned value is clamped all the same.
struct EvalTrace {
    int64_t opening[EvalTermCount];
    int64_t endgame[EvalTermCount];
    int flags;        // material flags
    int phase;        // material phase, 0..256
    int draw;         // 1 when the material flags decided a draw (terms are then all 0)
    int64_t blended;  // the blend, White's view, before the cannot-win rules
    int value;        // what evaluate returns
};

// evaluate, also filling *trace with its terms.
int eval_trace(const EvalParams *params, const Board *board, EvalCache *cache, EvalTrace *trace);
