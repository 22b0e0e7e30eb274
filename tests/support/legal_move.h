#pragma once
// The move an engine's answer names, when it is one of the position's legal moves.
#include <string>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"

// The move of text when it is legal on board, else MoveNone.
inline Move legal_move(Board *board, const std::string &text) {
    MoveList legal;
    movegen_legal(board, &legal);
    const Move move = move_from_text(board, text.c_str());
    for (int i = 0; i < legal.count; i++)
        if (legal.moves[i] == move && move != MoveNone) return move;
    return MoveNone;
}
