#pragma once
// Colours, piece codes and board squares: the three small value types of the chess model,
// the constant tables that convert between their forms, and the step lists of the pieces.
//
// The board is a 16 x 12 grid: file f (0 = a .. 7 = h) is column f + 4 and rank r
// (0 = rank 1 .. 7 = rank 8) is row r + 2, so square = 36 + 16 r + f (a1 = 36, h8 = 155).
// Two border rows lie below and above the board and four border columns on each side, so a
// knight or king step from any real square stays inside 0..191 and lands on OffBoard.
// The square index 0..63 (a1 = 0, file + 8 x rank) indexes every 64-entry table.

#include <stdint.h>

typedef int Colour;
typedef int Piece;
typedef int Square;

// Colours. Every per-colour array has the black row first; the colour bit of a piece is
// colour + 1.
constexpr Colour Black = 0;
constexpr Colour White = 1;
constexpr Colour NoColour = -1;  // side to move of a cleared Board

// Piece-code bits. The two pawns carry different kind bits because their attack direction
// depends on their colour; a queen is a bishop and a rook at once (32 + 64).
constexpr int BlackBit = 1;
constexpr int WhiteBit = 2;
constexpr int BlackPawnBit = 4;
constexpr int WhitePawnBit = 8;
constexpr int KnightBit = 16;
constexpr int DiagonalBit = 32;
constexpr int StraightBit = 64;
constexpr int KingBit = 128;

constexpr Piece BlackPawn = 5;
constexpr Piece WhitePawn = 10;
constexpr Piece BlackKnight = 17;
constexpr Piece WhiteKnight = 18;
constexpr Piece BlackBishop = 33;
constexpr Piece WhiteBishop = 34;
constexpr Piece BlackRook = 65;
constexpr Piece WhiteRook = 66;
constexpr Piece BlackQueen = 97;
constexpr Piece WhiteQueen = 98;
constexpr Piece BlackKing = 129;
constexpr Piece WhiteKing = 130;

// Square contents that are not pieces. OffBoard has no colour bit and is not Empty, so it
// stops every slide and is never taken for a piece; it shares its value with KnightBit, so
// no bare kind test is applied to a square that may be off the board.
constexpr Piece Empty = 0;
constexpr Piece OffBoard = 16;

constexpr int BOARD_SQUARES = 192;
constexpr Square SquareNone = 0;  // no square; the end mark of every square list

// Squares named by castling.
constexpr Square SquareA1 = 36;
constexpr Square SquareC1 = 38;
constexpr Square SquareD1 = 39;
constexpr Square SquareE1 = 40;
constexpr Square SquareF1 = 41;
constexpr Square SquareG1 = 42;
constexpr Square SquareH1 = 43;
constexpr Square SquareA8 = 148;
constexpr Square SquareC8 = 150;
constexpr Square SquareD8 = 151;
constexpr Square SquareE8 = 152;
constexpr Square SquareF8 = 153;
constexpr Square SquareG8 = 154;
constexpr Square SquareH8 = 155;

// Piece index 0..11 = 2 x kind + colour (kinds pawn, knight, bishop, rook, queen, king):
// the row index of every per-piece table (the Board's census among them), and the piece
// order of the PolyGlot key scheme. The named indexes are the black pieces; the white piece
// of a kind is the next index, so kind index + colour is the piece index of either.
constexpr int PawnIndex = 0;
constexpr int KnightIndex = 2;
constexpr int BishopIndex = 4;
constexpr int RookIndex = 6;
constexpr int QueenIndex = 8;
constexpr int KingIndex = 10;
constexpr int PIECE_INDEX_COUNT = 12;
inline constexpr Piece PIECE_CODES[12] = {5, 10, 17, 18, 33, 34, 65, 66, 97, 98, 129, 130};
inline constexpr char PIECE_LETTERS[13] = "pPnNbBrRqQkK";
inline constexpr Piece PAWN_OF_COLOUR[2] = {BlackPawn, WhitePawn};
// Colourless kind of the promotion field 0..3 of a Move: knight, bishop, rook, queen.
inline constexpr int PROMOTION_KINDS[4] = {16, 32, 64, 96};

// Step lists, each ending with 0. Generators walk them in this order, which fixes the order
// of generated moves; the queen and king lists are the same.
inline constexpr int KNIGHT_STEPS[9] = {-33, -31, -18, -14, 14, 18, 31, 33, 0};
inline constexpr int BISHOP_STEPS[5] = {-17, -15, 15, 17, 0};
inline constexpr int ROOK_STEPS[5] = {-16, -1, 1, 16, 0};
inline constexpr int QUEEN_STEPS[9] = {-17, -16, -15, -1, 1, 15, 16, 17, 0};
inline constexpr int KING_STEPS[9] = {-17, -16, -15, -1, 1, 15, 16, 17, 0};

inline constexpr Square SQUARE_OF_INDEX[64] = {
    36,  37,  38,  39,  40,  41,  42,  43,  52,  53,  54,  55,  56,  57,  58,  59,  68,  69,  70,  71,  72,  73,
    74,  75,  84,  85,  86,  87,  88,  89,  90,  91,  100, 101, 102, 103, 104, 105, 106, 107, 116, 117, 118, 119,
    120, 121, 122, 123, 132, 133, 134, 135, 136, 137, 138, 139, 148, 149, 150, 151, 152, 153, 154, 155,
};

// Built by the compiler (square.cpp).
extern const int (&PIECE_INDEX_OF)[256];    // piece code -> piece index, -1 for any other value
extern const int (&INDEX_OF_SQUARE)[192];   // board square -> square index, -1 on the border
extern const int (&LAST_RANK_SQUARE)[192];  // 1 on the 16 real squares of ranks 1 and 8

// Colours.
static inline constexpr Colour colour_other(Colour c) { return c ^ 1; }
static inline constexpr int colour_bit(Colour c) { return c + 1; }
static inline constexpr int piece_has_colour(Piece p, Colour c) { return (p & colour_bit(c)) != 0; }

// Pieces.
static inline int piece_valid(Piece p) { return (unsigned)p <= 255u && PIECE_INDEX_OF[p] != -1; }
static inline constexpr Colour piece_colour(Piece p) { return (p & 3) - 1; }
static inline constexpr Piece pawn_of(Colour c) { return PAWN_OF_COLOUR[c]; }
static inline constexpr int piece_is_pawn(Piece p) { return (p & 12) != 0; }
static inline constexpr int piece_is_knight(Piece p) { return (p & KnightBit) != 0; }
static inline constexpr int piece_is_bishop(Piece p) { return (p & 96) == DiagonalBit; }
static inline constexpr int piece_is_rook(Piece p) { return (p & 96) == StraightBit; }
static inline constexpr int piece_is_queen(Piece p) { return (p & 96) == 96; }
static inline constexpr int piece_is_king(Piece p) { return (p & KingBit) != 0; }
static inline constexpr int piece_is_slider(Piece p) { return (p & 96) != 0; }
static inline int piece_index(Piece p) { return PIECE_INDEX_OF[p]; }
static inline constexpr Piece piece_from_index(int i) { return PIECE_CODES[i]; }
static inline int piece_letter(Piece p) { return PIECE_LETTERS[piece_index(p)]; }
// The code of one of the twelve letters "pPnNbBrRqQkK"; Empty for any other character,
// the NUL character included.
Piece piece_from_letter(int ch);

// Squares.
static inline constexpr Square sq_from_coords(int file, int rank) { return SQUARE_OF_INDEX[file | (rank << 3)]; }
static inline constexpr int sq_file(Square sq) { return (sq - 4) & 7; }
static inline constexpr int sq_rank(Square sq) { return (sq >> 4) - 2; }
static inline int sq_index(Square sq) { return INDEX_OF_SQUARE[sq]; }
static inline constexpr Square sq_from_index(int i) { return SQUARE_OF_INDEX[i]; }
static inline int sq_on_board(Square sq) { return (unsigned)sq <= 191u && INDEX_OF_SQUARE[sq] != -1; }
static inline int sq_on_last_rank(Square sq) { return LAST_RANK_SQUARE[sq]; }
// An en-passant target (rank 3 or 6) <-> the square of the pawn taken there (rank 4 or 5).
static inline constexpr Square sq_ep_partner(Square sq) { return sq ^ 16; }
// 0 for dark squares (a1 is dark), 1 for light ones.
static inline constexpr int sq_shade(Square sq) { return (sq ^ (sq >> 4)) & 1; }

static inline constexpr int sq_file_from_letter(int ch) { return ch - 'a'; }
static inline constexpr int sq_rank_from_digit(int ch) { return ch - '1'; }
static inline constexpr int sq_file_letter(int file) { return file + 'a'; }
static inline constexpr int sq_rank_digit(int rank) { return rank + '1'; }

// Writes e.g. "e4" and a NUL; returns 0 and writes nothing when size is below 3.
int sq_write_text(Square sq, char *buf, int size);
// Reads exactly two characters 'a'..'h', '1'..'8' followed by the end of the text;
// SquareNone otherwise.
Square sq_read_text(const char *text);
