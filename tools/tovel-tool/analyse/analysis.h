#pragma once
// The analysis of a game: every position of its main line searched once, each move's loss of
// expected score read from the win/draw/loss model, the moves classified and each side's
// accuracy. The writers (annotated PGN, HTML report, summary) read the GameAnalysis.
#include <cstdint>

#include "game/pgn.h"
#include "protocol/engine.h"
#include "search/pv.h"

// The limits each position is searched with: a depth, a node count or a time (0: not set).
struct AnalyseLimits {
    int depth;
    int64_t nodes;
    int movetime_ms;
};
// The default: a node count, so that a report is the same on every machine and with any
// number of jobs; about two thirds of a second a position on one core of a desktop, a minute
// for a 40-move game.
constexpr int64_t ANALYSE_DEFAULT_NODES = 3000000;

// Positions searched in a row by one engine, its table kept from one to the next; each such
// run starts from an empty table. The runs are the jobs' units of work, and the same for any
// number of jobs, so that a search at a fixed depth or node count gives the same result with
// one job as with eight.
constexpr int ANALYSE_RUN_PLIES = 10;

// Expected-score drops (per mille) from which a move is an inaccuracy, a mistake, a blunder:
// 10, 20 and 30 points of expected score. lichess classifies by drops of 0.1, 0.2 and 0.3 of
// its winning chances (-1..1) read from a curve fitted to its players' games; this engine's
// model, fitted to fast self-play with its many decisive games, is about twice as steep near
// equality, so that 10, 20 and 30 points of its expected score mark about the same losses in
// centipawns there: some 50, 100 and 160 from a level position, where lichess's mark 55, 110
// and 170.
constexpr int DROP_INACCURACY = 100;
constexpr int DROP_MISTAKE = 200;
constexpr int DROP_BLUNDER = 300;
// From the standard start, the moves of the first plies that lose less than an inaccuracy
// count as opening book: neither side is judged on them.
constexpr int ANALYSE_BOOK_PLIES = 8;

enum class MoveClass { Good, Book, Forced, Inaccuracy, Mistake, Blunder };

// The search of one position of the main line, from the side to move's point of view.
struct PositionResult {
    int value;     // centipawns or a mate score (search/value.h)
    int terminal;  // no legal move: checkmated (value -SCORE_MATE) or stalemate (0); not searched
    int legal_moves;
    Move best;
    PvLine pv;
    int depth;
    int64_t nodes;
    int expected;  // the side to move's expected score, per mille: win + draw / 2
};

struct MoveVerdict {
    MoveClass kind;
    int drop;         // expected score given away, per mille (0 for the best move)
    double accuracy;  // 0..100; for a counted move only
    int missed_mate;  // the mover had a forced mate before it and none after
};

struct GameAnalysis {
    int ply_count;
    PositionResult positions[PGN_PLIES_MAX + 1];  // index k: after k plies
    MoveVerdict moves[PGN_PLIES_MAX];
    double accuracy[2];  // by Colour (Black 0, White 1); -1 when no move of the side counted
    int counts[2][3];    // by Colour: inaccuracies, mistakes, blunders
    double seconds;      // wall time of the searches
    int64_t nodes;
};

// Called after each position is searched (from any job's thread, one call at a time).
struct AnalyseProgress {
    void (*position_done)(void *owner, int done, int total);
    void *owner;
};

// Searches every position of the game with engines[0..jobs-1] (jobs >= 1; each its own
// table, set up and with the same options), then classifies the moves.
void analyse_game(Engine *const *engines, int jobs, const PgnGame *game, const AnalyseLimits *limits,
                  AnalyseProgress progress, GameAnalysis *analysis);

// The classification, accuracies and counts from the positions' results (analyse_game ends
// with it).
void analyse_classify(const PgnGame *game, GameAnalysis *analysis);

// A value for White as the PGN eval command writes it: "0.35", "-1.20", "#3", "#-2".
void analyse_eval_text(int value, Colour mover, char *out, int size);
// White's expected score after k plies, per mille.
int analyse_white_expected(const PgnGame *game, const GameAnalysis *analysis, int k);
// The side to move after k plies, and the number of the move it then makes.
Colour analyse_mover(const PgnGame *game, int k);
int analyse_move_number(const PgnGame *game, int k);
const char *analyse_class_name(MoveClass kind);
// Up to plies moves of line, played from board (the position after ply moves of the game), in
// SAN with move numbers: "24. Nc6+ Kb8 25. Qxd4". Always terminated; cut to fit size.
void analyse_line_text(const PgnGame *game, int ply, const Board *board, const PvLine *line, int plies, char *out,
                       int size);  // "inaccuracy", "mistake", "blunder", ...
