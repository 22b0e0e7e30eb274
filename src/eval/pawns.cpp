#include "eval/pawns.h"

#include <string.h>

#include "core/board.h"
#include "eval/weights.h"
#include "platform/memory.h"

namespace {

struct PawnSlot {
    uint64_t key;  // full pawn key the entry was computed for
    PawnEntry entry;
};

}  // namespace

struct PawnTable {
    PawnSlot slots[PawnTableSlots];
};

static int candidate_opening_entries[8];
const int (&CandidateOpening)[8] = candidate_opening_entries;
static int candidate_endgame_entries[8];
const int (&CandidateEndgame)[8] = candidate_endgame_entries;
static int passed_endgame_entries[8];
const int (&PassedEndgame)[8] = passed_endgame_entries;

static int doubled_opening = 0;
static int doubled_endgame = 0;

void pawn_rank_table_fill(int *table, int a, int b) {
    table[0] = 0;
    table[7] = 0;
    for (int i = 0; i < 6; i++) table[i + 1] = ((25 * a + (b - a) * i * i) * 2 + 25) / 50;
}

void pawn_setup() {
    doubled_opening = eval_weight("Doubled Pawn");
    doubled_endgame = eval_weight("Doubled Pawn (Endgame)");
    pawn_rank_table_fill(candidate_opening_entries, 5, 25);   // 0, 5, 6, 8, 12, 18, 25, 0
    pawn_rank_table_fill(candidate_endgame_entries, 10, 50);  // 0, 10, 12, 16, 24, 36, 50, 0
    // The passed-pawn endgame bonus is exactly twice the candidate endgame bonus:
    // 0, 20, 24, 32, 48, 72, 100, 0. Filling it from the curve (20, 100) would round the
    // middle ranks differently (23, 33, 49, 71); the bonuses are the doubled values.
    for (int i = 0; i < 8; i++) passed_endgame_entries[i] = 2 * candidate_endgame_entries[i];
}

PawnTable *pawn_table_create() {
    PawnTable *table = static_cast<PawnTable *>(my_malloc(sizeof(PawnTable)));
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

// A pawn of colour attacker attacks sq: for White one stands 15 or 17 squares below it, for
// Black 15 or 17 squares above.
static inline int square_attacked_by_pawn(const Board *board, Square sq, Colour attacker) {
    if (attacker == White) return board->cells[sq - 15] == WhitePawn || board->cells[sq - 17] == WhitePawn;
    return board->cells[sq + 15] == BlackPawn || board->cells[sq + 17] == BlackPawn;
}

static inline int square_free_of_pawns(const Board *board, Square sq) { return !piece_is_pawn(board->cells[sq]); }

// At least as many pawns of colour defend sq as enemy pawns attack it.
static inline int square_pawn_support_ok(const Board *board, Square sq, Colour colour) {
    int own = pawn_of(colour), enemy = pawn_of(colour_other(colour));
    int behind = colour == White ? -1 : 1;  // own defenders stand behind, attackers ahead
    int defenders = (board->cells[sq + behind * 15] == own) + (board->cells[sq + behind * 17] == own);
    int attackers = (board->cells[sq - behind * 15] == enemy) + (board->cells[sq - behind * 17] == enemy);
    return defenders >= attackers;
}

void pawn_compute(const Board *board, PawnEntry *entry) {
    // Per colour and file (slot = file + 1, so that the files beside a and h read as empty):
    // highest and lowest relative rank of that colour's pawns there, 0 and 7 when none.
    int high[2][10], low[2][10], lowest[2] = {7, 7};
    int opening[2] = {0, 0}, endgame[2] = {0, 0};
    for (int c = 0; c < 2; c++) {
        for (int g = 0; g < 10; g++) {
            high[c][g] = 0;
            low[c][g] = 7;
        }
        for (int i = 0; i < board->pawn_list_len[c]; i++) {
            int sq = board->pawn_list[c][i];
            int slot = sq_file(sq) + 1;
            int r = c == White ? sq_rank(sq) : 7 - sq_rank(sq);
            if (r > high[c][slot]) high[c][slot] = r;
            if (r < low[c][slot]) low[c][slot] = r;
            if (r < lowest[c]) lowest[c] = r;
        }
    }

    for (int s = 0; s < 2; s++) {
        const int o = colour_other(s);
        const int up = s == White ? 16 : -16;
        // Ranks relative to s; an o pawn on its own relative rank k stands on s's rank 7 - k,
        // so o's lowest rank in s's terms comes from its highest rank in its own, and so on.
        auto s_lo = [&](int g) { return low[s][g]; };
        auto s_hi = [&](int g) { return high[s][g]; };
        auto o_lo = [&](int g) { return 7 - high[o][g]; };
        auto o_hi = [&](int g) { return 7 - low[o][g]; };  // the o pawn farthest from s's home
        for (int i = 0; i < board->pawn_list_len[s]; i++) {
            const int sq = board->pawn_list[s][i];
            const int g = sq_file(sq) + 1;  // slot of the pawn's file
            const int r = s == White ? sq_rank(sq) : 7 - sq_rank(sq);

            const int doubled = r != s_lo(g);  // an own pawn stands behind it
            const int open = r > o_hi(g);      // no enemy pawn ahead on its file
            const int isolated = s_lo(g - 1) == 7 && s_lo(g + 1) == 7;
            int backward = 0;
            if (!isolated) {
                int m = s_lo(g - 1) < s_lo(g + 1) ? s_lo(g - 1) : s_lo(g + 1);
                if (m > r) {
                    // Its neighbours have gone ahead; it is not backward if it can catch up
                    // safely: one step when they are one rank ahead, two from the starting
                    // rank when they are two ahead.
                    backward = 1;
                    const int front = sq + up;
                    if (m == r + 1) {
                        if (!square_attacked_by_pawn(board, sq, o) && square_free_of_pawns(board, front) &&
                            !square_attacked_by_pawn(board, front, o))
                            backward = 0;
                    } else if (r == 1 && m == 3) {
                        const int front2 = front + up;
                        if (!square_attacked_by_pawn(board, sq, o) && square_free_of_pawns(board, front) &&
                            !square_attacked_by_pawn(board, front, o) && square_free_of_pawns(board, front2) &&
                            !square_attacked_by_pawn(board, front2, o))
                            backward = 0;
                    }
                }
            }
            // An enemy pawn level with it on a neighbouring file does not stop it.
            const int passed = open && r == s_hi(g) && r >= o_hi(g - 1) && r >= o_hi(g + 1);
            int candidate = 0;
            if (open && r == s_hi(g) && !passed && square_pawn_support_ok(board, sq, s)) {
                // Helpers on the neighbouring files (at or behind its rank) against enemy
                // pawns that still stand ahead of it there.
                int count = 0;
                for (int h = g - 1; h <= g + 1; h += 2) {
                    if (s_lo(h) <= r) {
                        count++;
                        if (s_hi(h) != s_lo(h) && s_hi(h) <= r) count++;
                    }
                    if (o_hi(h) > r) {
                        count--;
                        if (o_lo(h) != o_hi(h) && o_lo(h) > r) count--;
                    }
                }
                candidate = count >= 0;
            }

            if (backward) {
                opening[s] -= open ? 16 : 8;
                endgame[s] -= 10;
            }
            if (candidate) {
                opening[s] += CandidateOpening[r];
                endgame[s] += CandidateEndgame[r];
            }
            if (doubled) {
                opening[s] -= doubled_opening;
                endgame[s] -= doubled_endgame;
            }
            if (isolated) {
                opening[s] -= open ? 20 : 10;
                endgame[s] -= 20;
            }
            if (passed) {
                opening[s] += CandidateEndgame[r];
                endgame[s] += PassedEndgame[r];
            }
        }
    }

    // Doubled-pawn weights set far beyond their range can push a score past 16 bits.
    entry->opening = eval_saturate16(opening[White] - opening[Black]);
    entry->endgame = eval_saturate16(endgame[White] - endgame[Black]);
    entry->lowest_rank[Black] = static_cast<uint8_t>(lowest[Black]);
    entry->lowest_rank[White] = static_cast<uint8_t>(lowest[White]);
}

void pawn_prefetch(const PawnTable *table, const Board *board) {
    __builtin_prefetch(&table->slots[board->pawn_key & (PawnTableSlots - 1)]);
}

void pawn_probe(PawnTable *table, const Board *board, PawnEntry *entry) {
    PawnSlot *slot = &table->slots[board->pawn_key & (PawnTableSlots - 1)];
    if (slot->key == board->pawn_key) {
        *entry = slot->entry;
        return;
    }
    pawn_compute(board, entry);
    slot->key = board->pawn_key;
    slot->entry = *entry;
}
