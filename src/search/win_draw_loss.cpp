#include "search/win_draw_loss.h"

#include <math.h>

#include "search/value.h"

// P(win) = 1 / (1 + exp(-(s - a) / b)), P(loss) = 1 / (1 + exp((s + a) / b)), the draw the
// rest, where a and b are cubics in t = clamp(material, WDL_MATERIAL_MIN, WDL_MATERIAL_MAX) /
// WDL_MATERIAL_NORM. a is the score at which win and draw are equally likely, b the spread.
// The coefficients (t^0 first) come from scripts/fit-wdl, a maximum-likelihood fit to the
// scores and results of this engine's self-play games (see the README for how they were made).
constexpr int WDL_MATERIAL_MIN = 10;
constexpr int WDL_MATERIAL_MAX = 78;
constexpr double WDL_MATERIAL_NORM = 78.0;
constexpr double WDL_A[4] = {325.702, -1103.813, 1571.154, -745.380};
constexpr double WDL_B[4] = {133.650, -332.995, 648.559, -335.348};
// Beyond this the shares no longer change in per mille, and exp stays in range.
constexpr int WDL_SCORE_LIMIT = 4000;

int wdl_material(const Board *board) {
    const int *census = board->census;
    int total = 0;
    for (int c = 0; c < 2; c++)
        total += census[PawnIndex + c] + 3 * (census[KnightIndex + c] + census[BishopIndex + c]) +
                 5 * census[RookIndex + c] + 9 * census[QueenIndex + c];
    return total;
}

static double wdl_cubic(const double *coeffs, double t) {
    return ((coeffs[3] * t + coeffs[2]) * t + coeffs[1]) * t + coeffs[0];
}

// Per mille chance of a win at score s (a loss: at -s).
static int wdl_win_per_mille(int score, double a, double b) {
    return (int)floor(1000.0 / (1.0 + exp(-((double)score - a) / b)) + 0.5);
}

WinDrawLoss wdl_from_score(int score, int material) {
    if (value_is_mate_score(score)) return score > 0 ? WinDrawLoss{1000, 0, 0} : WinDrawLoss{0, 0, 1000};
    if (score > WDL_SCORE_LIMIT) score = WDL_SCORE_LIMIT;
    if (score < -WDL_SCORE_LIMIT) score = -WDL_SCORE_LIMIT;
    if (material < WDL_MATERIAL_MIN) material = WDL_MATERIAL_MIN;
    if (material > WDL_MATERIAL_MAX) material = WDL_MATERIAL_MAX;
    const double t = material / WDL_MATERIAL_NORM;
    // a > 0 over the whole range keeps win + loss below 1000 before rounding, and each share
    // rounds by at most one half, so the draw share is never negative.
    const double a = wdl_cubic(WDL_A, t), b = wdl_cubic(WDL_B, t);
    const int win = wdl_win_per_mille(score, a, b), loss = wdl_win_per_mille(-score, a, b);
    return WinDrawLoss{win, 1000 - win - loss, loss};
}
