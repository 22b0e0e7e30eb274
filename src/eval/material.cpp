/*
 * Turns the piece counts of a position into a material entry: an opening and an endgame balance, a
 * phase and flags. A probe picks a slot by the low bits of the material key and copies the entry
 * out on a match; otherwise it computes the entry from the counts and overwrites the slot. The
 * computation runs in a fixed order, since each step works on the sums the former one left: piece
 * values, pawn correction, bishop pair, trade bonus, then the cut for drawish material. The flags
 * come from the counts alone, whatever the settings.
 */
#include "eval/material.h"

#include <string.h>

#include "core/board.h"
#include "core/option_rows.h"
#include "eval/weights.h"
#include "platform/memory.h"

namespace {

// Many keys share a slot, so the full key is kept beside the entry to tell them apart.
struct MaterialSlot {
    uint64_t key;  // full material key the entry was computed for
    MaterialEntry entry;
};

// Counts of one side, kings left out.
struct SideCounts {
    int pawns, knights, bishops, rooks, queens;
};

}  // namespace

// The slots lie inline, so one allocation holds the whole table and one memset empties it.
struct MaterialTable {
    MaterialSlot slots[MATERIAL_TABLE_SLOTS];
};

// The game phase counts the pieces left: each minor piece, rook and queen is worth its units,
// and the initial position holds PHASE_UNITS_START of them.
constexpr int PHASE_UNITS_MINOR = 3;
constexpr int PHASE_UNITS_ROOK = 5;
constexpr int PHASE_UNITS_QUEEN = 9;
// 8 * 3 + 4 * 5 + 2 * 9 = 24 + 20 + 18 = 62.
constexpr int PHASE_UNITS_START = 8 * PHASE_UNITS_MINOR + 4 * PHASE_UNITS_ROOK + 2 * PHASE_UNITS_QUEEN;
static_assert(PHASE_UNITS_START == 62);

void material_settings_read(MaterialSettings *s, const OptionValues *values) {
    s->pawn[0] = weight_read(values, OptionId::Pawn);
    s->pawn[1] = weight_read(values, OptionId::PawnEndgame);
    s->knight[0] = weight_read(values, OptionId::Knight);
    s->knight[1] = weight_read(values, OptionId::KnightEndgame);
    s->bishop[0] = weight_read(values, OptionId::Bishop);
    s->bishop[1] = weight_read(values, OptionId::BishopEndgame);
    s->rook[0] = weight_read(values, OptionId::Rook);
    s->rook[1] = weight_read(values, OptionId::RookEndgame);
    s->queen[0] = weight_read(values, OptionId::Queen);
    s->queen[1] = weight_read(values, OptionId::QueenEndgame);
    s->bishop_pair[0] = weight_read(values, OptionId::BishopPair);
    s->bishop_pair[1] = weight_read(values, OptionId::BishopPairEndgame);
    s->pawn_correction = options_flag(values, OptionId::PawnCorrection);
    s->trade_bonus = options_flag(values, OptionId::TradeBonus);
    s->trade_pawn = weight_read(values, OptionId::TradePawn);
    s->trade_knight = weight_read(values, OptionId::TradeKnight);
    s->trade_bishop = weight_read(values, OptionId::TradeBishop);
    s->trade_rook = weight_read(values, OptionId::TradeRook);
    s->trade_queen = weight_read(values, OptionId::TradeQueen);
    s->drawish_material = options_flag(values, OptionId::DrawishMaterial);
}

MaterialTable *material_table_create() {
    MaterialTable *table = static_cast<MaterialTable *>(memory_alloc(sizeof(MaterialTable)));
    material_table_clear(table);
    return table;
}

void material_table_clear(MaterialTable *table) { memset(table, 0, sizeof *table); }

static SideCounts material_side_counts(const Board *board, Colour colour) {
    // The census index of a piece kind plus the colour gives that side's count, so no square is
    // scanned.
    const int *n = board->census;
    return SideCounts{n[PawnIndex + colour], n[KnightIndex + colour], n[BishopIndex + colour], n[RookIndex + colour],
                      n[QueenIndex + colour]};
}

// Whether side s, against opponent o, has too little to win with reasonable play, and whether
// it cannot win at all (a lone minor, or two knights). Only positions where s has no pawn
// qualify; o's pawns do not matter.
static int material_drawish(const SideCounts &s, const SideCounts &o, int *cannot_win) {
    *cannot_win = 0;
    if (s.pawns > 0) return 0;
    int minors = s.knights + s.bishops;
    int pieces = minors + s.rooks + s.queens;
    int o_minors = o.knights + o.bishops;
    if (pieces == 1) {
        // A lone queen is held by two rooks, by a rook and a minor piece, or by three minor
        // pieces.
        if (s.queens == 1) return o.rooks >= 2 || (o.rooks >= 1 && o_minors >= 1) || o_minors >= 3;
        if (s.rooks == 1) return o_minors >= 1;
        *cannot_win = 1;
        // Neither queen nor rook, so the single piece is a knight or a bishop.
        return 1;
    }
    if (pieces == 2) {
        if (s.queens == 1 && minors == 1) return o.queens >= 1 || o.rooks >= 2;
        if (s.rooks == 2) return o.queens >= 1 || (o.rooks >= 1 && o_minors >= 1) || o_minors >= 3;
        if (s.rooks == 1 && minors == 1) return o.rooks >= 1 || o_minors >= 2;
        if (s.bishops == 2) return o.rooks >= 1 || o.bishops >= 1;
        if (s.knights == 2) {
            *cannot_win = 1;
            return 1;
        }
        if (s.bishops == 1 && s.knights == 1) return o.rooks >= 1 || o_minors >= 1;
    }
    // Reached by a bare king, by three or more pieces, and by two queens or queen and rook. A bare
    // king thus reports neither drawish nor unable to win.
    return 0;
}

void material_compute(const MaterialSettings *settings, const Board *board, MaterialEntry *entry) {
    const SideCounts w = material_side_counts(board, White);
    const SideCounts b = material_side_counts(board, Black);

    // Phase: 0 with the units of the initial position (or more), PHASE_MAX with none left.
    int p = PHASE_UNITS_START - PHASE_UNITS_MINOR * (w.knights + w.bishops + b.knights + b.bishops) -
            PHASE_UNITS_ROOK * (w.rooks + b.rooks) - PHASE_UNITS_QUEEN * (w.queens + b.queens);
    // Promotions can bring more than 62 units: a third queen with everything else still there
    // gives 62 - 71 = -9, taken as 0.
    if (p < 0) p = 0;
    // Adding half the divisor rounds to nearest: with one rook gone, p is 5 and 1280 / 62 = 20.6
    // becomes 21.
    int phase = (PHASE_MAX * p + PHASE_UNITS_START / 2) / PHASE_UNITS_START;

    int64_t value[2];
    for (int stage = 0; stage < 2; stage++) {
        value[stage] = settings->pawn[stage] * (w.pawns - b.pawns) + settings->knight[stage] * (w.knights - b.knights) +
                       settings->bishop[stage] * (w.bishops - b.bishops) + settings->rook[stage] * (w.rooks - b.rooks) +
                       settings->queen[stage] * (w.queens - b.queens);
    }

    // Knights gain and rooks lose with many own pawns: 6.25 and 12.5 per pawn above five.
    if (settings->pawn_correction) {
        // The count multiplies before the division, so truncation happens once per piece kind:
        // with 8 pawns two knights gain 600 / 16 = 37 and two rooks lose 600 / 8 = 75. Below five
        // pawns the signs turn: with 3 pawns a knight loses 12 and a rook gains 25.
        int correction = w.knights * (100 * w.pawns - 500) / 16 - w.rooks * (100 * w.pawns - 500) / 8 -
                         b.knights * (100 * b.pawns - 500) / 16 + b.rooks * (100 * b.pawns - 500) / 8;
        value[0] += correction;
        value[1] += correction;
    }

    for (int stage = 0; stage < 2; stage++) {
        // Only the number of bishops counts, not their square colours, and a third bishop adds
        // nothing more.
        if (w.bishops >= 2) value[stage] += settings->bishop_pair[stage];
        if (b.bishops >= 2) value[stage] -= settings->bishop_pair[stage];
    }

    int white_cannot_win = 0, black_cannot_win = 0;
    int white_drawish = material_drawish(w, b, &white_cannot_win);
    int black_drawish = material_drawish(b, w, &black_cannot_win);

    // The side ahead gains from keeping its pawns and from the other side having fewer pieces.
    if (settings->trade_bonus) {
        // The lead is judged on the blended balance, with pawn correction and bishop pair already
        // in it. At exactly 0 nobody is ahead and no bonus applies.
        int64_t v = (value[1] * phase + value[0] * (PHASE_MAX - phase)) / PHASE_MAX;
        if (v != 0) {
            int64_t t;
            if (v > 0)
                t = w.pawns * settings->trade_pawn - b.knights * settings->trade_knight -
                    b.bishops * settings->trade_bishop - b.rooks * settings->trade_rook -
                    b.queens * settings->trade_queen;
            else
                t = b.pawns * settings->trade_pawn - w.knights * settings->trade_knight -
                    w.bishops * settings->trade_bishop - w.rooks * settings->trade_rook -
                    w.queens * settings->trade_queen;
            // t is a percentage of the lead, and v carries the sign: with t = 20, a lead of 300
            // adds 60 and one of -300 adds -60. A negative t, from many enemy pieces left, shrinks
            // the lead instead.
            int64_t bonus = v * t / 100;
            value[0] += bonus;
            value[1] += bonus;
        }
    }

    // An advantage that the material cannot convert is worth a tenth. The second test reads
    // the endgame value as the first left it.
    if (settings->drawish_material) {
        // The sign of the endgame value alone decides, yet both values are cut, the trade bonus
        // included. Division truncates towards zero (325 becomes 32), so a positive value never
        // turns negative and at most one of the two cuts applies.
        if (white_drawish && value[1] > 0) {
            value[0] /= 10;
            value[1] /= 10;
        }
        if (black_drawish && value[1] < 0) {
            value[0] /= 10;
            value[1] /= 10;
        }
    }

    int flags = 0;
    if (white_cannot_win) flags |= MAT_FLAG_WHITE_CANNOT_WIN;
    if (black_cannot_win) flags |= MAT_FLAG_BLACK_CANNOT_WIN;
    int w_pieces = w.knights + w.bishops + w.rooks + w.queens;
    int b_pieces = b.knights + b.bishops + b.rooks + b.queens;
    // Queen against queen or rook against rook, without pawns; queen against rook does not
    // qualify.
    int lone_major_each = w.pawns == 0 && b.pawns == 0 && w_pieces == 1 && b_pieces == 1 &&
                          ((w.queens == 1 && b.queens == 1) || (w.rooks == 1 && b.rooks == 1));
    if ((white_cannot_win && black_cannot_win) || lone_major_each) flags |= MAT_FLAG_DRAW;
    // Counts cannot tell whether the bishops stand on opposite colours, so the flag says no more
    // than that each side has just one.
    if (w.bishops == 1 && b.bishops == 1 && w.knights + w.rooks + w.queens + b.knights + b.rooks + b.queens == 0)
        flags |= MAT_FLAG_BISHOP_EACH;

    entry->flags = static_cast<uint8_t>(flags);
    entry->phase = static_cast<int16_t>(phase);
    // The sums are 64 bits wide and the fields 16, so they are narrowed only here, after all the
    // arithmetic.
    entry->opening = weight_saturate16(value[0]);
    entry->endgame = weight_saturate16(value[1]);
}

void material_probe(const MaterialSettings *settings, MaterialTable *table, const Board *board, MaterialEntry *entry) {
    // The mask selects a valid slot because the slot count is a power of two: a key ending in 0x34
    // goes to slot 52.
    MaterialSlot *slot = &table->slots[board->material_key & (MATERIAL_TABLE_SLOTS - 1)];
    if (slot->key == board->material_key) {
        *entry = slot->entry;
        return;
    }
    // The settings matter only on a miss; a hit returns the values of whichever settings filled
    // the slot.
    material_compute(settings, board, entry);
    slot->key = board->material_key;
    slot->entry = *entry;
}
