// Fuzz target: FEN text into the recoverable reader, as a standard and as a Chess960 game. Whatever the reader accepts
// must be a Board the rest of the engine can use: sound invariants, legal moves that play and unplay cleanly, an
// evaluation inside its limit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/board.h"
#include "fuzz_support.h"

static Engine *engine;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine = fuzz_engine_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The reader takes a C string; a copy of exactly the input's bytes lets the address
    // sanitizer see any read past its end.
    char *fen = new char[size + 1];
    memcpy(fen, data, size);
    fen[size] = '\0';
    static Board board;
    // Read as a standard game, then as a Chess960 game (rook letters in the castling field).
    for (int chess960 = 0; chess960 < 2; chess960++) {
        int error_pos = -1;
        if (board_from_fen_checked(&board, fen, &error_pos, chess960)) {
            // The engine's piece-square table, so that the sums play and unplay keep are not all 0.
            board_use_piece_squares(&board, &engine->eval_params.piece_squares);
            fuzz_exercise_board(&engine->eval_params, &board);
        } else {
            fuzz_require(error_pos >= 0 && (size_t)error_pos <= strlen(fen), "refusal points inside the text");
        }
    }
    delete[] fen;
    return 0;
}
