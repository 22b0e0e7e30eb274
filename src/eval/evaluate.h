#pragma once
#include "core/option_table.h"
// Static evaluation: material (material table), the Board's running piece-square sums, pawn
// structure (pawn table), piece mobility, majors on the seventh rank and a few patterns on
// exact squares. Every term is an opening and an endgame pair from White's point of view
// until the final blend by the material phase.

#include <stdint.h>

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

// Mobility units by colour of the moving piece and content of the square reached: "Move
// Units" for an empty square, "Attack Units" for the six enemy pieces, 0 for own pieces and
// the off-board code. The evaluation counts the same units on sets of squares (the squares
// a piece reaches without an own piece, and the enemy pieces among them); the table states
// them square by square. Written by eval_setup alone.
extern const int (&MOBILITY_UNITS)[2][256];

// Reads the evaluation weights and builds MOBILITY_UNITS. Runs last (after the piece-square
// tables) wherever the evaluation's tables are built: at the engine's one-time initialisation
// and at each rebuild after a change of the options. Until then evaluate uses the weights it
// read last.
void eval_setup(const OptionValues *values);

// Value in centipawns from the side to move's view, in [-EVAL_LIMIT, EVAL_LIMIT]. Allocates
// nothing; its only state is what the cache's material and pawn tables hold.
int evaluate(const Board *board, EvalCache *cache);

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
int eval_trace(const Board *board, EvalCache *cache, EvalTrace *trace);
