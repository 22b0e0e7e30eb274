// The PGN reader on hand-made files: what each game reads as, or why it is skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "game/pgn.h"

namespace {

// One line per game: "ok PLIES RESULT FEN-AFTER" or "skipped: ERROR".
std::vector<std::string> read_all(const std::string &text) {
    // One object serves every call and every game, so its fields are read only after a read that
    // returned PgnRead::Game.
    static PgnGame game;  // large: not on the stack
    PgnReader reader;
    pgn_open_text(&reader, text.c_str());
    std::vector<std::string> outcomes;
    PgnError error;
    // The condition does the reading, so the continue below goes straight on to the next game.
    // Only End stops the loop: a skipped game adds its line and the games after it are still read.
    for (PgnRead read; (read = pgn_read_game(&reader, &game, &error)) != PgnRead::End;) {
        if (read == PgnRead::Skipped) {
            char description[256];
            pgn_error_describe(&error, description, sizeof description);
            outcomes.push_back(std::string("skipped: ") + description);
            continue;
        }
        Board board;
        // Playing the moves out to the last ply makes a misread move show in the FEN even when the
        // number of plies is right.
        pgn_position_after(&game, game.ply_count, &board);
        char fen[FEN_TEXT_CAPACITY];
        board_to_fen(&board, fen, sizeof fen);
        outcomes.push_back("ok " + std::to_string(game.ply_count) + " " + game.result + " " + fen);
    }
    pgn_close(&reader);
    return outcomes;
}

const char ROSTER[] =
    "[Event \"e\"]\n[Site \"s\"]\n[Date \"2024.01.01\"]\n[Round \"1\"]\n"
    "[White \"w\"]\n[Black \"b\"]\n[Result \"*\"]\n\n";

// The expected FENs have "-" for the en passant square after 1. d4, where no black pawn can take,
// and move number 1 even when the game starts at move 40.
TEST(PgnReader, ReadsGoodSpellingsAndSkipsFaultyGames) {
    struct Case {
        const char *name;
        std::string text;
        // One entry per game in file order, skipped games included. A comment left open swallows
        // the rest of the text, so the game inside it gets no entry, while a stray ")" costs only
        // its own game.
        std::vector<std::string> outcomes;
    } cases[] = {
        {"moves, comments, NAGs, nested variations and the result",
         std::string(ROSTER) +
             "1. e4 {best by test} e5 $1 2. Nf3 (2. f4 exf4 (2... d5) 3. Nf3) 2... Nc6 ; a rest-of-line comment\n"
             "3. Bb5 a6!? 1-0\n",
         {"ok 6 1-0 r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1"}},
        {"castling with zeros and O, promotions, en passant, glued numbers",
         "[FEN \"r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1\"]\n[SetUp \"1\"]\n\n"
         "1.exd6 e.p. O-O 2.bxa8=Q Rxa8 3.0-0-0 Kf7 4.d7 Ke7?! 5.d8N *",
         {"ok 9 * r2N4/4k3/8/8/8/8/8/2KR3R b - - 0 1"}},
        {"a FEN start with Black to move and a late move number",
         "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\"]\n\n40... Kd7 41. e4 1/2-1/2",
         {"ok 2 1/2-1/2 8/3k4/8/8/4P3/8/8/4K3 b - - 0 1"}},
        {"Chess960: castling is the king taking its rook",
         "[Variant \"Chess960\"]\n[FEN \"1r2k1r1/1p4p1/8/8/8/8/1P4P1/1R2K1R1 w GBgb - 0 1\"]\n\n1. O-O O-O-O *",
         {"ok 2 * 2kr2r1/1p4p1/8/8/8/8/1P4P1/1R3RK1 w - - 2 1"}},
        {"byte order mark, CRLF, escape line, no result mark before the next game",
         "\xEF\xBB\xBF[Event \"a\"]\r\n[Result \"0-1\"]\r\n\r\n% an escape line\r\n1. f3 e5 2. g4 Qh4#\r\n\r\n"
         "[Event \"b\"]\r\n\r\n1. d4 *\r\n",
         {"ok 4 0-1 rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 1",
          "ok 1 * rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"}},
        {"an illegal move skips its game alone",
         std::string(ROSTER) + "1. e4 e5 *\n\n" + ROSTER + "1. e4 e5 2. Ke3 Nc6 *\n\n" + ROSTER + "1. d4 *\n",
         {"ok 2 * rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
          "skipped: game 2, line 19: \"Ke3\": illegal move: no legal move fits it",
          "ok 1 * rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"}},
        {"an ambiguous move",
         "1. d4 d5 2. Nf3 Nf6 3. Nd2 *",
         {"skipped: game 1, line 1: \"Nd2\": illegal move: more than one legal move fits it"}},
        {"an unreadable move",
         "1. e4 e5\n2. Zz4 *\n\n1. c4 *",
         {"skipped: game 1, line 2: \"Zz4\": unreadable move: not a move in standard algebraic notation",
          "ok 1 * rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1"}},
        {"a comment left open",
         "1. e4 {never closed\n\n[Event \"x\"]\n1. d4 *",
         {"skipped: game 1, line 1: \"{\": comment not closed by '}'"}},
        {"a variation never opened",
         "1. e4 ) *\n\n1. c4 *",
         {"skipped: game 1, line 1: \")\": unexpected character",
          "ok 1 * rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1"}},
        {"a variation left open",
         "1. e4 (1. d4 d5 *\n",
         {"skipped: game 1, line 1: \"(\": variation not closed by ')'"}},
        {"a bad FEN, a variant not played, a malformed tag",
         "[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n\n[Variant \"Atomic\"]\n\n1. e4 *\n\n[White \"unclosed]\n"
         "[Black \"b\"]\n\n1. e4 *\n\n1. e4 *",
         {"skipped: game 1, line 1: bad FEN tag (at character 6)",
          "skipped: game 2, line 5: variant \"Atomic\" is not played by this program",
          "skipped: game 3, line 9: malformed tag: value not closed on its line",
          "ok 1 * rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"}},
    };
    // Vectors are equal only at equal length, so a game lost or split in two fails the case as
    // surely as a wrong line.
    for (const Case &c : cases) EXPECT_EQ(read_all(c.text), c.outcomes) << c.name;
}

TEST(PgnReader, KeepsTagsCommentsNagsAndVariations) {
    static PgnGame game;
    PgnReader reader;
    pgn_open_text(&reader,
                  "[Event \"Club \\\"open\\\"\"]\n[Annotator \"\"]\n\n{before} 1. e4 {one} {two} $14 ; three\n"
                  "1... e5 ( 1... c5 {Sicilian} (1... e6) ) 2. Nf3! *");
    PgnError error;
    ASSERT_EQ(pgn_read_game(&reader, &game, &error), PgnRead::Game);
    // Without the C++ escapes the tag value is Club \"open\"; the reader also takes off the PGN
    // backslashes.
    EXPECT_STREQ(pgn_tag(&game, "Event"), "Club \"open\"");
    EXPECT_STREQ(pgn_tag(&game, "Annotator"), "");
    // A tag that is absent gives a null pointer and one that is present but empty gives "", so
    // callers must check for null before using the text.
    EXPECT_EQ(pgn_tag(&game, "Site"), nullptr);
    // A comment ahead of the first move belongs to the game, not to ply 0.
    EXPECT_STREQ(pgn_text(&game, game.start_comment), "before");
    // e4, e5 and Nf3 count; c5 and e6 inside the variation do not. The test stops here on a
    // mismatch because the plies are indexed below.
    ASSERT_EQ(game.ply_count, 3);
    // Comments after one move are joined with single blanks, even with a NAG between them. The ";"
    // comment ends with its line, which is why 1... e5 starts on the next.
    EXPECT_STREQ(pgn_text(&game, game.plies[0].comment), "one two three");
    ASSERT_EQ(game.plies[0].nag_count, 1);
    EXPECT_EQ(game.plies[0].nags[0], 14);
    // The variation hangs on the move it replaces, 1... e5 at index 1, and is kept as written,
    // with its brackets, comment and nested variation.
    EXPECT_STREQ(pgn_text(&game, game.plies[1].variations), "( 1... c5 {Sicilian} (1... e6) )");
    ASSERT_EQ(game.plies[2].nag_count, 1);
    // The "!" glued to Nf3 is stored as NAG 1, in the same list as a written $ number.
    EXPECT_EQ(game.plies[2].nags[0], 1);
    EXPECT_EQ(pgn_read_game(&reader, &game, &error), PgnRead::End);
    pgn_close(&reader);
}
}  // namespace
