/*
 * Turns a game into judged moves by searching its positions and comparing each with the next. The
 * jobs draw runs of positions from a shared AnalyseWork, and each fills its own slots of
 * GameAnalysis::positions. Once the threads are joined, the classification reads neighbouring
 * positions, then the accuracies are taken from the verdicts. A position's value and expected
 * score are from its side to move, so whatever compares two plies or speaks for White must flip
 * them first.
 */
#include "analysis.h"

#include <math.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "game/san.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "platform/clock.h"
#include "search/driver.h"
#include "search/reports.h"
#include "search/value.h"
#include "search/win_draw_loss.h"

// Sizes the thread array in analyse_game, which cuts larger job counts down to it.
constexpr int JOBS_MAX = 256;

const char *analyse_class_name(MoveClass kind) {
    switch (kind) {
    case MoveClass::Good: return "good";
    case MoveClass::Book: return "book";
    case MoveClass::Forced: return "forced";
    case MoveClass::Inaccuracy: return "inaccuracy";
    case MoveClass::Mistake: return "mistake";
    case MoveClass::Blunder: return "blunder";
    }
    return "";
}

Colour analyse_mover(const PgnGame *game, int k) { return (k & 1) ? colour_other(game->start.side) : game->start.side; }

// Adding one when Black starts makes the number rise after Black's move. From move 12 with Black
// to move, k = 0 gives 12 + 1/2 = 12, and k = 1, White's reply, gives 12 + 2/2 = 13.
int analyse_move_number(const PgnGame *game, int k) {
    return game->start_move_number + (k + (game->start.side == Black)) / 2;
}

static int expected_per_mille(int value, const Board *board) {
    const WinDrawLoss chances = wdl_from_score(value, wdl_material(board));
    return chances.win + chances.draw / 2;
}

// The two sides' expected scores sum to 1000, so Black's 400 is White's 600.
int analyse_white_expected(const PgnGame *game, const GameAnalysis *analysis, int k) {
    const int expected = analysis->positions[k].expected;
    return analyse_mover(game, k) == White ? expected : 1000 - expected;
}

void analyse_eval_text(int value, Colour mover, char *out, int size) {
    if (value_is_mate_score(value)) {
        const int moves = value_mate_moves(value);
        snprintf(out, (size_t)size, "#%d", mover == White ? moves : -moves);
        return;
    }
    const int white = mover == White ? value : -value;
    // The sign is written apart from the digits because integer division would lose it: -35 / 100
    // is 0, yet the text must be "-0.35".
    snprintf(out, (size_t)size, "%s%d.%02d", white < 0 ? "-" : "", (white < 0 ? -white : white) / 100,
             (white < 0 ? -white : white) % 100);
}

// SAN depends on the position, so each move is written first and then played on a private copy;
// the caller's board stays as it was. size must be at least 1, as the terminator is stored at
// once.
void analyse_line_text(const PgnGame *game, int ply, const Board *board, const PvLine *line, int plies, char *out,
                       int size) {
    static thread_local Board copy;
    board_copy(&copy, board);
    int length = 0;
    out[0] = '\0';
    for (int k = 0; k < plies && line->moves[k] != MoveNone; k++) {
        const Colour mover = copy.side;
        char san[SAN_TEXT_CAPACITY], word[32];
        san_write(&copy, line->moves[k], san, sizeof san);
        const int number = analyse_move_number(game, ply + k);
        // White's moves carry a number, and so does a line's first move: one that begins with
        // Black's reads "24... Kb8 25. Qxd4".
        if (mover == White || k == 0)
            snprintf(word, sizeof word, "%s%d%s %s", k > 0 ? " " : "", number, mover == White ? "." : "...", san);
        else
            snprintf(word, sizeof word, " %s", san);
        const int n = (int)strlen(word);
        // A move that does not fit with its terminator is left out whole, so the text never ends
        // inside a move.
        if (length + n + 1 > size) break;
        memcpy(out + length, word, (size_t)n + 1);
        length += n;
        UndoRecord undo;
        move_play(&copy, line->moves[k], &undo);
    }
}

// One position: searched with the limits, or its end of play noted.
static void analyse_position(Engine *e, const Board *board, const AnalyseLimits *limits, PositionResult *result) {
    static thread_local Board copy;
    board_copy(&copy, board);
    MoveList legal;
    movegen_legal(&copy, &legal);
    *result = PositionResult{};
    result->legal_moves = legal.count;
    pv_reset(&result->pv);
    // Mate scores 0 for the side to move, hence 1000 for the player who gave it; stalemate is 500
    // for both. best, depth and nodes keep their cleared values.
    if (legal.count == 0) {
        result->terminal = 1;
        result->value = board_in_check(&copy) ? -SCORE_MATE : 0;
        result->expected = board_in_check(&copy) ? 0 : 500;
        return;
    }
    SearchContext *c = &e->search;
    board_copy(&c->request.board, board);
    search_reset(c);
    c->request.outlets = SearchOutlets{nullptr, nullptr, nullptr};
    SearchLimits *l = &c->request.limits;
    // The limits can be combined; one that is zero or less is not set here.
    if (limits->depth > 0) {
        l->depth_capped = 1;
        l->depth_cap = limits->depth;
    }
    if (limits->nodes > 0) {
        l->node_capped = 1;
        l->node_cap = limits->nodes;
    }
    if (limits->movetime_ms > 0) {
        l->timed = 1;
        l->hard_time = limits->movetime_ms / 1000.0;
        // The soft time lies beyond the hard one, so the hard time decides: 1500 ms gives 1.5 s
        // hard and 7.5 s soft.
        l->soft_time = 5 * l->hard_time;
    }
    search_run(c);
    report_refresh_progress(c);
    const BestResult *best = &c->main_thread.best;
    result->value = report_value(c, best);  // the tables' result where they rank the root
    result->best = best->move;
    pv_assign(&result->pv, &best->pv);
    result->depth = best->depth;
    result->nodes = c->progress.nodes;
    result->expected = expected_per_mille(result->value, board);
}

// The work shared by the jobs: runs of positions handed out in order.
struct AnalyseWork {
    const PgnGame *game;
    const AnalyseLimits *limits;
    GameAnalysis *analysis;
    AnalyseProgress progress;
    int runs;
    // The next run to hand out; the atomic increment gives each run to exactly one job.
    std::atomic<int> next_run;
    // Guards done and keeps the progress callbacks one at a time.
    std::mutex progress_lock;
    int done;
};

static void analyse_job(Engine *e, AnalyseWork *work) {
    static thread_local Board board;
    const int positions = work->game->ply_count + 1;
    // A job stops when it draws a number past the last run, so faster jobs simply take more runs.
    for (int run; (run = work->next_run.fetch_add(1)) < work->runs;) {
        const int first = run * ANALYSE_RUN_PLIES;
        // The last run may be short: 25 positions make the runs 0..9, 10..19 and 20..24.
        const int end = first + ANALYSE_RUN_PLIES < positions ? first + ANALYSE_RUN_PLIES : positions;
        // Starting each run afresh keeps its results independent of which engine took it and what
        // that engine searched before.
        search_new_game(&e->search);
        pgn_position_after(work->game, first, &board);
        for (int k = first; k < end; k++) {
            // Only the run's first position is set up from the game; the others follow by playing
            // the move that leads to them.
            if (k > first) {
                UndoRecord undo;
                move_play(&board, work->game->plies[k - 1].move, &undo);
            }
            analyse_position(e, &board, work->limits, &work->analysis->positions[k]);
            // The result above needs no lock, since no two jobs share an index. The lock is held
            // through the callback, so a slow callback holds up the other jobs.
            std::lock_guard<std::mutex> hold(work->progress_lock);
            work->done++;
            if (work->progress.position_done != nullptr)
                work->progress.position_done(work->progress.owner, work->done, positions);
        }
    }
}

void analyse_game(Engine *const *engines, int jobs, const PgnGame *game, const AnalyseLimits *limits,
                  AnalyseProgress progress, GameAnalysis *analysis) {
    Timer timer;
    timer_clear(&timer);
    timer_begin(&timer);
    analysis->ply_count = game->ply_count;
    AnalyseWork work;
    work.game = game;
    work.limits = limits;
    work.analysis = analysis;
    work.progress = progress;
    // Rounded up, and counting the position before the first move: 80 plies are 81 positions, so 9
    // runs.
    work.runs = (game->ply_count + 1 + ANALYSE_RUN_PLIES - 1) / ANALYSE_RUN_PLIES;
    work.next_run.store(0);
    work.done = 0;
    if (jobs > work.runs) jobs = work.runs;
    if (jobs > JOBS_MAX) jobs = JOBS_MAX;
    // A single job runs on the calling thread.
    if (jobs <= 1) {
        analyse_job(engines[0], &work);
    } else {
        std::thread threads[JOBS_MAX];
        for (int j = 0; j < jobs; j++) threads[j] = std::thread(analyse_job, engines[j], &work);
        // work lives on this stack frame, so the threads must have finished before it is read or
        // goes away.
        for (int j = 0; j < jobs; j++) threads[j].join();
    }
    timer_end(&timer);
    analysis->seconds = timer_wall_seconds(&timer);
    analysis->nodes = 0;
    for (int k = 0; k <= game->ply_count; k++) analysis->nodes += analysis->positions[k].nodes;
    // Must wait for all the runs, because a move's two positions can belong to different ones.
    analyse_classify(game, analysis);
}

// A move's accuracy from the mover's expected score before and after it, in per cent, by the
// formula lichess publishes: 103.1668 exp(-0.04354 (before - after)) - 3.1669, within 0..100.
static double move_accuracy(double before, double after) {
    if (after >= before) return 100;
    // A loss of 20 points gives 103.1668 × 0.4186 - 3.1669, about 40; a loss of 100 falls below
    // zero and is raised to 0.
    const double accuracy = 103.1668 * exp(-0.04354 * (before - after)) - 3.1669;
    return accuracy < 0 ? 0 : accuracy > 100 ? 100 : accuracy;
}

// Divides by count, not count - 1; count must be at least 1.
static double standard_deviation(const double *values, int count) {
    double mean = 0, squares = 0;
    for (int i = 0; i < count; i++) mean += values[i];
    mean /= count;
    for (int i = 0; i < count; i++) squares += (values[i] - mean) * (values[i] - mean);
    return sqrt(squares / count);
}

// Each side's accuracy as lichess computes a game's: the mean of the volatility-weighted mean
// and the harmonic mean of its moves' accuracies. A move's weight is the standard deviation
// of White's expected score (in per cent) over a window of positions around it, within
// 0.5..12; the window is a tenth of the game, 2 to 8 positions.
static void side_accuracies(const PgnGame *game, GameAnalysis *analysis) {
    const int n = game->ply_count;
    static thread_local double white[PGN_PLIES_MAX + 1];
    for (int k = 0; k <= n; k++) white[k] = analyse_white_expected(game, analysis, k) / 10.0;
    int window = n / 10;
    window = window < 2 ? 2 : window > 8 ? 8 : window;
    double weighted[2] = {0, 0}, weights[2] = {0, 0}, inverse[2] = {0, 0};
    int counted[2] = {0, 0};
    for (int i = 0; i < n; i++) {
        const MoveVerdict *verdict = &analysis->moves[i];
        if (verdict->kind == MoveClass::Book || verdict->kind == MoveClass::Forced) continue;
        // Window i: the first window for the first window - 2 moves, then sliding.
        int from = i - (window - 2);
        if (from < 0) from = 0;
        if (from + window > n + 1) from = n + 1 - window;
        if (from < 0) from = 0;
        const int size = from + window <= n + 1 ? window : n + 1 - from;
        double weight = standard_deviation(white + from, size);
        weight = weight < 0.5 ? 0.5 : weight > 12 ? 12 : weight;
        const Colour side = analyse_mover(game, i);
        weighted[side] += verdict->accuracy * weight;
        weights[side] += weight;
        // An accuracy below 1 counts as 1 here, which keeps the reciprocal finite.
        inverse[side] += 1.0 / (verdict->accuracy < 1 ? 1 : verdict->accuracy);
        counted[side]++;
    }
    // Accuracies 100 and 50 of equal weight have a mean of 75 and a harmonic mean of 66.7, giving
    // about 70.8. The test for no counted moves also avoids dividing by zero.
    for (int side = 0; side < 2; side++)
        analysis->accuracy[side] = counted[side] == 0
                                       ? -1
                                       : (weighted[side] / weights[side] + counted[side] / inverse[side]) / 2;
}

void analyse_classify(const PgnGame *game, GameAnalysis *analysis) {
    const int n = game->ply_count;
    // A game with a FEN tag gets no book moves.
    const int book_start = pgn_tag(game, "FEN") == nullptr;
    for (int side = 0; side < 2; side++)
        for (int kind = 0; kind < 3; kind++) analysis->counts[side][kind] = 0;
    for (int i = 0; i < n; i++) {
        const PositionResult *before = &analysis->positions[i], *after = &analysis->positions[i + 1];
        MoveVerdict *verdict = &analysis->moves[i];
        // The position after the move is scored for the opponent, hence the flip. With 600 before
        // and 550 for the opponent after, the mover keeps 450: a drop of 150, an inaccuracy.
        const int expected_before = before->expected, expected_after = 1000 - after->expected;
        const int best_played = game->plies[i].move == before->best;
        int drop = expected_before - expected_after;
        // The two scores come from separate searches and can disagree, so an apparent gain, or a
        // loss on the engine's own choice, counts as nothing.
        if (drop < 0 || best_played) drop = 0;
        verdict->drop = drop;
        verdict->accuracy = move_accuracy(expected_before / 10.0, (expected_before - drop) / 10.0);
        // A value below the negative bound means the opponent is still being mated, so the mate
        // was not missed.
        verdict->missed_mate = !best_played && before->value > SCORE_MATE_BOUND && !(after->value < -SCORE_MATE_BOUND);
        // The order matters: a forced move is never blamed, book comes before the missed mate
        // test, and the drops are tried from the largest down.
        if (before->legal_moves == 1)
            verdict->kind = MoveClass::Forced;
        else if (book_start && i < ANALYSE_BOOK_PLIES && drop < DROP_INACCURACY)
            verdict->kind = MoveClass::Book;
        else if (drop >= DROP_BLUNDER)
            verdict->kind = MoveClass::Blunder;
        else if (drop >= DROP_MISTAKE)
            verdict->kind = MoveClass::Mistake;
        else if (drop >= DROP_INACCURACY || verdict->missed_mate)
            verdict->kind = MoveClass::Inaccuracy;
        else
            verdict->kind = MoveClass::Good;
        // Relies on the enum's order: Inaccuracy, Mistake and Blunder become 0, 1 and 2, and the
        // kinds before them go negative and are not counted.
        const int kind = (int)verdict->kind - (int)MoveClass::Inaccuracy;
        if (kind >= 0) analysis->counts[analyse_mover(game, i)][kind]++;
    }
    side_accuracies(game, analysis);
}
