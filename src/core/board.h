#pragma once
// The position record, its invariants, the FEN reader, the rebuild of every derived field
// from the square contents, and the in-check test. Checkmate and the draw rules, which need
// the evasion generator, are in movegen/game_end.h. Only this module and make/unmake change a
// Board.

#include <stdint.h>

#include <type_traits>

#include "core/square.h"

constexpr int KeyHistoryCapacity = 4096;
constexpr int PieceListCapacity = 32;  // king, up to 30 other pieces, end mark
constexpr int PawnListCapacity = 16;   // up to 15 pawns, end mark

// Castling flags of castle_rights.
constexpr int CastleWhiteKing = 1;   // K
constexpr int CastleWhiteQueen = 2;  // Q
constexpr int CastleBlackKing = 4;   // k
constexpr int CastleBlackQueen = 8;  // q

inline constexpr char StartFen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Invariants (after board_from_fen, board_rebuild and every make and unmake):
//  1. cells: OffBoard on the 128 border squares, a piece code or Empty on the 64 real ones.
//  2. For an occupied real square s of colour c: pawn_list[c][list_slot[s]] == s for a pawn,
//     piece_list[c][list_slot[s]] == s otherwise; the entry at each list's length is
//     SquareNone.
//  3. piece_list[c][0] is the king of colour c; exactly one king per colour.
//  4. census counts the pieces by piece index.
//  5. psq sums and the three keys equal what board_rebuild computes.
//  6. quiet_plies <= history_len, so a repetition scan stays inside key_history.
// List order: board_rebuild fills each list in square-index order (king first); make and
// unmake keep it (removals shift later entries down, promotions append, unmake restores
// slots). Move generation walks the lists, so this order fixes the order of moves.
struct Board {
    Piece cells[BoardSquares];  // Empty, OffBoard or a piece code
    int list_slot[192];  // slot of an occupied real square in its list, else -1
    Square piece_list[2][PieceListCapacity];
    int piece_list_len[2];  // king included
    Square pawn_list[2][PawnListCapacity];
    int pawn_list_len[2];
    int census[PieceIndexCount];  // by piece index, kings included
    Colour side;
    int castle_rights;
    Square ep_target;  // square passed over by a two-square pawn advance, or SquareNone
    int quiet_plies;  // plies since the last capture or pawn move (or null move)
    int history_len;  // entries of key_history in use
    int psq_opening;  // white minus black, opening piece-square values
    int psq_endgame;  // white minus black, endgame piece-square values
    uint64_t key;
    uint64_t pawn_key;
    uint64_t material_key;
    uint64_t key_history[KeyHistoryCapacity];  // entry k: key before the (k+1)-th recorded move
};
static_assert(std::is_trivially_destructible_v<Board>);
static_assert(std::is_trivially_copyable_v<Board>);

// Every square OffBoard, then the real squares Empty; side NoColour, no castling rights,
// no en-passant target, half-move clock 0. Other fields are left for board_rebuild.
void board_reset(Board *board);
// Loads a FEN text; a text it refuses stops the program through my_error_exit with
// "board_from_fen(): bad FEN (pos=%d)\n".
void board_from_fen(Board *board, const char *fen);
// The same reader without the exit: returns 1 on success; 0 on a refused text, with the
// 0-based position of the offending character in *error_pos (when error_pos is not null).
// The Board's contents are unspecified after a failure.
int board_from_fen_checked(Board *board, const char *fen, int *error_pos);
// Recomputes lists, census, piece-square sums, key history and keys from cells, side,
// castle_rights, ep_target and quiet_plies.
void board_rebuild(Board *board);
void board_copy(Board *dst, const Board *src);

static inline Square board_king(const Board *board, Colour colour) { return board->piece_list[colour][0]; }

int board_in_check(const Board *board);

int psq_sum_opening(const Board *board);
int psq_sum_endgame(const Board *board);
