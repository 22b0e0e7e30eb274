// The generators against each other over many positions from random games: the cheap tests
// (pin-line legality, evasions, quiet checks, gives-check) must agree with playing the move.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/attack.h"
#include "movegen/checks.h"
#include "movegen/evasions.h"
#include "movegen/generate.h"
#include "movegen/leaf_count.h"
#include "movegen/legality.h"
#include "movegen/make_move.h"
#include "movegen_support.h"
#include "support/perft_file.h"

using movegen_support::list_text;
using movegen_support::sorted_moves;

namespace {

// Random games supply positions, and in each one the fast generators, counters and predicates are
// compared with movegen_legal and with the result of playing the moves. check_games loads a start,
// hands every position to check_position and then plays one random legal move on the same shared
// Board. A position in check is compared on its evasions only; any other goes through the
// legality, tactical and quiet-check comparisons. A fatal failure ends the run, so the first
// disagreement is reported with its start, game and ply.
Board board;

// Once the move is played, b->side is the opponent, so this tells whether the move checks him. The
// answer is taken before the unplay, which hands the Board back for the next move.
int checks_after_play(Board *b, Move move) {
    UndoRecord undo;
    move_play(b, move, &undo);
    int check = attack_colour_in_check(b, b->side);
    move_unplay(b, move, &undo);
    return check;
}

// Returns void because the ASSERT macros leave the function with a plain return.
void check_position(Board *b) {
    std::string where = " in " + movegen_support::fen_text(b);
    CheckInfo info;
    attack_gather(b, &info);
    MoveList legal;
    movegen_legal(b, &legal);
    PawnSets sets;
    pawn_sets_build(b, &sets);
    // The counter answers -1 when the side to move is in check, which keeps that case apart from a
    // true count of 0 in stalemate.
    ASSERT_EQ(movegen_count_legal_unless_checked(b, &sets), info.checker_count != 0 ? -1 : legal.count) << where;
    if (info.checker_count != 0) {
        MoveList evasions;
        movegen_evasions(b, &evasions, &info);
        // Sorted on both sides: evasions must be the same set as the legal moves, but may come in
        // another order.
        ASSERT_EQ(sorted_moves(&evasions), sorted_moves(&legal)) << list_text(&evasions) << where;
        ASSERT_EQ(movegen_has_evasion(b, &info), legal.count > 0) << where;
        return;
    }
    MoveList all, filtered, tactical, tactical_expected, checks, checks_expected;
    movegen_all(b, &all);
    // The filter works in place, so it gets a copy; the unfiltered list is still needed for the
    // counts and loops below.
    movelist_copy(&filtered, &all);
    movelist_keep_legal(b, &filtered, &info);
    ASSERT_EQ(list_text(&filtered), list_text(&legal)) << where;
    ASSERT_EQ(movelist_count_legal(b, &all, &info), legal.count) << where;
    ASSERT_EQ(movegen_count_legal(b, &info), legal.count) << where;
    int one_by_one = 0;
    // Summing the results relies on each one being exactly 0 or 1.
    for (int i = 0; i < all.count; i++) one_by_one += move_is_legal_pinned(b, all.moves[i], &info);
    ASSERT_EQ(one_by_one, legal.count) << where;

    movelist_clear(&tactical_expected);
    movelist_clear(&checks_expected);
    // Walking the moves in generation order gives the expected tactical list an order that can be
    // compared as text. Tactical moves go in unfiltered, since that generator is pseudo-legal too,
    // while quiet checks go in only when legal.
    for (int i = 0; i < all.count; i++) {
        Move move = all.moves[i];
        int gives = checks_after_play(b, move);
        ASSERT_EQ(move_gives_check(b, move), gives) << movegen_support::move_text(move) << where;
        if (move_is_tactical(b, move))
            movelist_push(&tactical_expected, move);
        else if (gives && move_is_legal_pinned(b, move, &info))
            movelist_push(&checks_expected, move);
    }
    movegen_tactical(b, &tactical);
    ASSERT_EQ(list_text(&tactical), list_text(&tactical_expected)) << where;
    // Compared among legal moves: a king step next to the other king "checks" when played.
    movegen_checks(b, &checks);
    // binary_search needs a sorted range. These two assertions come before the legality filter, so
    // an illegal entry must still be a pseudo-legal quiet move.
    std::vector<Move> pseudo = sorted_moves(&all);
    for (int i = 0; i < checks.count; i++) {
        ASSERT_TRUE(std::binary_search(pseudo.begin(), pseudo.end(), checks.moves[i])) << where;
        ASSERT_FALSE(move_is_tactical(b, checks.moves[i])) << where;
    }
    movelist_keep_legal(b, &checks, &info);
    ASSERT_EQ(sorted_moves(&checks), sorted_moves(&checks_expected)) << list_text(&checks) << where;
}

// Every test gets an Engine of its own (see MovegenTest).
class ConsistencyTest : public movegen_support::MovegenTest {
  protected:
    // Random games from the given starts; returns the number of positions checked.
    int check_games(const std::vector<std::string> &fens, int chess960, int games) {
        // A fixed seed makes every run play the same games, so a reported game and ply can be
        // reached again.
        std::mt19937 random(2024);
        int positions = 0;
        for (const std::string &fen : fens) {
            for (int game = 0; game < games; game++) {
                load(&board, fen.c_str(), chess960);
                for (int ply = 0; ply < 80; ply++) {
                    check_position(&board);
                    // An ASSERT inside check_position leaves only that function, so the loop has
                    // to ask for the failure itself and stop.
                    if (::testing::Test::HasFatalFailure()) {
                        ADD_FAILURE() << "from " << fen << " game " << game << " ply " << ply;
                        return positions;
                    }
                    positions++;
                    MoveList legal;
                    movegen_legal(&board, &legal);
                    // Mate or stalemate ends the game, and the modulo below needs a count above
                    // zero.
                    if (legal.count == 0) break;
                    UndoRecord undo;
                    move_play(&board, legal.moves[random() % legal.count], &undo);
                }
            }
        }
        return positions;
    }
};

}  // namespace

TEST_F(ConsistencyTest, GeneratorsAgreeWithPlaying) {
    std::vector<std::string> fens = perft_file_fens(TOVEL_TEST_DATA "/perft.epd");
    fens.push_back("4k3/5b2/8/3pP3/8/1K6/8/8 w - d6 0 1");  // en passant unshielding a diagonal
    fens.push_back("8/8/8/KPp4r/8/8/8/7k w - c6 0 1");      // en passant opening a rank
    fens.push_back("8/2p5/8/KP5r/8/8/8/7k b - - 0 1");      // ... reached by c7c5
    fens.push_back("r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1");
    // One start gives at most 40 games of 80 positions, 3200 in all. The floor catches a run that
    // ended early or checked too little.
    EXPECT_GT(check_games(fens, 0, 40), 10000);
}

// The same over Chess960 games, castling from any start.
TEST_F(ConsistencyTest, GeneratorsAgreeWithPlayingInChess960Games) {
    // With 8 games a start gives at most 640 positions, so passing 10000 takes at least 16 starts
    // from the file.
    EXPECT_GT(check_games(perft_file_fens(TOVEL_TEST_DATA "/perft960.epd"), 1, 8), 10000);
}
