#pragma once
// The reader of the perft files in tests/data (perft.epd, perft960.epd), shared by the perft
// suite and the tests that walk games from the same positions. A line is a FEN, then
// " ;D<depth> <leaf count>" for each depth; empty lines and lines that start with '#' are
// skipped.
#include <stdint.h>

#include <string>
#include <vector>

struct PerftCount {
    int depth;
    uint64_t leaves;
};

struct PerftLine {
    int line;  // 1-based line number in the file
    std::string fen;
    std::vector<PerftCount> counts;  // in the order of the file
};

// Every position of the file, in order; empty when the file cannot be read.
std::vector<PerftLine> perft_file_read(const char *path);
// The FEN of every position, in order.
std::vector<std::string> perft_file_fens(const char *path);
