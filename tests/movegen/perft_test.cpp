// Leaf counts of the positions in perft.epd, every depth up to a few million leaves, and of the
// Chess960 positions in perft960.epd (read as Chess960 games) up to a million leaves; the
// deepest counts are checked by scripts/perft-deep with the release tool.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "movegen/perft.h"
#include "movegen_support.h"
#include "support/perft_file.h"

namespace {

constexpr uint64_t MAX_LEAVES_IN_SUITE = 5000000;
constexpr uint64_t MAX_LEAVES_IN_CHESS960_SUITE = 1000000;

struct PerftCase {
    int chess960;
    int line;
    std::string fen;
    int depth;
    uint64_t leaves;
};

// The case as failure messages and the test list show it, in place of its bytes.
void PrintTo(const PerftCase &c, std::ostream *out) {
    *out << "line " << c.line << " depth " << c.depth << " leaves " << c.leaves << (c.chess960 ? " (Chess960)" : "");
}

// One case per count of the file up to max_leaves.
std::vector<PerftCase> read_cases(const char *path, int chess960, uint64_t max_leaves) {
    std::vector<PerftCase> cases;
    for (const PerftLine &entry : perft_file_read(path))
        for (const PerftCount &count : entry.counts)
            if (count.leaves <= max_leaves)
                cases.push_back({chess960, entry.line, entry.fen, count.depth, count.leaves});
    return cases;
}

// Every case gets an Engine of its own (see MovegenTest).
class Perft : public movegen_support::MovegenTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(Perft, LeafCountMatches) {
    static Board board;
    load(&board, GetParam().fen.c_str(), GetParam().chess960);
    EXPECT_EQ(movegen_perft(&board, GetParam().depth), GetParam().leaves) << GetParam().fen;
}

std::vector<PerftCase> standard_cases() { return read_cases(TOVEL_TEST_DATA "/perft.epd", 0, MAX_LEAVES_IN_SUITE); }
std::vector<PerftCase> chess960_cases() {
    return read_cases(TOVEL_TEST_DATA "/perft960.epd", 1, MAX_LEAVES_IN_CHESS960_SUITE);
}

std::string case_name(const ::testing::TestParamInfo<PerftCase> &case_info) {
    return "line" + std::to_string(case_info.param.line) + "_depth" + std::to_string(case_info.param.depth);
}

INSTANTIATE_TEST_SUITE_P(PerftEpd, Perft, ::testing::ValuesIn(standard_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Perft960Epd, Perft, ::testing::ValuesIn(chess960_cases()), case_name);

TEST(PerftFile, HasEveryPosition) {
    EXPECT_GE(standard_cases().size(), 6u * 4u);
    // At least 50 Chess960 positions, each checked to depth 3 or more here.
    std::vector<PerftCase> cases = chess960_cases();
    int deep_enough = 0;
    for (const PerftCase &c : cases) deep_enough += c.depth == 3;
    EXPECT_GE(deep_enough, 50);
}

}  // namespace
