// Leaf counts of the positions in perft.epd, every depth up to a few million leaves (the
// deepest counts are checked by scripts/perft-deep with the release tool).
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "movegen/perft.h"
#include "movegen_support.h"

namespace {

constexpr uint64_t MaxLeavesInSuite = 5000000;

struct PerftCase {
    int line;
    std::string fen;
    int depth;
    uint64_t leaves;
};

// Lines: FEN, then " ;D<depth> <leaves>" for each depth; '#' starts a comment line.
std::vector<PerftCase> read_cases() {
    std::vector<PerftCase> cases;
    std::ifstream in(TOVEL_TEST_DATA "/perft.epd");
    std::string text;
    for (int line = 1; std::getline(in, text); line++) {
        if (text.empty() || text[0] == '#') continue;
        size_t mark = text.find(" ;");
        std::string fen = text.substr(0, mark);
        while (mark != std::string::npos) {
            size_t next = text.find(" ;", mark + 2);
            std::string field = text.substr(mark + 2, next == std::string::npos ? std::string::npos : next - mark - 2);
            int depth = atoi(field.c_str() + 1);
            uint64_t leaves = strtoull(field.c_str() + field.find(' ') + 1, nullptr, 10);
            if (leaves <= MaxLeavesInSuite) cases.push_back({line, fen, depth, leaves});
            mark = next;
        }
    }
    return cases;
}

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, LeafCountMatches) {
    static Board board;
    movegen_support::load(&board, GetParam().fen.c_str());
    EXPECT_EQ(movegen_perft(&board, GetParam().depth), GetParam().leaves) << GetParam().fen;
}

INSTANTIATE_TEST_SUITE_P(PerftEpd, Perft, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<PerftCase> &case_info) {
                             return "line" + std::to_string(case_info.param.line) + "_depth" +
                                    std::to_string(case_info.param.depth);
                         });

TEST(PerftFile, HasEveryPosition) { EXPECT_GE(read_cases().size(), 6u * 4u); }

}  // namespace
