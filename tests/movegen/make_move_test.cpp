// Make and unmake: keys, targets and lists after single moves of each kind (double push, en
// passant, castling, promotion), the null move, exact restoration over long random games,
// agreement with a rebuild after every play, and the bounded key history.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/attack.h"
#include "core/keys.h"
#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "movegen_support.h"
#include "support/perft_file.h"

using movegen_support::board_difference;

namespace {

Board board;

Move play_text(Board *b, const char *text, UndoRecord *undo) {
    Move move = move_from_text(b, text);
    EXPECT_NE(move, MoveNone) << text;
    move_play(b, move, undo);
    return move;
}

// Plays the move named text on b, hands the move and the Board as it stood before to check
// (which looks at b as the move left it), then unplays the move and expects b exactly as
// before; what (the case) names a failure.
template <typename Check>
void play_check_unplay(Board *b, const char *text, Check check, const std::string &what = "") {
    static Board before;  // 35 kB: kept off the stack
    board_copy(&before, b);
    UndoRecord undo;
    const Move move = play_text(b, text, &undo);
    check(move, &before);
    move_unplay(b, move, &undo);
    EXPECT_EQ(board_difference(b, &before), "") << what << " " << text;
}

void play_line(Board *b, const std::vector<const char *> &moves) {
    for (const char *text : moves) {
        UndoRecord undo;
        play_text(b, text, &undo);
    }
}

struct GameStart {
    std::string fen;
    int chess960;
};

// The positions of perft.epd, then those of perft960.epd as Chess960 games.
std::vector<GameStart> perft_fens() {
    std::vector<GameStart> fens;
    for (int chess960 = 0; chess960 < 2; chess960++) {
        for (const std::string &fen :
             perft_file_fens(chess960 ? TOVEL_TEST_DATA "/perft960.epd" : TOVEL_TEST_DATA "/perft.epd"))
            fens.push_back({fen, chess960});
    }
    return fens;
}

}  // namespace

// Every test gets an Engine of its own (see MovegenTest).
class MakeMoveTest : public movegen_support::MovegenTest {};

TEST_F(MakeMoveTest, DoublePushFromStart) {
    load(&board, START_FEN);
    UndoRecord undo;
    play_text(&board, "e2e4", &undo);
    EXPECT_EQ(board.ep_target, SquareNone);  // no black pawn beside e4
    EXPECT_EQ(board.key, 0x823C9B50FD114196ull);
    EXPECT_EQ(board.quiet_plies, 0);
    EXPECT_EQ(board.history_len, 1);
    EXPECT_EQ(board.key_history[0], 0x463B96181691FC9Cull);
}

TEST_F(MakeMoveTest, EnPassantTargetOnlyBesideAnEnemyPawn) {
    load(&board, START_FEN);
    play_line(&board, {"e2e4", "d7d5", "e4e5", "f7f5"});
    EXPECT_EQ(board.ep_target, sq_from_coords(5, 5));  // f6
    EXPECT_EQ(board.key, key_of_board(&board));
    EXPECT_EQ(board.key ^ key_random(KEY_EP_BASE + 5), [] {
        Board other;
        board_copy(&other, &board);
        other.ep_target = SquareNone;
        return key_of_board(&other);
    }());

    load(&board, START_FEN);
    play_line(&board, {"e2e4", "d7d5", "e4e5", "g8f6"});
    EXPECT_EQ(board.ep_target, SquareNone);
}

// Castling rights lost by moves from and to the corner and king squares.
TEST_F(MakeMoveTest, CastlingRightsAndRookMove) {
    struct Case {
        const char *fen;
        const char *move;
        int rights_after;
    } cases[] = {
        {"r3k2r/6P1/8/8/8/8/1B6/R3K2R w KQkq - 0 1", "b2h8", 15 & ~CastleBlackKing},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1b1", 15 & ~CastleWhiteQueen},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", CastleBlackKing | CastleBlackQueen},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", CastleWhiteKing | CastleWhiteQueen},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", CastleWhiteKing | CastleBlackKing},
    };
    for (const Case &c : cases) {
        load(&board, c.fen);
        play_check_unplay(
            &board, c.move,
            [&](Move, const Board *) {
                EXPECT_EQ(board.castle_rights, c.rights_after) << c.fen << " " << c.move;
                EXPECT_EQ(board.key, key_of_board(&board)) << c.move;
            },
            c.fen);
    }
    load(&board, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    UndoRecord undo;
    play_text(&board, "e1g1", &undo);
    EXPECT_EQ(board.cells[SquareF1], WhiteRook);
    EXPECT_EQ(board.cells[SquareH1], Empty);
    EXPECT_EQ(board.cells[SquareG1], WhiteKing);
    EXPECT_EQ(board.piece_list[White][0], SquareG1);
}

// Chess960 castles end with the king on the g- or c-file and the rook beside it, whatever
// their start squares (the king staying, landing on its rook, or swapping with it); the rook
// keeps its list slot, the rights of that colour go and unplay restores the Board exactly.
TEST_F(MakeMoveTest, Chess960CastlesPlaceKingAndRook) {
    struct Case {
        const char *fen;
        const char *move;
        const char *king_to, *rook_to;
        int rights_after;
    } cases[] = {
        {"1r2k1r1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", "f1g1", "g1", "f1", CastleBlackKing | CastleBlackQueen},
        {"1r2k1r1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", "f1b1", "c1", "d1", CastleBlackKing | CastleBlackQueen},
        {"1r2k1r1/8/8/8/8/8/8/1R3KR1 b GBgb - 0 1", "e8g8", "g8", "f8", CastleWhiteKing | CastleWhiteQueen},
        {"3k4/8/8/8/8/8/8/R5KR w HA - 0 1", "g1h1", "g1", "f1", 0},
        {"3k4/8/8/8/8/8/8/R5KR w HA - 0 1", "g1a1", "c1", "d1", 0},
        {"4k3/8/8/8/8/8/8/RK5R w HA - 0 1", "b1a1", "c1", "d1", 0},
        {"4k3/8/8/8/8/8/8/1RK4R w HB - 0 1", "c1b1", "c1", "d1", 0},
        {"4k3/8/8/8/8/8/8/2RK3R w HC - 0 1", "d1c1", "c1", "d1", 0},
    };
    for (const Case &c : cases) {
        load(&board, c.fen, 1);
        const int rook_from = board.castle_rook[castle_bit_of_target(sq_read_text(c.king_to))];
        const int rook_slot = board.list_slot[rook_from];
        play_check_unplay(
            &board, c.move,
            [&](Move move, const Board *before) {
                EXPECT_TRUE(move_is_castle(move)) << c.fen << " " << c.move;
                const int king_to = sq_read_text(c.king_to), rook_to = sq_read_text(c.rook_to);
                const Colour us = before->side;
                EXPECT_EQ(board.cells[king_to], KingBit | colour_bit(us)) << c.move;
                EXPECT_EQ(board.cells[rook_to], StraightBit | colour_bit(us)) << c.move;
                EXPECT_EQ(board.piece_list[us][0], king_to) << c.move;
                EXPECT_EQ(board.list_slot[rook_to], rook_slot) << c.move;
                if (rook_from != king_to && rook_from != rook_to) {
                    EXPECT_EQ(board.cells[rook_from], Empty) << c.move;
                }
                EXPECT_EQ(board.castle_rights, c.rights_after) << c.move;
                EXPECT_EQ(board.census[piece_index(WhiteRook)], before->census[piece_index(WhiteRook)]) << c.move;
                EXPECT_TRUE(move_state_matches_rebuild(&board)) << c.move;
            },
            c.fen);
    }
}

TEST_F(MakeMoveTest, EnPassantCaptureRemovesThePassedPawn) {
    load(&board, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 20");
    play_check_unplay(&board, "e5d6", [](Move move, const Board *) {
        EXPECT_TRUE(move_is_en_passant(move));
        EXPECT_EQ(board.cells[sq_from_coords(3, 4)], Empty);  // d5
        EXPECT_EQ(board.cells[sq_from_coords(3, 5)], WhitePawn);
        EXPECT_EQ(board.quiet_plies, 0);
        EXPECT_EQ(board.pawn_list_len[Black], 0);
        EXPECT_TRUE(move_state_matches_rebuild(&board));
    });
}

// The taken knight leaves the list first (its gap closed), then the pawn; the queen is
// appended after the last piece, and unplay puts all of them back into their slots.
TEST_F(MakeMoveTest, CapturingPromotionAppendsAndRestores) {
    load(&board, "1n2k1n1/P5P1/8/8/8/8/8/R3K2R w - - 0 1");
    play_check_unplay(&board, "a7b8q", [](Move, const Board *) {
        const int b8 = sq_from_coords(1, 7);
        EXPECT_EQ(board.cells[b8], WhiteQueen);
        EXPECT_EQ(board.piece_list_len[White], 4);
        EXPECT_EQ(board.piece_list[White][3], b8);
        EXPECT_EQ(board.piece_list_len[Black], 2);
        EXPECT_EQ(board.piece_list[Black][1], sq_from_coords(6, 7));  // g8 closed the gap
        EXPECT_EQ(board.pawn_list[White][0], sq_from_coords(6, 6));   // g7
        EXPECT_EQ(board.census[piece_index(WhiteQueen)], 1);
        EXPECT_EQ(board.census[piece_index(WhitePawn)], 1);
        EXPECT_TRUE(move_state_matches_rebuild(&board));
    });
}

TEST_F(MakeMoveTest, NullMoveClearsTargetAndClock) {
    load(&board, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 5 30");
    Board before;
    board_copy(&before, &board);
    UndoRecord undo;
    move_play_null(&board, &undo);
    EXPECT_EQ(board.side, White);
    EXPECT_EQ(board.ep_target, SquareNone);
    EXPECT_EQ(board.quiet_plies, 0);
    EXPECT_EQ(board.history_len, before.history_len + 1);
    EXPECT_EQ(board.key, key_of_board(&board));
    move_unplay_null(&board, &undo);
    EXPECT_EQ(board_difference(&board, &before), "");
}

// Random games from every perft position (standard and Chess960): after each play the incremental state equals a
// rebuild; unplaying the whole game in stack order restores every earlier Board exactly.
TEST_F(MakeMoveTest, RandomGamesRestoreExactly) {
    std::mt19937 random(12345);
    static Board stack[201];
    for (const GameStart &start : perft_fens()) {
        const std::string &fen = start.fen;
        for (int game = 0; game < 12; game++) {
            load(&board, fen.c_str(), start.chess960);
            Move moves[200];
            UndoRecord undos[200];
            int plies = 0;
            for (; plies < 200; plies++) {
                MoveList legal;
                movegen_legal(&board, &legal);
                if (legal.count == 0) break;
                board_copy(&stack[plies], &board);
                moves[plies] = legal.moves[random() % legal.count];
                if (random() % 16 == 0) moves[plies] = MoveNull;
                if (moves[plies] == MoveNull && !board_in_check(&board))
                    move_play_null(&board, &undos[plies]);
                else {
                    if (moves[plies] == MoveNull) moves[plies] = legal.moves[0];
                    move_play(&board, moves[plies], &undos[plies]);
                }
                ASSERT_TRUE(move_state_matches_rebuild(&board)) << fen << " ply " << plies;
            }
            while (plies-- > 0) {
                if (moves[plies] == MoveNull)
                    move_unplay_null(&board, &undos[plies]);
                else
                    move_unplay(&board, moves[plies], &undos[plies]);
                ASSERT_EQ(board_difference(&board, &stack[plies]), "") << fen << " ply " << plies;
            }
        }
    }
}

// Every legal move two plies deep in every perft position: keys, sums and counts after play
// equal a rebuild, and unplay restores the Board.
TEST_F(MakeMoveTest, IncrementalStateMatchesRebuildInPerftTrees) {
    static Board before, inner;
    for (const GameStart &start : perft_fens()) {
        const std::string &fen = start.fen;
        load(&board, fen.c_str(), start.chess960);
        board_copy(&before, &board);
        MoveList first;
        movegen_legal(&board, &first);
        for (int i = 0; i < first.count; i++) {
            UndoRecord undo;
            move_play(&board, first.moves[i], &undo);
            ASSERT_TRUE(move_state_matches_rebuild(&board)) << fen << " " << movegen_support::move_text(first.moves[i]);
            board_copy(&inner, &board);
            MoveList second;
            movegen_legal(&board, &second);
            for (int j = 0; j < second.count; j++) {
                UndoRecord undo2;
                move_play(&board, second.moves[j], &undo2);
                ASSERT_TRUE(move_state_matches_rebuild(&board))
                    << fen << " " << movegen_support::move_text(first.moves[i]) << " "
                    << movegen_support::move_text(second.moves[j]);
                move_unplay(&board, second.moves[j], &undo2);
                ASSERT_EQ(board_difference(&board, &inner), "");
            }
            move_unplay(&board, first.moves[i], &undo);
            ASSERT_EQ(board_difference(&board, &before), "");
        }
    }
}

// The unkeyed play of every legal move two plies deep in every perft position moves the pieces
// as move_play does: with the fields it leaves alone (keys, sums, clock, history) taken over,
// the two Boards are equal; and its unplay restores the Board.
TEST_F(MakeMoveTest, UnkeyedPlayMovesAsPlay) {
    static Board keyed, unkeyed, compared, before;
    auto same_but_keys = [](const Board *played, const Board *plain) {
        board_copy(&compared, plain);
        compared.quiet_plies = played->quiet_plies;
        compared.history_len = played->history_len;
        compared.psq_opening = played->psq_opening;
        compared.psq_endgame = played->psq_endgame;
        compared.key = played->key;
        compared.pawn_key = played->pawn_key;
        compared.material_key = played->material_key;
        memcpy(compared.key_history, played->key_history, sizeof compared.key_history);
        return board_difference(&compared, played);
    };
    for (const GameStart &start : perft_fens()) {
        load(&keyed, start.fen.c_str(), start.chess960);
        board_copy(&unkeyed, &keyed);
        board_copy(&before, &keyed);
        MoveList first;
        movegen_legal(&keyed, &first);
        for (int i = 0; i < first.count; i++) {
            UndoRecord undo_keyed, undo_unkeyed;
            move_play(&keyed, first.moves[i], &undo_keyed);
            move_play_unkeyed(&unkeyed, first.moves[i], &undo_unkeyed);
            ASSERT_EQ(same_but_keys(&keyed, &unkeyed), "")
                << start.fen << " " << movegen_support::move_text(first.moves[i]);
            MoveList second;
            movegen_legal(&keyed, &second);
            for (int j = 0; j < second.count; j++) {
                UndoRecord undo2_keyed, undo2_unkeyed;
                move_play(&keyed, second.moves[j], &undo2_keyed);
                move_play_unkeyed(&unkeyed, second.moves[j], &undo2_unkeyed);
                ASSERT_EQ(same_but_keys(&keyed, &unkeyed), "")
                    << start.fen << " " << movegen_support::move_text(first.moves[i]) << " "
                    << movegen_support::move_text(second.moves[j]);
                move_unplay(&keyed, second.moves[j], &undo2_keyed);
                move_unplay_unkeyed(&unkeyed, second.moves[j], &undo2_unkeyed);
            }
            move_unplay(&keyed, first.moves[i], &undo_keyed);
            move_unplay_unkeyed(&unkeyed, first.moves[i], &undo_unkeyed);
            ASSERT_EQ(board_difference(&unkeyed, &before), "") << start.fen;
        }
    }
}

// The key guessed before a move is the key after it for every plain move and capture (the
// guess leaves out castling, promotion and the target a double push may set).
TEST_F(MakeMoveTest, KeyEstimateMatchesPlainMovesAndCaptures) {
    int plain = 0;
    for (const GameStart &start : perft_fens()) {
        load(&board, start.fen.c_str(), start.chess960);
        MoveList list;
        movegen_legal(&board, &list);
        for (int i = 0; i < list.count; i++) {
            const Move move = list.moves[i];
            if (move_is_castle(move) || move_is_promotion(move) || move_is_en_passant(move)) continue;
            const uint64_t guess = move_key_estimate(&board, move);
            UndoRecord undo;
            move_play(&board, move, &undo);
            if (board.ep_target == SquareNone) {
                EXPECT_EQ(guess, board.key) << start.fen << " " << movegen_support::move_text(move);
                plain++;
            }
            move_unplay(&board, move, &undo);
        }
    }
    EXPECT_GT(plain, 100);
}

// A game far longer than the key history: the history never overflows, the clock stays
// within it, the kept entries are the most recent keys, and repetitions are still found.
TEST_F(MakeMoveTest, LongGameKeepsHistoryBounded) {
    load(&board, START_FEN);
    const char *shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::vector<uint64_t> keys;
    for (int ply = 0; ply < 3 * KEY_HISTORY_CAPACITY; ply++) {
        keys.push_back(board.key);
        UndoRecord undo;
        play_text(&board, shuffle[ply % 4], &undo);
        ASSERT_LE(board.history_len, KEY_HISTORY_CAPACITY);
        ASSERT_LE(board.quiet_plies, board.history_len);
    }
    EXPECT_EQ(board.quiet_plies, QUIET_PLIES_CAP);
    for (int i = 1; i <= board.history_len; i++)
        ASSERT_EQ(board.key_history[board.history_len - i], keys[keys.size() - i]) << i;
    EXPECT_TRUE(board_is_draw(&board));

    play_line(&board, {"e2e4", "g8f6", "g1f3"});
    EXPECT_EQ(board.quiet_plies, 2);
    EXPECT_FALSE(board_is_draw(&board));
    play_line(&board, {"f6g8", "f3g1", "g8f6", "g1f3"});
    EXPECT_TRUE(board_is_draw(&board));  // the position after e4 Nf6 Nf3, four plies back

    // Unplaying across a compaction keeps the clock within the history.
    load(&board, START_FEN);
    for (int ply = 0; ply < KEY_HISTORY_CAPACITY - 2; ply++) {
        UndoRecord undo;
        play_text(&board, shuffle[ply % 4], &undo);
    }
    UndoRecord undos[8];
    Move moves[8];
    for (int k = 0; k < 8; k++) moves[k] = play_text(&board, shuffle[(KEY_HISTORY_CAPACITY - 2 + k) % 4], &undos[k]);
    for (int k = 7; k >= 0; k--) {
        move_unplay(&board, moves[k], &undos[k]);
        ASSERT_LE(board.quiet_plies, board.history_len);
    }

    // A loaded clock near the capacity, played past a compaction and taken back to the root:
    // the clock stays within the history and above 100 (still a fifty-move draw).
    load(&board, "4k3/8/8/8/8/8/8/4K2R w - - 4090 1");
    const char *rook[] = {"h1h2", "e8d8", "h2h1", "d8e8"};
    UndoRecord rook_undos[12];
    Move rook_moves[12];
    for (int k = 0; k < 12; k++) rook_moves[k] = play_text(&board, rook[k % 4], &rook_undos[k]);
    EXPECT_LT(board.history_len, KEY_HISTORY_CAPACITY);
    for (int k = 11; k >= 0; k--) {
        move_unplay(&board, rook_moves[k], &rook_undos[k]);
        ASSERT_LE(board.quiet_plies, board.history_len);
        ASSERT_GT(board.quiet_plies, 100);
    }
    EXPECT_TRUE(board_is_draw(&board));
}
