#pragma once
// The squares a bishop or rook reaches from a square of a given board, by table: every empty
// square up to the first piece on each ray, and that piece's square. The occupied squares that
// matter (the rays' inner squares) are hashed by one multiplication into the square's part of
// a table that holds the reach of every such occupancy, so that a lookup is a mask, a multiply,
// a shift and one read.
//
// The multipliers are fixed numbers found once by a search (scripts/gen_reach_multipliers.py);
// reach_tables_init fills the tables by walks at start-up and checks every slot. A queen
// reaches the union of the two. About 840 KB, read at random: measured against the line
// arithmetic they replace, the lookups win all the same.

#include <stdint.h>

#include "core/square_sets.h"

struct ReachMagic {
    SquareSet mask;          // the rays' squares short of the edge, the square left out
    uint64_t multiplier;     // maps every occupancy of mask to its own slot (or one with the same reach)
    const SquareSet *reach;  // the square's part of the table
    int shift;               // 64 - the number of squares in mask
};

struct ReachTables {
    ReachMagic bishop[64];
    ReachMagic rook[64];
};

// Built once at start-up by reach_tables_init, which alone writes it.
extern const ReachTables &REACH_TABLES;

void reach_tables_init();

static inline SquareSet reach_lookup(const ReachMagic *m, SquareSet occupied) {
    return m->reach[((occupied & m->mask) * m->multiplier) >> m->shift];
}
static inline SquareSet reach_bishop(SquareSet occupied, int index) {
    return reach_lookup(&REACH_TABLES.bishop[index], occupied);
}
static inline SquareSet reach_rook(SquareSet occupied, int index) {
    return reach_lookup(&REACH_TABLES.rook[index], occupied);
}
