#include "eval/evaluate.h"

#include <string.h>

#include "core/board.h"
#include "core/option_rows.h"
#include "core/square_sets.h"
#include "eval/material.h"
#include "eval/mobility_sets.h"
#include "eval/pawns.h"
#include "eval/pst.h"
#include "eval/weights.h"
#include "platform/memory.h"
#include "platform/processor.h"

const char *const EVAL_TERM_NAMES[EvalTermCount] = {
    "material",     "piece-square",   "pawns",        "mobility", "seventh rank",
    "blocked pawn", "trapped bishop", "shut-in rook", "castling",
};

namespace {

// What the pieces of one kind reach: the squares without an own piece, and the enemy
// pieces among them (counted only when "Attack Units" differs from "Move Units").
struct ReachCounts {
    int not_own, enemy;
};

// What one colour's knights, bishops, rooks and queens reach, and its rooks and queens on its
// seventh rank.
struct PieceReach {
    ReachCounts knight, bishop, rook, queen;
    int rooks_seventh, queens_seventh;
};

}  // namespace

// Board square of a name such as "a7", at compile time.
static consteval Square eval_sq(const char *name) { return sq_from_coords(name[0] - 'a', name[1] - '1'); }

static void eval_piece_weights_read(PieceWeights *w, const OptionValues *values) {
    w->opposite_bishops = options_flag(values, OptionId::OppositColourBishop);
    w->knight_mobility[0] = weight_read(values, OptionId::KnightMobility);
    w->knight_mobility[1] = weight_read(values, OptionId::KnightMobilityEndgame);
    w->bishop_mobility[0] = weight_read(values, OptionId::BishopMobility);
    w->bishop_mobility[1] = weight_read(values, OptionId::BishopMobilityEndgame);
    w->rook_mobility[0] = weight_read(values, OptionId::RookMobility);
    w->rook_mobility[1] = weight_read(values, OptionId::RookMobilityEndgame);
    w->queen_mobility[0] = weight_read(values, OptionId::QueenMobility);
    w->queen_mobility[1] = weight_read(values, OptionId::QueenMobilityEndgame);
    w->rook_seventh[0] = weight_read(values, OptionId::RookOn7th);
    w->rook_seventh[1] = weight_read(values, OptionId::RookOn7thEndgame);
    w->queen_seventh[0] = weight_read(values, OptionId::QueenOn7th);
    w->queen_seventh[1] = weight_read(values, OptionId::QueenOn7thEndgame);
    w->trapped_bishop = weight_read(values, OptionId::TrappedBishop);
    w->move_units = weight_read(values, OptionId::MoveUnits);
    w->attack_extra = weight_read(values, OptionId::AttackUnits) - w->move_units;
}

static void eval_mobility_units_fill(int (&units)[2][256], int move_units, int attack_units) {
    for (int c = 0; c < 2; c++) {
        for (int content = 0; content < 256; content++) units[c][content] = 0;
        units[c][Empty] = move_units;
        // The six enemy pieces: the kind's index (PawnIndex .. KingIndex) + the other colour.
        for (int kind_index = PawnIndex; kind_index <= KingIndex; kind_index += 2)
            units[c][piece_from_index(kind_index + colour_other(c))] = attack_units;
    }
}

void eval_params_build(EvalParams *params, const OptionValues *values) {
    material_settings_read(&params->material, values);
    pawn_settings_read(&params->pawns, values);
    eval_piece_weights_read(&params->pieces, values);
    pst_build(&params->piece_squares, values);
    eval_mobility_units_fill(params->mobility_units, weight_read(values, OptionId::MoveUnits),
                             weight_read(values, OptionId::AttackUnits));
}

// The squares of a set, counted by the processor's instruction when Instruction (the code is
// then compiled for it: see eval_run_counting) and by bit arithmetic otherwise.
template <bool Instruction>
[[gnu::always_inline]] static inline int eval_count(SquareSet set) {
    return Instruction ? __builtin_popcountll(set) : set_count(set);
}

template <bool CountEnemies, bool Instruction>
[[gnu::always_inline]] static inline void eval_reach_count(ReachCounts *counts, SquareSet reach, SquareSet not_own,
                                                           SquareSet enemy) {
    counts->not_own += eval_count<Instruction>(reach & not_own);
    if (CountEnemies) counts->enemy += eval_count<Instruction>(reach & enemy);
}

// Every knight, bishop, rook and queen of colour c, whose pieces stand on the squares own.
template <bool CountEnemies, bool Instruction>
[[gnu::always_inline]] static inline PieceReach eval_piece_reach(const Board *board, SquareSet own, Colour c) {
    const int *cells = board->cells;
    const SquareSet occupied = board->occupied;
    const SquareSet not_own = ~own, enemy = occupied & ~own;
    const int seventh = c == White ? 6 : 1;
    PieceReach r{};
    const int *list = board->piece_list[c];
    for (int i = 1; i < board->piece_list_len[c]; i++) {
        const int sq = list[i];
        const int index = sq_index(sq);
        const int piece = cells[sq];
        if (piece_is_knight(piece)) {
            eval_reach_count<CountEnemies, Instruction>(&r.knight, SQUARE_SETS.knight[index], not_own, enemy);
        } else if (piece_is_bishop(piece)) {
            eval_reach_count<CountEnemies, Instruction>(&r.bishop, mobility_bishop_reach(occupied, index), not_own,
                                                        enemy);
        } else if (piece_is_rook(piece)) {
            eval_reach_count<CountEnemies, Instruction>(&r.rook, mobility_rook_reach(occupied, index), not_own, enemy);
            r.rooks_seventh += sq_rank(sq) == seventh;
        } else {
            const SquareSet reach = mobility_bishop_reach(occupied, index) | mobility_rook_reach(occupied, index);
            eval_reach_count<CountEnemies, Instruction>(&r.queen, reach, not_own, enemy);
            r.queens_seventh += sq_rank(sq) == seventh;
        }
    }
    return r;
}

// The units a piece of each kind is taken to reach anyway, subtracted per piece.
constexpr int MOBILITY_FIXED_KNIGHT = 4;
constexpr int MOBILITY_FIXED_BISHOP = 6;
constexpr int MOBILITY_FIXED_ROOK = 7;
constexpr int MOBILITY_FIXED_QUEEN = 13;

// White's mobility units of one kind less Black's, given what each side's pieces of the kind
// reach and how many more of them White has: "Move Units" for each empty square reached,
// "Attack Units" for each enemy piece (so "Move Units" for each square without an own piece,
// plus the difference for the enemy pieces), less the kind's fixed count per piece.
static inline int64_t eval_mobility_units_diff(const PieceWeights *w, ReachCounts white, ReachCounts black,
                                               int pieces_diff, int fixed) {
    return w->move_units * (white.not_own - black.not_own) + w->attack_extra * (white.enemy - black.enemy) -
           (int64_t)fixed * pieces_diff;
}

// Whether the majors of colour c on their seventh rank earn their bonus: the enemy still has
// a pawn at home there, or its king stands on its last rank.
static inline int eval_seventh_counts(const Board *board, const PawnEntry *pawns, Colour c) {
    const Colour other = colour_other(c);
    return pawns->lowest_rank[other] == 1 || sq_rank(board_king(board, other)) == (c == White ? 7 : 0);
}

// A centre pawn still at home, blocked, in front of its own bishop shuts it in.
static inline int eval_blocked_pawns(const Piece *cells) {
    int blocked = 0;
    if (cells[eval_sq("d2")] == WhitePawn && cells[eval_sq("d3")] != Empty && cells[eval_sq("c1")] == WhiteBishop)
        blocked -= 25;
    if (cells[eval_sq("e2")] == WhitePawn && cells[eval_sq("e3")] != Empty && cells[eval_sq("f1")] == WhiteBishop)
        blocked -= 25;
    if (cells[eval_sq("d7")] == BlackPawn && cells[eval_sq("d6")] != Empty && cells[eval_sq("c8")] == BlackBishop)
        blocked += 25;
    if (cells[eval_sq("e7")] == BlackPawn && cells[eval_sq("e6")] != Empty && cells[eval_sq("f8")] == BlackBishop)
        blocked += 25;
    return blocked;
}

// A bishop that took a wing pawn and is cut off by the pawn beside it; each corner counts
// once, whichever of its two squares the bishop stands on.
static inline int64_t eval_trapped_bishops(const PieceWeights *w, const Piece *cells) {
    const int64_t tb = w->trapped_bishop;
    int64_t trapped = 0;
    if ((cells[eval_sq("a7")] == WhiteBishop && cells[eval_sq("b6")] == BlackPawn) ||
        (cells[eval_sq("b8")] == WhiteBishop && cells[eval_sq("c7")] == BlackPawn))
        trapped -= tb;
    if ((cells[eval_sq("h7")] == WhiteBishop && cells[eval_sq("g6")] == BlackPawn) ||
        (cells[eval_sq("g8")] == WhiteBishop && cells[eval_sq("f7")] == BlackPawn))
        trapped -= tb;
    if ((cells[eval_sq("a2")] == BlackBishop && cells[eval_sq("b3")] == WhitePawn) ||
        (cells[eval_sq("b1")] == BlackBishop && cells[eval_sq("c2")] == WhitePawn))
        trapped += tb;
    if ((cells[eval_sq("h2")] == BlackBishop && cells[eval_sq("g3")] == WhitePawn) ||
        (cells[eval_sq("g1")] == BlackBishop && cells[eval_sq("f2")] == WhitePawn))
        trapped += tb;
    return trapped;
}

// A king that stepped aside without castling keeps its rook out of play (opening only).
static inline int eval_shut_in_rooks(const Piece *cells) {
    int shut_in = 0;
    if ((cells[eval_sq("c1")] == WhiteKing || cells[eval_sq("b1")] == WhiteKing) &&
        (cells[eval_sq("a1")] == WhiteRook || cells[eval_sq("b1")] == WhiteRook))
        shut_in -= 25;
    if ((cells[eval_sq("f1")] == WhiteKing || cells[eval_sq("g1")] == WhiteKing) &&
        (cells[eval_sq("h1")] == WhiteRook || cells[eval_sq("g1")] == WhiteRook))
        shut_in -= 25;
    if ((cells[eval_sq("c8")] == BlackKing || cells[eval_sq("b8")] == BlackKing) &&
        (cells[eval_sq("a8")] == BlackRook || cells[eval_sq("b8")] == BlackRook))
        shut_in += 25;
    if ((cells[eval_sq("f8")] == BlackKing || cells[eval_sq("g8")] == BlackKing) &&
        (cells[eval_sq("h8")] == BlackRook || cells[eval_sq("g8")] == BlackRook))
        shut_in += 25;
    return shut_in;
}

// Castling rights still held (opening only): the king's side is worth more.
static inline int eval_castling_rights(int rights) {
    int castling = 0;
    if (rights & CastleWhiteKing) castling += 15;
    if (rights & CastleWhiteQueen) castling += 5;
    if (rights & CastleBlackKing) castling -= 15;
    if (rights & CastleBlackQueen) castling -= 5;
    return castling;
}

// Scores by position key. A search meets many positions more than once (by other move
// orders, or as a quiescence node after a null-move test of the same position), and the
// score depends on nothing else the key leaves out. One word per slot: the slot is chosen by
// the key's low SCORE_TABLE_BITS bits, and the word holds the key's bits above the low 16 with
// the 16-bit score (|score| <= EVAL_LIMIT) in their place. An empty slot is 0.
constexpr int SCORE_TABLE_BITS = 15;
constexpr uint64_t SCORE_KEY_MASK = ~uint64_t{0xFFFF};
static_assert(SCORE_TABLE_BITS <= 16 && EVAL_LIMIT <= INT16_MAX);

struct ScoreTable {
    uint64_t slots[1 << SCORE_TABLE_BITS];
};

void eval_cache_create(EvalCache *cache) {
    cache->material = material_table_create();
    cache->pawns = pawn_table_create();
    cache->scores = static_cast<ScoreTable *>(memory_alloc(sizeof(ScoreTable)));
    cache->counts_bits = processor_counts_bits();
    memset(cache->scores, 0, sizeof(ScoreTable));
}

void eval_cache_destroy(EvalCache *cache) {
    memory_free(cache->material);
    memory_free(cache->pawns);
    memory_free(cache->scores);
    *cache = EvalCache{nullptr, nullptr, nullptr, 0};
}

void eval_cache_clear(EvalCache *cache) {
    material_table_clear(cache->material);
    pawn_table_clear(cache->pawns);
    memset(cache->scores, 0, sizeof(ScoreTable));
}

template <bool Instruction>
[[gnu::always_inline]] static inline int eval_run(const EvalParams *params, const Board *board, EvalCache *cache,
                                                  EvalTrace *trace) {
    const int *cells = board->cells;
    const PieceWeights *w = &params->pieces;

    // Material, or a draw that the material alone decides.
    MaterialEntry material;
    material_probe(&params->material, cache->material, board, &material);
    if (material.flags & MAT_FLAG_DRAW) {
        if (trace != nullptr) {
            *trace = EvalTrace{};
            trace->flags = material.flags;
            trace->phase = material.phase;
            trace->draw = 1;
        }
        return 0;
    }
    int material_op = material.opening, material_eg = material.endgame;
    // Bishops of opposite colours make even a material edge hard to convert.
    if (w->opposite_bishops && (material.flags & MAT_FLAG_BISHOP_EACH) &&
        sq_shade(board->piece_list[White][1]) != sq_shade(board->piece_list[Black][1])) {
        material_op /= 2;
        material_eg /= 2;
    }

    // Piece activity and the patterns on exact squares. The pawn entry is probed after the
    // pieces, so that its slot, fetched from memory since the start, arrives while they are
    // counted.
    const SquareSet white_set = board->men[White], black_set = board->men[Black];
    PieceReach white, black;
    if (w->attack_extra == 0) {
        white = eval_piece_reach<false, Instruction>(board, white_set, White);
        black = eval_piece_reach<false, Instruction>(board, black_set, Black);
    } else {
        white = eval_piece_reach<true, Instruction>(board, white_set, White);
        black = eval_piece_reach<true, Instruction>(board, black_set, Black);
    }

    // Pawn structure.
    PawnEntry pawns;
    pawn_probe(&params->pawns, cache->pawns, board, &pawns);

    // Mobility, each kind's weight applied to White's units less Black's; the majors on the
    // seventh of a side that earns the bonus.
    const int *census = board->census;
    const int64_t knights = eval_mobility_units_diff(w, white.knight, black.knight,
                                                     census[KnightIndex + White] - census[KnightIndex + Black],
                                                     MOBILITY_FIXED_KNIGHT);
    const int64_t bishops = eval_mobility_units_diff(w, white.bishop, black.bishop,
                                                     census[BishopIndex + White] - census[BishopIndex + Black],
                                                     MOBILITY_FIXED_BISHOP);
    const int64_t rooks = eval_mobility_units_diff(w, white.rook, black.rook,
                                                   census[RookIndex + White] - census[RookIndex + Black],
                                                   MOBILITY_FIXED_ROOK);
    const int64_t queens = eval_mobility_units_diff(w, white.queen, black.queen,
                                                    census[QueenIndex + White] - census[QueenIndex + Black],
                                                    MOBILITY_FIXED_QUEEN);
    const int white_seventh = eval_seventh_counts(board, &pawns, White);
    const int black_seventh = eval_seventh_counts(board, &pawns, Black);
    const int64_t rooks_seventh = white_seventh * white.rooks_seventh - black_seventh * black.rooks_seventh;
    const int64_t queens_seventh = white_seventh * white.queens_seventh - black_seventh * black.queens_seventh;
    int64_t mobility[2], seventh[2];
    for (int phase = 0; phase < 2; phase++) {
        mobility[phase] = knights * w->knight_mobility[phase] + bishops * w->bishop_mobility[phase] +
                          rooks * w->rook_mobility[phase] + queens * w->queen_mobility[phase];
        seventh[phase] = rooks_seventh * w->rook_seventh[phase] + queens_seventh * w->queen_seventh[phase];
    }
    const int blocked = eval_blocked_pawns(cells);
    const int64_t trapped = eval_trapped_bishops(w, cells);
    const int shut_in = eval_shut_in_rooks(cells);
    const int castling = eval_castling_rights(board->castle_rights);

    // The opening and endgame totals, White's view.
    const int64_t mobility_op = mobility[0], mobility_eg = mobility[1];
    const int64_t seventh_op_diff = seventh[0], seventh_eg_diff = seventh[1];
    const int64_t op = material_op + board->psq_opening + pawns.opening + mobility_op + seventh_op_diff + blocked +
                       trapped + shut_in + castling;
    const int64_t eg = material_eg + board->psq_endgame + pawns.endgame + mobility_eg + seventh_eg_diff + blocked +
                       trapped;

    // Blend by phase (0 = opening, PHASE_MAX = endgame).
    const int phase = material.phase;
    const int64_t blended = (op * (PHASE_MAX - phase) + eg * phase) / PHASE_MAX;

    // Material that cannot win cannot be ahead.
    int64_t score = blended;
    if ((material.flags & MAT_FLAG_WHITE_CANNOT_WIN) && score > 0) score = 0;
    if ((material.flags & MAT_FLAG_BLACK_CANNOT_WIN) && score < 0) score = 0;

    // Side to move's view, kept below every mate score.
    if (board->side == Black) score = -score;
    if (score > EVAL_LIMIT) score = EVAL_LIMIT;
    if (score < -EVAL_LIMIT) score = -EVAL_LIMIT;

    if (trace != nullptr) {
        const int64_t terms_op[EvalTermCount] = {material_op,     board->psq_opening,
                                                 pawns.opening,   mobility_op,
                                                 seventh_op_diff, blocked,
                                                 trapped,         shut_in,
                                                 castling};
        const int64_t terms_eg[EvalTermCount] = {
            material_eg, board->psq_endgame, pawns.endgame, mobility_eg, seventh_eg_diff, blocked, trapped, 0, 0};
        for (int t = 0; t < EvalTermCount; t++) {
            trace->opening[t] = terms_op[t];
            trace->endgame[t] = terms_eg[t];
        }
        trace->flags = material.flags;
        trace->phase = phase;
        trace->draw = 0;
        trace->blended = blended;
        trace->value = (int)score;
    }
    return (int)score;
}

// The evaluation on a processor with the population-count instruction; the same result.
PROCESSOR_TARGET_POPCOUNT static int eval_run_counting(const EvalParams *params, const Board *board, EvalCache *cache,
                                                       EvalTrace *trace) {
    return eval_run<true>(params, board, cache, trace);
}

static int eval_run_plain(const EvalParams *params, const Board *board, EvalCache *cache, EvalTrace *trace) {
    return eval_run<false>(params, board, cache, trace);
}

int evaluate(const EvalParams *params, const Board *board, EvalCache *cache) {
    pawn_prefetch(cache->pawns, board);
    uint64_t *slot = &cache->scores->slots[board->key & ((1u << SCORE_TABLE_BITS) - 1)];
    if ((*slot & SCORE_KEY_MASK) == (board->key & SCORE_KEY_MASK)) return (int16_t)(*slot & 0xFFFF);
    const int score = cache->counts_bits ? eval_run_counting(params, board, cache, nullptr)
                                         : eval_run_plain(params, board, cache, nullptr);
    *slot = (board->key & SCORE_KEY_MASK) | (uint16_t)score;
    return score;
}

int eval_trace(const EvalParams *params, const Board *board, EvalCache *cache, EvalTrace *trace) {
    pawn_prefetch(cache->pawns, board);
    return cache->counts_bits ? eval_run_counting(params, board, cache, trace)
                              : eval_run_plain(params, board, cache, trace);
}
