/*
 * Defines the shared all-zero table, with constinit requiring compile-time initialisation.
 */
#include "core/piece_square.h"

constinit const PieceSquareTable PIECE_SQUARE_NONE = {};
