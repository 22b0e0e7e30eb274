#pragma once
// Incremental make and unmake, the null move, and the three cell operations.
//
// The cell operations are the only code that moves pieces: they keep cells, list_slot, the
// piece and pawn lists, census, the occupied set and (in their keyed forms) the keys and
// piece-square sums in step.
// move_play updates every derived field incrementally; move_unplay moves the pieces back
// without hashing and copies the saved scalars back, putting every piece into its former
// list slot, so a position reached by play and unplay generates its moves in the same order.

#include <stdint.h>

#include <type_traits>

#include "core/board.h"
#include "core/move.h"
#include "movegen/game_end.h"

// What move_play saves for move_unplay. capture_* are meaningful only when captured is 1,
// pawn_slot only for a promotion. The null move uses side, ep_target, quiet_plies and key.
struct UndoRecord {
    int captured;
    Square capture_square;  // differs from the destination for en passant
    Piece capture_piece;
    int capture_slot;  // list_slot of the taken piece before the capture
    int pawn_slot;     // pawn-list slot of a promoting pawn
    Colour side;
    int castle_rights;
    Square ep_target;
    int quiet_plies;
    int psq_opening;
    int psq_endgame;
    uint64_t key;
    uint64_t pawn_key;
    uint64_t material_key;
};
static_assert(std::is_trivially_destructible_v<UndoRecord>);

// Key history overflow. Only the repetition scan reads key_history, and it looks back at most
// quiet_plies entries; a clock above 100 is a draw by the fifty-move rule whatever its size,
// so the scan never needs more than 100 entries. Hence:
//  - move_play caps quiet_plies at QUIET_PLIES_CAP (> 100, so no draw result changes);
//  - when history_len reaches KEY_HISTORY_CAPACITY, the history is compacted to its last
//    KEY_HISTORY_KEEP entries (>= QUIET_PLIES_CAP), which holds every entry a scan of the
//    current position can reach, and of every position up to KEY_HISTORY_KEEP - 100 plies
//    back that unmake can return to (far beyond any search depth);
//  - unmake keeps quiet_plies <= history_len: a clock restored after a compaction that no
//    longer fits (possible only for a clock above 100, such as one loaded from a FEN) is
//    lowered to history_len, still above 100 and so still a fifty-move draw.
// The invariant quiet_plies <= history_len therefore holds after every operation.
constexpr int QUIET_PLIES_CAP = 1024;
constexpr int KEY_HISTORY_KEEP = 2048;
static_assert(QUIET_PLIES_CAP > FIFTY_MOVE_PLIES && KEY_HISTORY_KEEP >= QUIET_PLIES_CAP &&
              KEY_HISTORY_KEEP < KEY_HISTORY_CAPACITY);

// Each cell operation has two forms. The plain form changes the squares, the lists and the
// census only; move_unplay uses it and then restores the keys and sums from its record. The
// keyed form, used by move_play, does the same and brings the position key, the pawn key,
// the piece-square sums and the material key up to date.
//
// Removes piece from sq and from its list (later entries shift down one slot).
void cell_vacate(Board *board, Square sq, Piece piece);
void cell_vacate_keyed(Board *board, Square sq, Piece piece);
// Puts piece on the empty square sq, at slot of its list (later entries shift up).
void cell_place(Board *board, Square sq, Piece piece, int slot);
void cell_place_keyed(Board *board, Square sq, Piece piece, int slot);
// Moves piece from one square to an empty square, keeping its list slot.
void cell_shift(Board *board, Square from, Square to, Piece piece);
void cell_shift_keyed(Board *board, Square from, Square to, Piece piece);

// The move must be pseudo-legal with its flags set (generators and move_from_text do this).
void move_play(Board *board, Move move, UndoRecord *undo);
// The position key after the move, computed without playing it, for fetching the child's
// transposition-table entry early. Exact for plain moves and captures; castling, promotion and
// the en-passant target a double push may set are left out (a wrong guess costs one useless
// fetch).
uint64_t move_key_estimate(const Board *board, Move move);
// Takes back the move played with the same record; no other unreverted change in between.
void move_unplay(Board *board, Move move, const UndoRecord *undo);
// The same for walks that read no key, piece-square sum, half-move clock or key history
// (perft): those are left as they were, stale until the matching move_unplay_unkeyed. Pieces,
// lists, side, castling rights and the en-passant target are kept as by move_play, so the
// generators and the legality tests give the same answers.
void move_play_unkeyed(Board *board, Move move, UndoRecord *undo);
void move_unplay_unkeyed(Board *board, Move move, const UndoRecord *undo);
// Passes the turn; quiet_plies becomes 0, so repetition scans never cross a null move.
void move_play_null(Board *board, UndoRecord *undo);
void move_unplay_null(Board *board, const UndoRecord *undo);

// 1 when lists, slots, census, piece-square sums and keys agree with a rebuild of the same
// position (list order aside). Debug builds assert it after every play and unplay.
int move_state_matches_rebuild(const Board *board);
// The same without the keys and sums, asserted by the unkeyed play and unplay.
int move_pieces_match_rebuild(const Board *board);
