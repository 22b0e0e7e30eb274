#pragma once
// The squares a bishop, rook or queen reaches from a square of a given board, as sets
// by square index (core/square_sets.h): every empty square up to the first piece on each ray,
// and that piece's square. The evaluation counts its mobility units on these sets, which the
// reach tables (core/slider_reach.h) give by one lookup per piece kind.

#include "core/slider_reach.h"
#include "core/square_sets.h"

static inline SquareSet mobility_bishop_reach(SquareSet occupied, int index) { return reach_bishop(occupied, index); }

static inline SquareSet mobility_rook_reach(SquareSet occupied, int index) { return reach_rook(occupied, index); }
