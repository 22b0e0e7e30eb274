/*
 * Turns the piece-square settings into one opening and one endgame score for each piece on each
 * square. White's scores are first summed in 64-bit rows from file and rank profiles times their
 * weights, with fixed adjustments for some pawn and knight squares added afterwards. A final pass
 * narrows the sums to 16 bits and writes each one twice, as it stands for White and mirrored and
 * negated for Black, so the two sides differ by sign alone.
 */
#include "eval/pst.h"

#include "core/option_rows.h"
#include "core/square.h"
#include "eval/weights.h"

// Profiles indexed by file (a..h) or rank (1..8).
static const int PAWN_FILE[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
// Used for the file and again for the rank, so a corner counts twice: a1 gives -4 + -4 = -8 steps
// of the centre weight, d4 gives 1 + 1 = 2.
static const int KNIGHT_CENTRE[8] = {-4, -2, 0, 1, 1, 0, -2, -4};
static const int KNIGHT_RANK[8] = {-2, -1, 0, 1, 2, 3, 2, 1};
static const int BISHOP_CENTRE[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
static const int ROOK_FILE[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
static const int QUEEN_CENTRE[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
static const int KING_CENTRE[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
static const int KING_FILE[8] = {5, 5, 0, 0, 0, 0, 5, 5};
static const int KING_RANK[8] = {0, 0, -2, -3, -4, -5, -6, -7};

void pst_build(PieceSquareTable *table, const OptionValues *values) {
    // These weights do not pass through weight_read, so nothing limits them here; int64_t makes
    // the products below 64-bit.
    const int64_t pawn_file = options_number(values, OptionId::PawnFile);
    const int64_t knight_centre = options_number(values, OptionId::KnightCentre);
    const int64_t knight_centre_end = options_number(values, OptionId::KnightCentreEndgame);
    const int64_t knight_rank = options_number(values, OptionId::KnightRank);
    const int64_t knight_back_rank = options_number(values, OptionId::KnightBackRank);
    const int64_t bishop_centre = options_number(values, OptionId::BishopCentre);
    const int64_t bishop_centre_end = options_number(values, OptionId::BishopCentreEndgame);
    const int64_t bishop_back_rank = options_number(values, OptionId::BishopBackRank);
    const int64_t bishop_diagonal = options_number(values, OptionId::BishopDiagonal);
    const int64_t rook_file = options_number(values, OptionId::RookFile);
    const int64_t queen_centre = options_number(values, OptionId::QueenCentre);
    const int64_t queen_centre_end = options_number(values, OptionId::QueenCentreEndgame);
    const int64_t queen_back_rank = options_number(values, OptionId::QueenBackRank);
    const int64_t king_centre_end = options_number(values, OptionId::KingCentreEndgame);
    const int64_t king_file = options_number(values, OptionId::KingFile);
    const int64_t king_rank = options_number(values, OptionId::KingRank);

    // White's rows by kind: pawn 0, knight 1, bishop 2, rook 3, queen 4, king 5 (the kind of
    // piece index PawnIndex + 2 x kind + colour).
    int64_t open[6][64] = {}, end[6][64] = {};
    for (int s = 0; s < 64; s++) {
        // Squares run from a1 = 0, b1 = 1 up to h8 = 63: square 28 gives f = 4 and r = 3, which is
        // e4.
        const int f = s & 7, r = s >> 3;
        open[0][s] = pawn_file * PAWN_FILE[f];

        open[1][s] = knight_centre * (KNIGHT_CENTRE[f] + KNIGHT_CENTRE[r]) + knight_rank * KNIGHT_RANK[r];
        end[1][s] = knight_centre_end * (KNIGHT_CENTRE[f] + KNIGHT_CENTRE[r]);
        if (r == 0) open[1][s] -= knight_back_rank;

        open[2][s] = bishop_centre * (BISHOP_CENTRE[f] + BISHOP_CENTRE[r]);
        end[2][s] = bishop_centre_end * (BISHOP_CENTRE[f] + BISHOP_CENTRE[r]);
        if (r == 0) open[2][s] -= bishop_back_rank;
        if (f == r || f + r == 7) open[2][s] += bishop_diagonal;  // a1-h8 and a8-h1

        open[3][s] = rook_file * ROOK_FILE[f];

        open[4][s] = queen_centre * (QUEEN_CENTRE[f] + QUEEN_CENTRE[r]);
        end[4][s] = queen_centre_end * (QUEEN_CENTRE[f] + QUEEN_CENTRE[r]);
        if (r == 0) open[4][s] -= queen_back_rank;

        end[5][s] = king_centre_end * (KING_CENTRE[f] + KING_CENTRE[r]);
        // Assigned before the file bonus is added; the other order would wipe the bonus out.
        open[5][s] = king_rank * KING_RANK[r];
        if (r <= 1) open[5][s] += king_file * KING_FILE[f];  // the castled-king bonus
    }
    // Central pawns.
    open[0][19] += 10;  // d3
    // These amounts are fixed and no weight scales them: a pawn on d4 scores 20 + 1 x pawn_file.
    open[0][20] += 10;  // e3
    open[0][35] += 10;  // d5
    open[0][36] += 10;  // e5
    open[0][27] += 20;  // d4
    open[0][28] += 20;  // e4
    // Corner knights on a8 and h8.
    open[1][56] -= 50;
    // The mirroring below turns this into +50 for a black knight on h1.
    open[1][63] -= 50;

    int16_t(&entries)[PIECE_INDEX_COUNT][64][2] = table->entries;
    for (int kind = 0; kind < 6; kind++) {
        for (int s = 0; s < 64; s++) {
            // "setoption" checks no range: the sums, formed in 64 bits, saturate to the entry.
            const int16_t o = weight_saturate16(open[kind][s]), e = weight_saturate16(end[kind][s]);
            const int white = PawnIndex + 2 * kind + White, black = PawnIndex + 2 * kind + Black;
            entries[white][s][PhaseOpening] = o;
            entries[white][s][PhaseEndgame] = e;
            // Black mirrors White vertically, negated, so sums read white minus black.
            entries[black][s ^ 56][PhaseOpening] = (int16_t)-o;
            // s ^ 56 flips the rank and keeps the file: 28 (e4) becomes 36 (e5). The negation fits
            // because weight_saturate16 never returns -32768.
            entries[black][s ^ 56][PhaseEndgame] = (int16_t)-e;
        }
    }
}
