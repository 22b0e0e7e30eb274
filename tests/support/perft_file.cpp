/*
 * Hops from one " ;" mark to the next: the text before the first is the FEN, each stretch between
 * marks a depth and its leaf count.
 */
#include "support/perft_file.h"

#include <stdlib.h>

#include <fstream>

std::vector<PerftLine> perft_file_read(const char *path) {
    std::vector<PerftLine> lines;
    std::ifstream in(path);
    std::string text;
    // Skipped lines still advance the counter, so line matches the file.
    for (int line = 1; std::getline(in, text); line++) {
        if (text.empty() || text[0] == '#') continue;
        size_t mark = text.find(" ;");
        PerftLine entry{line, text.substr(0, mark), {}};
        while (mark != std::string::npos) {
            size_t next = text.find(" ;", mark + 2);
            // In " ;D2 400 ;D3 8902" the first field is "D2 400": atoi starts past the D and stops
            // at the space.
            std::string field = text.substr(mark + 2, next == std::string::npos ? std::string::npos : next - mark - 2);
            int depth = atoi(field.c_str() + 1);
            uint64_t leaves = strtoull(field.c_str() + field.find(' ') + 1, nullptr, 10);
            entry.counts.push_back({depth, leaves});
            mark = next;
        }
        lines.push_back(entry);
    }
    return lines;
}

std::vector<std::string> perft_file_fens(const char *path) {
    std::vector<std::string> fens;
    for (const PerftLine &entry : perft_file_read(path)) fens.push_back(entry.fen);
    return fens;
}
