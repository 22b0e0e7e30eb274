#include "eval/pawns.h"

#include <string.h>

#include "core/board.h"
#include "core/square_sets.h"
#include "eval/weights.h"
#include "platform/memory.h"

namespace {

struct PawnSlot {
    uint64_t key;  // full pawn key the entry was computed for
    PawnEntry entry;
};

}  // namespace

struct PawnTable {
    PawnSlot slots[PAWN_TABLE_SLOTS];
};

void pawn_settings_read(PawnSettings *settings, const OptionValues *values) {
    settings->doubled_opening = weight_read(values, OptionId::DoubledPawn);
    settings->doubled_endgame = weight_read(values, OptionId::DoubledPawnEndgame);
}

PawnTable *pawn_table_create() {
    PawnTable *table = static_cast<PawnTable *>(memory_alloc(sizeof(PawnTable)));
    pawn_table_clear(table);
    return table;
}

void pawn_table_clear(PawnTable *table) {
    memset(table, 0, sizeof *table);
    // Every pawnless position has pawn key 0 and so matches the zeroed slot 0: store the true
    // pawnless entry there (no score, lowest ranks 7) instead of zero lowest ranks.
    table->slots[0].entry.lowest_rank[Black] = 7;
    table->slots[0].entry.lowest_rank[White] = 7;
}

// Pawn sets are read from one side's point of view: White's as they stand, Black's turned
// by rank (a byte swap), so that in both the side's pawns advance towards higher ranks and a
// pawn's rank is its relative rank.
static inline SquareSet pawn_north(SquareSet set) { return set << 8; }
static inline SquareSet pawn_south(SquareSet set) { return set >> 8; }
// Each square moved one file towards a, or towards h; nothing leaves the board.
static inline SquareSet pawn_west(SquareSet set) { return (set >> 1) & ~FILE_H_SQUARES; }
static inline SquareSet pawn_east(SquareSet set) { return (set << 1) & ~FILE_A_SQUARES; }
// The squares beside a square of set on the same rank.
static inline SquareSet pawn_beside(SquareSet set) { return pawn_west(set) | pawn_east(set); }
// The set with every square above (below) one of its squares on the same file.
static inline SquareSet pawn_fill_north(SquareSet set) {
    set |= set << 8;
    set |= set << 16;
    return set | set << 32;
}
static inline SquareSet pawn_fill_south(SquareSet set) {
    set |= set >> 8;
    set |= set >> 16;
    return set | set >> 32;
}
// The squares of every rank up to rank r.
static inline SquareSet pawn_ranks_up_to(int r) { return (SquareSet{1} << (8 * r + 8)) - 1; }

// The scores of one side's pawns, own against other (both seen from the side, as above).
static void pawn_side_scores(const PawnSettings *settings, SquareSet own, SquareSet other, int *opening, int *endgame) {
    const SquareSet all = own | other;
    const SquareSet own_files = pawn_fill_south(pawn_fill_north(own));
    const SquareSet own_beside = pawn_beside(own);
    const SquareSet attacked = pawn_south(pawn_beside(other));  // an enemy pawn takes there

    // Doubled: an own pawn stands behind it. Open: no enemy pawn ahead on its file. Front:
    // no own pawn ahead on its file. Isolated: no own pawn on either neighbouring file.
    const SquareSet doubled = own & pawn_fill_north(pawn_north(own));
    const SquareSet open = own & ~pawn_fill_south(pawn_south(other));
    const SquareSet front = own & ~pawn_fill_south(pawn_south(own));
    const SquareSet isolated = own & ~pawn_beside(own_files);

    // Backward: every own pawn on the neighbouring files stands ahead of it, unless it can
    // catch up safely: one step when the nearest of them is one rank ahead, two from the
    // starting rank when it is two ahead, over squares free of pawns and not attacked by an
    // enemy pawn, from a square not attacked either.
    const SquareSet behind_all = own & ~isolated & ~pawn_fill_north(own_beside);
    const SquareSet step_safe = ~all & ~attacked;
    const SquareSet one_step = ~attacked & pawn_south(step_safe);
    const SquareSet two_steps = one_step & pawn_south(pawn_south(step_safe));
    const SquareSet catch_up_one = behind_all & pawn_south(own_beside) & one_step;
    const SquareSet catch_up_two = behind_all & RANK_SQUARES[1] & ~pawn_south(own_beside) &
                                   pawn_south(pawn_south(own_beside)) & two_steps;
    const SquareSet backward = behind_all & ~catch_up_one & ~catch_up_two;

    // Passed: open, the front pawn of its file, and no enemy pawn ahead on a neighbouring file
    // (one level with it does not stop it).
    const SquareSet passed = open & front & ~pawn_fill_south(pawn_south(pawn_beside(other)));

    int op = 0, eg = 0;
    op -= 16 * set_count(backward & open) + 8 * set_count(backward & ~open);
    eg -= 10 * set_count(backward);
    op -= settings->doubled_opening * set_count(doubled);
    eg -= settings->doubled_endgame * set_count(doubled);
    op -= 20 * set_count(isolated & open) + 10 * set_count(isolated & ~open);
    eg -= 20 * set_count(isolated);
    for (SquareSet set = passed; set != 0; set &= set - 1) {
        const int r = set_lowest(set) >> 3;
        op += CANDIDATE_ENDGAME[r];
        eg += PASSED_ENDGAME[r];
    }

    // Candidate passed: open, the front pawn of its file, not passed, at least as many own
    // pawns defending its square as enemy pawns attacking it, and helpers on the neighbouring
    // files (at or behind its rank) against the enemy pawns still ahead of it there.
    for (SquareSet set = open & front & ~passed; set != 0; set &= set - 1) {
        const int index = set_lowest(set);
        const SquareSet bit = SquareSet{1} << index;
        const int defenders = ((own & pawn_south(pawn_west(bit))) != 0) + ((own & pawn_south(pawn_east(bit))) != 0);
        const int attackers = ((other & pawn_north(pawn_west(bit))) != 0) + ((other & pawn_north(pawn_east(bit))) != 0);
        if (defenders < attackers) continue;
        const int r = index >> 3;
        const SquareSet up_to = pawn_ranks_up_to(r);
        int count = 0;
        const SquareSet file = FILE_A_SQUARES << (index & 7);
        const SquareSet beside[2] = {pawn_west(file), pawn_east(file)};
        for (const SquareSet neighbour : beside) {
            const SquareSet helpers = own & neighbour, enemies = other & neighbour;
            const int several_helpers = (helpers & (helpers - 1)) != 0;
            const int several_enemies = (enemies & (enemies - 1)) != 0;
            if (helpers & up_to) count += 1 + (several_helpers && !(helpers & ~up_to));
            if (enemies & ~up_to) count -= 1 + (several_enemies && !(enemies & up_to));
        }
        if (count >= 0) {
            op += CANDIDATE_OPENING[r];
            eg += CANDIDATE_ENDGAME[r];
        }
    }
    *opening = op;
    *endgame = eg;
}

// The squares of one colour's pawns.
static inline SquareSet pawn_set(const Board *board, Colour c) {
    SquareSet set = 0;
    for (int i = 0; i < board->pawn_list_len[c]; i++) set |= sq_bit(board->pawn_list[c][i]);
    return set;
}

void pawn_compute(const PawnSettings *settings, const Board *board, PawnEntry *entry) {
    const SquareSet white = pawn_set(board, White), black = pawn_set(board, Black);
    int white_opening, white_endgame, black_opening, black_endgame;
    pawn_side_scores(settings, white, black, &white_opening, &white_endgame);
    pawn_side_scores(settings, __builtin_bswap64(black), __builtin_bswap64(white), &black_opening, &black_endgame);
    // Doubled-pawn weights set far beyond their range can push a score past 16 bits.
    entry->opening = weight_saturate16((int64_t)white_opening - black_opening);
    entry->endgame = weight_saturate16((int64_t)white_endgame - black_endgame);
    entry->lowest_rank[Black] = static_cast<uint8_t>(black != 0 ? set_lowest(__builtin_bswap64(black)) >> 3 : 7);
    entry->lowest_rank[White] = static_cast<uint8_t>(white != 0 ? set_lowest(white) >> 3 : 7);
}

void pawn_prefetch(const PawnTable *table, const Board *board) {
    __builtin_prefetch(&table->slots[board->pawn_key & (PAWN_TABLE_SLOTS - 1)]);
}

void pawn_probe(const PawnSettings *settings, PawnTable *table, const Board *board, PawnEntry *entry) {
    PawnSlot *slot = &table->slots[board->pawn_key & (PAWN_TABLE_SLOTS - 1)];
    if (slot->key == board->pawn_key) {
        *entry = slot->entry;
        return;
    }
    pawn_compute(settings, board, entry);
    slot->key = board->pawn_key;
    slot->entry = *entry;
}
