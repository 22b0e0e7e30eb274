/*
 * Holds a Board to its own redundancy: the state kept move by move is compared with a rebuild, and
 * the state after each play and unplay with a snapshot taken on entry. Every check goes through
 * fuzz_require, so the first mismatch ends the process. The engine, the scratch Boards and the
 * evaluation cache are function statics that outlive a single input; the engine has to be set up
 * before its options or evaluation parameters are used.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attack.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "eval/evaluate.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "protocol/startup.h"
#include "protocol/uci.h"

Engine *fuzz_engine_init() {
    // Hash is assigned between the two start-up calls, so the option already holds 1 when
    // startup_lazy_init runs.
    static Engine engine;
    startup_engine(&engine);
    options_assign(&engine.options, OptionId::Hash, "1");
    startup_lazy_init(&engine);
    return &engine;
}

int fuzz_fen_part_accepted(const Engine *e, const char *line) {
    static char copy[UCI_LINE_SIZE];
    // The line must fit UCI_LINE_SIZE with its terminator. Cutting the copy leaves the caller's
    // line whole for the command that parses it next.
    strcpy(copy, line);
    char *fen = strstr(copy, "fen ");
    if (fen == nullptr) return 1;  // the start position
    char *moves = strstr(copy, "moves ");
    // Callers pass lines that begin with "position ", so moves[-1] lies inside the copy.
    if (moves != nullptr) moves[-1] = '\0';  // the FEN ends before the blank of "moves "
    static Board scratch;
    return board_from_fen_checked(&scratch, fen + 4, nullptr, options_flag(&e->options, OptionId::UCIChess960));
}

void fuzz_require(int cond, const char *what) {
    if (cond) return;
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

void fuzz_check_board(const Board *board) {
    fuzz_require(move_state_matches_rebuild(board), "incremental state equals a rebuild");
    fuzz_require(board->census[10] == 1 && board->census[11] == 1, "one king per colour");
    fuzz_require(board->cells[board_king(board, Black)] == BlackKing, "black king at list entry 0");
    fuzz_require(board->cells[board_king(board, White)] == WhiteKing, "white king at list entry 0");
    // A rebuild stores one zero key per quiet ply: a FEN with clock 30 starts with history_len 30,
    // which meets this bound exactly.
    fuzz_require(board->quiet_plies <= board->history_len, "clock inside the key history");
    fuzz_require(board->history_len <= KEY_HISTORY_CAPACITY, "key history inside its capacity");
    fuzz_require(!attack_colour_in_check(board, colour_other(board->side)), "side not to move is not in check");
}

// The lists up to and including their end marks; entries past the mark are scratch.
static int same_lists(const Board *a, const Board *b) {
    for (int c = 0; c < 2; c++) {
        if (a->piece_list_len[c] != b->piece_list_len[c] || a->pawn_list_len[c] != b->pawn_list_len[c]) return 0;
        // The lengths are equal here, so with 3 entries the loop compares 0 to 3, the last being
        // the end mark.
        for (int i = 0; i <= a->piece_list_len[c]; i++)
            if (a->piece_list[c][i] != b->piece_list[c][i]) return 0;
        for (int i = 0; i <= a->pawn_list_len[c]; i++)
            if (a->pawn_list[c][i] != b->pawn_list[c][i]) return 0;
    }
    return 1;
}

// The fields a play and unplay must restore. The key history past history_len is scratch, and
// a compaction of the history (at capacity) legitimately shortens it.
static int same_position(const Board *a, const Board *b) {
    // Slots and lists are compared entry by entry, so an unplay that puts a captured man back at
    // another list position fails even if the cells agree.
    return memcmp(a->cells, b->cells, sizeof a->cells) == 0 &&
           memcmp(a->list_slot, b->list_slot, sizeof a->list_slot) == 0 && same_lists(a, b) &&
           memcmp(a->census, b->census, sizeof a->census) == 0 && a->side == b->side &&
           a->castle_rights == b->castle_rights && a->ep_target == b->ep_target && a->quiet_plies == b->quiet_plies &&
           a->psq_opening == b->psq_opening && a->psq_endgame == b->psq_endgame && a->key == b->key &&
           a->pawn_key == b->pawn_key && a->material_key == b->material_key;
}

void fuzz_exercise_board(const EvalParams *params, Board *board) {
    fuzz_check_board(board);
    static Board before;  // about 35 KB: kept off the fuzzer's stack
    board_copy(&before, board);

    MoveList legal;
    movegen_legal(board, &legal);
    fuzz_require(same_position(board, &before), "movegen_legal leaves the Board unchanged");
    fuzz_require(legal.count < MOVE_LIST_CAPACITY, "legal list below its capacity");
    // Kept from before the play, because board->side names the opponent afterwards.
    const int mover = board->side;
    for (int i = 0; i < legal.count; i++) {
        const Move move = legal.moves[i];
        char text[8];
        fuzz_require(move_write_text(board, move, text, (int)sizeof text) != 0, "move text written");
        fuzz_require(move_from_text(board, text) == move, "move text converts back to the move");
        UndoRecord undo;
        move_play(board, move, &undo);
        fuzz_check_board(board);
        fuzz_require(!attack_colour_in_check(board, mover), "a legal move leaves its king safe");
        // The list was generated for the starting position, so each move has to be taken back
        // before the next is played.
        move_unplay(board, move, &undo);
        fuzz_require(same_position(board, &before), "unplay restores the position");
    }

    static EvalCache cache;
    if (cache.pawns == nullptr) eval_cache_create(&cache);
    const int value = evaluate(params, board, &cache);
    fuzz_require(value >= -EVAL_LIMIT && value <= EVAL_LIMIT, "evaluation inside its limit");
    const int in_check = board_in_check(board);
    // The Board is back at its starting position, so legal.count still applies. Stalemate, with
    // in_check 0 and count 0, must give 0.
    fuzz_require(board_is_checkmate(board) == (in_check && legal.count == 0), "checkmate means in check without moves");
    (void)board_is_draw(board);
    fuzz_require(same_position(board, &before), "position tests leave the Board unchanged");
}
