#pragma once
// The 16-bit move, its UCI text, and fixed-capacity move lists with one value per move.
//
// Move bits:  0..5  to (square index)       6..11 from (square index)
//            12..13 promotion kind 0..3 (knight, bishop, rook, queen); for a plain move
//                   bit 12 marks a pawn's two-square advance
//            14..15 flag: 0 plain, 1 castle (the king's move), 2 promotion,
//                   3 en passant (the capturing pawn's move to the target square)

#include <stdint.h>

#include <type_traits>

#include "core/board.h"
#include "core/square.h"

typedef uint16_t Move;

// The fields of the layout above.
constexpr int MOVE_TARGET_BITS = 0x003F;
constexpr int MOVE_ORIGIN_SHIFT = 6;
constexpr int MOVE_ORIGIN_BITS = 0x0FC0;
constexpr int MOVE_PROMOTION_SHIFT = 12;   // the promotion kind field, 2 bits
constexpr int MOVE_SPECIAL_BITS = 0xF000;  // the promotion kind field and the flag together

constexpr Move MoveNone = 0;
constexpr Move MoveNull = 11;  // a1 -> d2 as fields; never a real move
constexpr Move MoveDoublePush = 0x1000;
constexpr Move MoveCastle = 0x4000;
constexpr Move MovePromote = 0x8000;
constexpr Move PromoteKnight = 0x8000;
constexpr Move PromoteBishop = 0x9000;
constexpr Move PromoteRook = 0xA000;
constexpr Move PromoteQueen = 0xB000;
constexpr Move MoveEnPassant = 0xC000;
constexpr int MOVE_FLAG_MASK = 0xC000;
constexpr int MOVE_FLAG_HIGH_BIT = 0x8000;  // set for a promotion (flag 2) and en passant (flag 3)

// Values of the promotion kind field (index of PROMOTION_KINDS).
constexpr int PromotionFieldKnight = 0;
constexpr int PromotionFieldBishop = 1;
constexpr int PromotionFieldRook = 2;
constexpr int PromotionFieldQueen = 3;

static inline constexpr int move_valid(int move) {
    return (unsigned)move <= 0xFFFFu && move != MoveNone && move != MoveNull;
}
static inline Move move_build(Square from, Square to) {
    return (Move)((sq_index(from) << MOVE_ORIGIN_SHIFT) | sq_index(to));
}
static inline Move move_build_flagged(Square from, Square to, int flags) {
    return (Move)(move_build(from, to) | flags);
}
static inline constexpr Square move_origin(Move move) {
    return sq_from_index((move & MOVE_ORIGIN_BITS) >> MOVE_ORIGIN_SHIFT);
}
static inline constexpr Square move_target(Move move) { return sq_from_index(move & MOVE_TARGET_BITS); }
// The promotion kind field, 0..3 (PromotionField...); for a plain move bit 0 is the double push.
static inline constexpr int move_promotion_field(Move move) { return (move >> MOVE_PROMOTION_SHIFT) & 3; }
static inline constexpr int move_promotion_kind(Move move) { return PROMOTION_KINDS[move_promotion_field(move)]; }
static inline constexpr int move_is_special(Move move) { return (move & MOVE_FLAG_MASK) != 0; }
static inline constexpr int move_is_castle(Move move) { return (move & MOVE_FLAG_MASK) == MoveCastle; }
static inline constexpr int move_is_promotion(Move move) { return (move & MOVE_FLAG_MASK) == MovePromote; }
static inline constexpr int move_is_en_passant(Move move) { return (move & MOVE_FLAG_MASK) == MoveEnPassant; }

// A Chess960 castle may have its own rook on the king's destination; it captures nothing.
static inline int move_is_capture(const Board *board, Move move) {
    return move_is_en_passant(move) || (board->cells[move_target(move)] != Empty && !move_is_castle(move));
}
// Promotion, en passant, or a capture.
static inline int move_is_tactical(const Board *board, Move move) {
    return (move & MOVE_FLAG_HIGH_BIT) != 0 || (board->cells[move_target(move)] != Empty && !move_is_castle(move));
}
static inline Piece move_mover(const Board *board, Move move) { return board->cells[move_origin(move)]; }
// For en passant the other colour's pawn (5 and 10 swap under XOR 15); Empty for a quiet move.
static inline Piece move_victim(const Board *board, Move move) {
    return move_is_en_passant(move) ? board->cells[move_origin(move)] ^ 15 : board->cells[move_target(move)];
}
static inline Piece move_promotion_piece(const Board *board, Move move) {
    return move_is_promotion(move) ? move_promotion_kind(move) | colour_bit(board->side) : Empty;
}

// UCI long algebraic text ("e2e4", "e7e8q", "null"), a castle as the king's move (e1g1);
// returns 0 without writing when size is below 6.
int move_to_text(Move move, char *buf, int size);
// The text as the Board's game writes it: in a Chess960 game a castle is the king taking its
// own rook (e1h1, b1a1; the Board gives the rook's square), otherwise as move_to_text. Any
// Board of the same game will do, since a game's castling rooks never change.
int move_write_text(const Board *board, Move move, char *buf, int size);
// Parses UCI text against the Board, adding the flags the Board implies (castle, en
// passant, double push); MoveNone when the text does not parse. No legality check. A castle
// is read as the king's two-square move, or in a Chess960 game as the king taking its own
// rook that still holds its right (where a two-square king move is a plain move).
Move move_from_text(const Board *board, const char *text);

constexpr int MOVE_LIST_CAPACITY = 256;

// A valid list has count below 256, so the slot at index count exists (the sort writes a
// sentinel there).
struct MoveList {
    int count;
    Move moves[MOVE_LIST_CAPACITY];
    int16_t values[MOVE_LIST_CAPACITY];
};
static_assert(std::is_trivially_destructible_v<MoveList>);

static inline int movelist_valid(const MoveList *list) {
    return list != nullptr && list->count >= 0 && list->count < MOVE_LIST_CAPACITY;
}
static inline void movelist_clear(MoveList *list) { list->count = 0; }
// No capacity check: generators never exceed 255 entries.
static inline void movelist_push(MoveList *list, Move move) {
    list->moves[list->count] = move;
    list->values[list->count] = 0;
    list->count++;
}
void movelist_copy(MoveList *dst, const MoveList *src);
// Takes move out of the list, the others keeping their order and values. Returns 0 when the
// list does not hold it.
int movelist_remove(MoveList *list, Move move);
// Puts move first, with its value, the others keeping their order; nothing when the list does
// not hold it.
void movelist_to_front(MoveList *list, Move move);
// Highest value first; equal values keep their relative order.
void movelist_sort(MoveList *list);
// The value of a move already picked: below every score a list is given.
constexpr int16_t MovePicked = INT16_MIN;
// Returns the move of highest value not yet picked (the earliest among equals) and marks it
// picked; MoveNone once every move is. The moves stay where they are, so a node that stops
// after its first move moves nothing in the list.
Move movelist_pick_best(MoveList *list);
// Takes a list's moves in the order movelist_pick_best gives them, at less cost when many are
// taken: the first MOVE_PICK_SCANS picks scan the list (a node that stops early moves nothing),
// then the list is sorted once, the picked moves sinking to its end, and read in turn.
constexpr int MOVE_PICK_SCANS = 1;
struct MovePicker {
    int scans_left;  // picks still made by a scan
    int next;        // once sorted, the index of the next move; -1 before
};
static inline void movepicker_start(MovePicker *picker) {
    picker->scans_left = MOVE_PICK_SCANS;
    picker->next = -1;
}
// MoveNone once every move is taken.
Move movelist_pick(MoveList *list, MovePicker *picker);
// The move the next pick returns when the list is already sorted; MoveNone otherwise, or when
// none is left.
static inline Move movelist_peek(const MoveList *list, const MovePicker *picker) {
    const int next = picker->next;
    return next >= 0 && next < list->count && list->values[next] != MovePicked ? list->moves[next] : MoveNone;
}
// value = -(from index x 256 + to index x 4 + kind): sorting then orders the moves by
// origin, destination and kind.
void movelist_value_by_code(MoveList *list);
