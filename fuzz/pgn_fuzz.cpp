// Fuzz target: a PGN file for the game reader. Every game it accepts must be one the rest of
// the tool can use: tags and texts inside the game's pool, each move legal where it is played,
// its SAN written and read back as the same move, a sound Board after the main line. A game it
// refuses names a line inside the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "game/pgn.h"
#include "game/san.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_engine_init();
    return 0;
}

static void check_game(const PgnGame *game) {
    static Board board;
    board_copy(&board, &game->start);
    fuzz_check_board(&board);
    fuzz_require(game->text_used <= PGN_TEXT_CAPACITY, "the text pool holds its texts");
    for (int t = 0; t < game->tag_count; t++)
        fuzz_require(pgn_text(game, game->tags[t].name)[0] != '\0', "every tag has a name");
    for (int i = 0; i < game->ply_count; i++) {
        const Move move = game->plies[i].move;
        MoveList legal;
        movegen_legal(&board, &legal);
        int found = 0;
        for (int k = 0; k < legal.count; k++) found |= legal.moves[k] == move;
        fuzz_require(found, "every move of the main line is legal");
        char san[SAN_TEXT_CAPACITY];
        fuzz_require(san_write(&board, move, san, sizeof san), "SAN fits its capacity");
        fuzz_require(san_read(&board, san, nullptr) == move, "SAN reads back as the move");
        UndoRecord undo;
        move_play(&board, move, &undo);
    }
    fuzz_check_board(&board);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char *text = new char[size + 1];
    memcpy(text, data, size);
    text[size] = '\0';
    PgnReader reader;
    pgn_open_text(&reader, text);
    static PgnGame game;
    PgnError error;
    int lines = 1;
    for (size_t i = 0; i < size; i++) lines += text[i] == '\n';
    for (PgnRead read; (read = pgn_read_game(&reader, &game, &error)) != PgnRead::End;) {
        if (read == PgnRead::Game)
            check_game(&game);
        else
            fuzz_require(error.line >= 1 && error.line <= lines && error.reason[0] != '\0', "a refusal names its line");
    }
    pgn_close(&reader);
    delete[] text;
    return 0;
}
