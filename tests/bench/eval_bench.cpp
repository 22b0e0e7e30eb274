// Cost of one evaluate call on ordinary middlegame positions, the material and pawn tables
// warm as they are during a search (each position's entries stay in their slots).
#include <benchmark/benchmark.h>

#include "core/board.h"
#include "eval/evaluate.h"
#include "protocol/startup.h"

namespace {

const char *const MIDDLEGAME_FENS[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQ - 4 6",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ - 0 9",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 2 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bqr1k1/pp1nbppp/2p2n2/3p2B1/3P4/2NBP3/PPQ1NPPP/R3K2R w KQ - 6 10",
    "rn1qkb1r/pp3ppp/2p1pn2/3p1b2/2PP4/1QN1P3/PP3PPP/R1B1KBNR w KQkq - 2 6",
    "r2qkb1r/pp1n1ppp/2p1pn2/3p4/2PP2b1/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 1 6",
    "3r1rk1/pp3ppp/1qn1bn2/2bpp3/8/1PN1PNP1/PBQ1BP1P/R4RK1 b - - 3 12",
    "r1bq1rk1/4bppp/p1np1n2/1p2p3/4P3/1BP2N1P/PP1P1PP1/RNBQR1K1 b - - 0 9",
};
constexpr int POSITION_COUNT = sizeof(MIDDLEGAME_FENS) / sizeof(MIDDLEGAME_FENS[0]);

Board boards[POSITION_COUNT];

// The engine's start-up and one-time initialisation, as the test environment runs them; once
// per process, however often the benchmark library calls the function.
EvalCache cache;
const EvalParams *params;

void setup_once() {
    static int done = 0;
    if (done) return;
    done = 1;
    static Engine engine;
    startup_engine(&engine);
    startup_lazy_init(&engine);
    params = &engine.eval_params;
    eval_cache_create(&cache);
    for (int i = 0; i < POSITION_COUNT; i++) {
        board_from_fen(&boards[i], MIDDLEGAME_FENS[i]);
        board_use_piece_squares(&boards[i], &params->piece_squares);
    }
}

// The whole evaluation: each call gives its position a position key not seen before (the
// evaluation reads the key only to look for a stored score), so no score comes from the
// score table, while the material and pawn entries stay warm.
void BM_Evaluate(benchmark::State &state) {
    setup_once();
    int i = 0;
    uint64_t fresh = 0;
    for (auto _ : state) {
        boards[i].key ^= ++fresh << 32;
        benchmark::DoNotOptimize(evaluate(params, &boards[i], &cache));
        if (++i == POSITION_COUNT) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evaluate);

// A position whose score the table holds, as when a search meets it again.
void BM_EvaluateStored(benchmark::State &state) {
    setup_once();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluate(params, &boards[i], &cache));
        if (++i == POSITION_COUNT) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateStored);

}  // namespace
