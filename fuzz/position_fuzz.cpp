// Fuzz target: "position" lines with move lists, through the command's own parser. The input
// is the text after "position " (up to its first line feed, as a line arrives). Lines whose
// FEN part the reader refuses are skipped: that path ends the process by design. The Board
// the command leaves must pass every check of a freshly loaded one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/board.h"
#include "fuzz_support.h"
#include "protocol/uci.h"

static Engine *engine = nullptr;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine = fuzz_engine_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char Prefix[] = "position ";
    const size_t prefix_len = sizeof Prefix - 1;
    size_t length = size;
    if (length > (size_t)UCI_LINE_SIZE - 1 - prefix_len) length = UCI_LINE_SIZE - 1 - prefix_len;
    const void *feed = memchr(data, '\n', length);
    if (feed != nullptr) length = (size_t)((const uint8_t *)feed - data);

    char *line = new char[prefix_len + length + 1];
    memcpy(line, Prefix, prefix_len);
    memcpy(line + prefix_len, data, length);
    line[prefix_len + length] = '\0';
    if (fuzz_fen_part_accepted(engine, line)) {
        uci_parse_position(engine, line);
        fuzz_exercise_board(&engine->eval_params, &engine->board);
    }
    delete[] line;
    return 0;
}
