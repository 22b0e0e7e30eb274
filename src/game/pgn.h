#pragma once
// The PGN reader: the games of a file in Portable Game Notation, each as its tags, its start
// position and its main line of moves with the comments, NAGs and variations that go with
// them. Read in full: any tags (the seven of the roster and others), SAN in every legal
// spelling (game/san.h), "{}" and ";" comments, "%" escape lines, NAGs and the annotation
// marks of moves, nested variations (kept as their text, not read as moves), results and
// "*", "[FEN]" starts with "[SetUp]", "[Variant \"Chess960\"]" (castling by the rooks of
// the FEN), several games per file, a byte order mark and CRLF line ends. A game with a move
// that cannot be read or played is skipped with a report of where and why; reading goes on
// with the next game.
#include <cstdint>

#include "core/board.h"
#include "core/move.h"

constexpr int PGN_TAGS_MAX = 64;
constexpr int PGN_PLIES_MAX = 1024;
constexpr int PGN_NAGS_MAX = 4;                  // per move; more are dropped
constexpr int PGN_TEXT_CAPACITY = 256 * 1024;    // tag texts, comments and variations of a game
constexpr int PGN_FILE_MAX = 512 * 1024 * 1024;  // bytes of one file
constexpr int PGN_NONE = -1;                     // no text

// A text of the game's pool: an offset into PgnGame::text, or PGN_NONE.
typedef int PgnText;

struct PgnTag {
    PgnText name, value;
};

struct PgnPly {
    Move move;
    PgnText comment;     // the comments after the move, joined by blanks
    PgnText variations;  // the variations after the move, each with its parentheses, verbatim
    int nag_count;
    int nags[PGN_NAGS_MAX];
};

struct PgnGame {
    int number;  // 1 for the first game of the file
    int line;    // the line it starts on
    int tag_count;
    PgnTag tags[PGN_TAGS_MAX];
    Board start;            // the position before the first move (history empty)
    int start_move_number;  // the full-move number of the first move
    PgnText start_comment;  // comments before the first move
    int ply_count;
    PgnPly plies[PGN_PLIES_MAX];
    char result[8];  // "1-0", "0-1", "1/2-1/2" or "*": the termination, else the Result tag
    int text_used;
    char text[PGN_TEXT_CAPACITY];
};

// Where a game was given up.
struct PgnError {
    int game;         // the game's number in the file
    int line;         // the line of the fault
    char token[32];   // the move text or other token at fault (cut short), may be empty
    char reason[96];  // "illegal move: no legal move fits it", "unterminated comment", ...
};

// A file being read: its whole text in memory.
struct PgnReader {
    char *text;
    int64_t size;
    int64_t pos;
    int line;
    int games;  // games begun so far
};

// Opens and reads the file; 0 (with *reason) when it cannot be read.
int pgn_open(PgnReader *reader, const char *path, const char **reason);
// A reader over a copy of text (the tests').
void pgn_open_text(PgnReader *reader, const char *text);
void pgn_close(PgnReader *reader);

enum class PgnRead { End, Game, Skipped };
// The next game of the file into *game: PgnRead::Game; PgnRead::Skipped when the game had a
// fault, described in *error (the reader has then moved past that game); PgnRead::End when
// no game is left.
PgnRead pgn_read_game(PgnReader *reader, PgnGame *game, PgnError *error);

// "game 3, line 41: \"Nxe5\": illegal move: no legal move fits it".
void pgn_error_describe(const PgnError *error, char *out, int size);

// The text at t, or "" for PGN_NONE.
const char *pgn_text(const PgnGame *game, PgnText t);
// The value of the first tag called name, or null.
const char *pgn_tag(const PgnGame *game, const char *name);
// The position after the first plies moves of the main line (0 <= plies <= ply_count), with
// the game's history for the repetition rule.
void pgn_position_after(const PgnGame *game, int plies, Board *board);
