/*
 * XORs entries of KEY_RANDOMS into keys for a whole position, its pawns and its material, working
 * each out afresh from the Board's lists and counts. Because of the XOR, the order of squares
 * within a list does not matter. keys_init must run before key_of_board, which reads the castling
 * table it fills; the pawn and material keys do without it.
 */
#include "core/keys.h"

#include "core/board.h"

static uint64_t castle_keys_entries[16];
const uint64_t (&CASTLE_KEYS)[16] = castle_keys_entries;

int key_randoms_check() { return (KEY_RANDOMS[KEY_TURN_INDEX] >> 32) == 0xF8D626AAull; }

void keys_init() {
    for (int f = 0; f < 16; f++) {
        uint64_t k = 0;
        for (int b = 0; b < 4; b++)
            if (f & (1 << b)) k ^= KEY_RANDOMS[KEY_CASTLE_BASE + b];
        // Flags 5 (bits 0 and 2) give entry 768 XOR entry 770; no flags give 0.
        castle_keys_entries[f] = k;
    }
}

// Two pieces of index 3 give entries 48 XOR 49; a count of 0 gives 0.
uint64_t key_census(int index, int count) {
    uint64_t k = 0;
    for (int n = 0; n < count; n++) k ^= KEY_RANDOMS[16 * index + n];
    return k;
}

static uint64_t key_of_list(const Board *board, const Square *list) {
    uint64_t k = 0;
    for (; *list != SquareNone; list++) k ^= key_piece(board->cells[*list], *list);
    return k;
}

uint64_t key_of_pawns(const Board *board) {
    return key_of_list(board, board->pawn_list[Black]) ^ key_of_list(board, board->pawn_list[White]);
}

uint64_t key_of_board(const Board *board) {
    uint64_t k = key_of_pawns(board);
    for (int c = Black; c <= White; c++) k ^= key_of_list(board, board->piece_list[c]);
    k ^= key_castle(board->castle_rights);
    // The en-passant field counts as given, whatever its rank and whether a capture exists.
    if (board->ep_target != SquareNone) k ^= key_ep(board->ep_target);
    return k ^ key_turn(board->side);
}

uint64_t key_of_material(const Board *board) {
    uint64_t k = 0;
    for (int i = 0; i < PIECE_INDEX_COUNT; i++) k ^= key_census(i, board->census[i]);
    return k;
}
