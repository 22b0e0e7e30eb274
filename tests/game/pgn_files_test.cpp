// The PGN reader on files other programs wrote: python-chess's exporter (comments, clocks,
// NAGs, variations, a FEN start, a Chess960 game) and fastchess's tournament output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pgn.h"

namespace {

std::vector<int> plies_of_games(const std::string &path) {
    static PgnGame game;
    PgnReader reader;
    const char *reason = "";
    EXPECT_EQ(pgn_open(&reader, path.c_str(), &reason), 1) << path << " " << reason;
    std::vector<int> plies;
    PgnError error;
    for (PgnRead read; (read = pgn_read_game(&reader, &game, &error)) != PgnRead::End;) {
        char description[256];
        pgn_error_describe(&error, description, sizeof description);
        EXPECT_EQ(read, PgnRead::Game) << description;
        const char *count = pgn_tag(&game, "PlyCount");
        if (count != nullptr) {
            EXPECT_EQ(std::to_string(game.ply_count), count);
        }
        plies.push_back(game.ply_count);
    }
    pgn_close(&reader);
    return plies;
}

TEST(PgnReader, ReadsFilesOtherProgramsWrote) {
    const std::string data = std::string(TOVEL_TEST_DATA) + "/pgn/";
    EXPECT_EQ(plies_of_games(data + "python-chess.pgn"), (std::vector<int>{40, 5, 60}));  // as python-chess reads them
    EXPECT_EQ(plies_of_games(data + "fastchess.pgn"), (std::vector<int>{101, 116}));
    EXPECT_EQ(plies_of_games(data + "well-known.pgn"), (std::vector<int>{33, 87}));
}
}  // namespace
