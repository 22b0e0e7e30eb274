#pragma once
// Position keys: XOR sums over the PolyGlot Random64 table.
//   0..767   piece on square: 64 x piece index + square index
//   768..771 castling flags 1, 2, 4, 8 (entry 768 + bit number)
//   772..779 en-passant file of the target square
//   780      White to move
// The material key reuses entries 0..191: the k-th piece (k from 0) of piece index i is
// entry 16 x i + k.

#include <stdint.h>

#include "core/square.h"

struct Board;

constexpr int KEY_RANDOMS_COUNT = 781;
constexpr int KEY_CASTLE_BASE = 768;
constexpr int KEY_EP_BASE = 772;
constexpr int KEY_TURN_INDEX = 780;

extern const uint64_t KEY_RANDOMS[KEY_RANDOMS_COUNT];  // generated: key_randoms.cpp
extern const uint64_t (&CASTLE_KEYS)[16];              // built by keys_init alone; a read-only view

// 1 when entry 780 reads as expected (upper half 0xF8D626AA); 0 means the build's 64-bit
// constants or arithmetic are broken, and start-up stops with "broken 64-bit types".
int key_randoms_check();
void keys_init();

static inline uint64_t key_random(int index) { return KEY_RANDOMS[index]; }
static inline uint64_t key_piece(Piece piece, Square sq) { return KEY_RANDOMS[64 * piece_index(piece) + sq_index(sq)]; }
static inline uint64_t key_castle(int rights) { return CASTLE_KEYS[rights]; }
static inline uint64_t key_ep(Square sq) { return KEY_RANDOMS[KEY_EP_BASE + ((sq - 4) & 7)]; }
static inline uint64_t key_turn(Colour colour) { return colour == White ? KEY_RANDOMS[KEY_TURN_INDEX] : 0; }
// XOR of entries 16 i + k for k = 0 .. count - 1.
uint64_t key_census(int piece_index, int count);

uint64_t key_of_board(const Board *board);
uint64_t key_of_pawns(const Board *board);
uint64_t key_of_material(const Board *board);
