#include "movegen/perft.h"

#include "core/attack.h"
#include "core/move.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/leaf_count.h"
#include "movegen/legality.h"
#include "movegen/make_move.h"
#include "platform/processor.h"

// One ply above the leaves a side not in check counts its legal moves on square sets. Else a
// side in check gets its legal evasions, and a side not in check has its pseudo-legal moves
// pass the cheap legality test, as in the search. No key is read on the way, so the moves are played without
// keeping them.
// Nodes above the last ply between two questions to a PerftCut: a few hundred a second at
// full speed.
constexpr int PERFT_CUT_INTERVAL = 1024;

// With a cut (CUTTABLE), every node above the last ply counts down to the next question, and
// a stopped count returns at once from every level (each level unplays its move first).
// With Instruction the last ply counts by the processor's population-count instruction.
template <bool CUTTABLE, bool Instruction>
static uint64_t perft_node(Board *board, int depth, const PawnSets *sets, PerftCut *cut) {
    if constexpr (CUTTABLE) {
        if (depth > 1 && --cut->countdown <= 0) {
            cut->countdown = PERFT_CUT_INTERVAL;
            if (cut->should_stop(cut->owner)) cut->stopped = 1;
        }
        if (cut->stopped) return 0;
    }
    if (depth == 1) {
        const int count = Instruction ? movegen_count_legal_unless_checked_counting(board, sets)
                                      : movegen_count_legal_unless_checked(board, sets);
        if (count >= 0) return (uint64_t)count;
    }
    CheckInfo info;
    attack_gather(board, &info);
    MoveList list;
    if (info.checker_count != 0) {
        movegen_evasions(board, &list, &info);
        if (depth == 1) return (uint64_t)list.count;
        uint64_t total = 0;
        for (int i = 0; i < list.count; i++) {
            UndoRecord undo;
            PawnSets child;
            move_play_unkeyed(board, list.moves[i], &undo);
            pawn_sets_after_move(board, sets, list.moves[i], &child);
            total += perft_node<CUTTABLE, Instruction>(board, depth - 1, &child, cut);
            move_unplay_unkeyed(board, list.moves[i], &undo);
            if (CUTTABLE && cut->stopped) break;
        }
        return total;
    }
    movegen_all(board, &list);
    movelist_keep_legal(board, &list, &info);
    uint64_t total = 0;
    for (int i = 0; i < list.count; i++) {
        Move move = list.moves[i];
        UndoRecord undo;
        PawnSets child;
        move_play_unkeyed(board, move, &undo);
        pawn_sets_after_move(board, sets, move, &child);
        total += perft_node<CUTTABLE, Instruction>(board, depth - 1, &child, cut);
        move_unplay_unkeyed(board, move, &undo);
        if (CUTTABLE && cut->stopped) break;
    }
    return total;
}

uint64_t movegen_perft(Board *board, int depth) {
    if (depth <= 0) return 1;
    PawnSets sets;
    pawn_sets_build(board, &sets);
    return processor_counts_bits() ? perft_node<false, true>(board, depth, &sets, nullptr)
                                   : perft_node<false, false>(board, depth, &sets, nullptr);
}

uint64_t movegen_perft_cut(Board *board, int depth, PerftCut *cut) {
    if (depth <= 0) return 1;
    PawnSets sets;
    pawn_sets_build(board, &sets);
    return processor_counts_bits() ? perft_node<true, true>(board, depth, &sets, cut)
                                   : perft_node<true, false>(board, depth, &sets, cut);
}
