/*
 * Translates a Board's piece and pawn lists into bitboards for the prober, and win/draw/loss
 * results into search scores; tablebase_probe returns the raw result, so the scoring is left to
 * its caller.
 */
#include "tablebase/probes.h"

void tablebase_position(const Board *board, TablebasePosition *pos) {
    *pos = TablebasePosition{};
    for (int c = Black; c <= White; c++) {
        uint64_t *own = c == White ? &pos->white : &pos->black;
        for (int i = 0; i < board->piece_list_len[c]; i++) {
            const int sq = board->piece_list[c][i];
            const int piece = board->cells[sq];
            const uint64_t bit = 1ULL << sq_index(sq);
            *own |= bit;
            if (piece_is_king(piece))
                pos->kings |= bit;
            else if (piece_is_queen(piece))
                pos->queens |= bit;
            else if (piece_is_rook(piece))
                pos->rooks |= bit;
            else if (piece_is_bishop(piece))
                pos->bishops |= bit;
            else
                pos->knights |= bit;
        }
        for (int i = 0; i < board->pawn_list_len[c]; i++) {
            const uint64_t bit = 1ULL << sq_index(board->pawn_list[c][i]);
            *own |= bit;
            pos->pawns |= bit;
        }
    }
    pos->rule50 = (unsigned)board->quiet_plies;
    pos->castling = (unsigned)board->castle_rights;
    // 0 can stand for no target, since index 0 is a corner square and never an en-passant one.
    pos->ep = board->ep_target != SquareNone ? (unsigned)sq_index(board->ep_target) : 0;
    pos->white_to_move = board->side == White;
}

// Height makes near wins and late losses score better: at height 5 a win is 19995 and a loss
// -19995. Any other wdl gives 0, so a failed probe must be ruled out before the call.
int tablebase_value(int wdl, int use_rule50, int height) {
    switch (wdl) {
    case TABLEBASE_WIN: return SCORE_TABLEBASE_WIN - height;
    case TABLEBASE_CURSED_WIN: return use_rule50 ? SCORE_TABLEBASE_CURSED : SCORE_TABLEBASE_WIN - height;
    case TABLEBASE_BLESSED_LOSS: return use_rule50 ? -SCORE_TABLEBASE_CURSED : -SCORE_TABLEBASE_WIN + height;
    case TABLEBASE_LOSS: return -SCORE_TABLEBASE_WIN + height;
    default: return 0;
    }
}

// Fathom's win/draw/loss probe fails on a non-zero fifty-move count or on castling rights, so such
// a Board gives TABLEBASE_NONE.
int tablebase_probe(const Board *board) {
    TablebasePosition pos;
    tablebase_position(board, &pos);
    return tblib_probe_wdl(&pos);
}
