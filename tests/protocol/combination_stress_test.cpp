// The features together, as users combine them: random sessions over search threads (1, 2, 4,
// 8), MultiPV 1 or 3, endgame tables off, on, or on with a damaged file (which gives the prober
// a temporary folder of links), pondering, a limited strength and Chess960, with "stop",
// "ponderhit", "isready", "setoption Threads" and the session's end ("quit" or the end of
// input, during a search or not) at random moments. Every "bestmove" must be legal in the
// position searched, every engine must exit with status 0 and nothing on standard error, and
// no folder of links may outlive it.
//
// The sessions come from a fixed seed: a failure names the session that shows it, and the
// assertions hold whatever the timing. The work is bounded by the number of sessions (small
// searches, short pauses), not by time. TOVEL_STRESS_SESSIONS and TOVEL_STRESS_SEED set
// another count and first seed: scripts/combination-soak runs many that way.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "support/engine_process.h"
#include "support/legal_move.h"
#include "support/tablebase_copies.h"
#include "tablebase/library.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int DEFAULT_SESSIONS = 24;
constexpr unsigned DEFAULT_SEED = 20270104;

struct StressPosition {
    const char *fen;
    int chess960;  // read as a Chess960 game only
    int heavy;     // the first iteration alone takes millions of nodes: searched only until a stop
};

// Middle games, endgames in and next to the test tables, a mate, a stalemate, Chess960 starts
// and games, and a capture-rich position whose first iteration only a stop cuts short.
const StressPosition POSITIONS[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 0, 0},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0, 0},
    {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 0, 0},
    {"4k3/8/8/8/3q4/8/8/3RK3 w - - 0 1", 0, 0},
    {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 0, 0},
    {"8/8/3k4/8/8/3K4/3NB3/8 b - - 0 1", 0, 0},
    {"4k3/8/8/3r4/8/2R5/8/4K3 w - - 0 1", 0, 0},
    {"2r5/8/5k2/8/8/K7/8/7Q b - - 0 1", 0, 0},
    {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", 0, 0},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, 0},
    {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", 1, 0},
    {"rk5r/8/8/8/8/8/8/RK2R3 w EA - 0 1", 1, 0},
    {"rn3br1/2k1n1pp/5B1R/pppppb2/PPBPPNP1/2N2Qq1/2P2P2/R4K2 b - - 1 20", 0, 1},
};
constexpr int POSITION_COUNT = (int)(sizeof POSITIONS / sizeof POSITIONS[0]);

// The searches a round may start; the open-ended ones need "stop" or "ponderhit".
enum class GoKind { Depth, Movetime, Clock, Infinite, Ponder };

// The entries of folder other than "." and "..".
std::vector<std::string> folder_entries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    for (struct dirent *entry; (entry = readdir(dir)) != nullptr;) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

int environment_number(const char *name, int fallback) {
    const char *text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

class CombinationStress : public ::testing::Test {
  protected:
    std::string link_scratch;  // TMPDIR of the engines: their folders of links land here
    std::string damaged;       // a folder with a damaged table beside good ones
    std::string saved_tmpdir;
    int had_tmpdir = 0;

    void SetUp() override {
        link_scratch = tablebase_scratch_folder();
        damaged = tablebase_scratch_folder();
        ASSERT_FALSE(link_scratch.empty());
        ASSERT_FALSE(damaged.empty());
        // KRvK cut in half (named and skipped), the good tables of three and four men beside it.
        for (const char *name : {"KRvK.rtbw", "KRvK.rtbz"})
            ASSERT_FALSE(tablebase_copy(damaged, name, {}, tablebase_size(name) / 2).empty());
        for (const char *name : {"KQvK.rtbw", "KQvK.rtbz", "KPvK.rtbw", "KPvK.rtbz", "KRvKR.rtbw", "KRvKR.rtbz"})
            ASSERT_FALSE(tablebase_copy(damaged, name).empty());
        const char *tmpdir = std::getenv("TMPDIR");
        had_tmpdir = tmpdir != nullptr;
        if (had_tmpdir) saved_tmpdir = tmpdir;
        setenv("TMPDIR", link_scratch.c_str(), 1);
    }
    void TearDown() override {
        if (had_tmpdir)
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        if (!damaged.empty()) tablebase_scratch_remove(damaged);
        if (!link_scratch.empty()) tablebase_scratch_remove(link_scratch);
    }

    // The failures recorded so far in this test: a session failed when it adds to them.
    static int failures_so_far() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    // The last line must be "bestmove X" or "bestmove X ponder Y", X legal in the position
    // (or "0000" when it has no legal move) and Y legal after X. False when it is not.
    static bool expect_legal_bestmove(const Lines &out, const StressPosition &p, int chess960) {
        if (!engine_matched(out, "bestmove")) {
            ADD_FAILURE() << "no bestmove for " << p.fen;
            return false;
        }
        std::istringstream words(out.back());
        std::string word, best, ponder_word, ponder;
        words >> word >> best >> ponder_word >> ponder;
        static Board board;
        if (!board_from_fen_checked(&board, p.fen, nullptr, chess960)) {
            ADD_FAILURE() << "unreadable " << p.fen;
            return false;
        }
        MoveList legal;
        movegen_legal(&board, &legal);
        if (legal.count == 0) {
            EXPECT_EQ(best, "0000") << p.fen;
            return best == "0000";
        }
        // Read as the game writes its moves (a Chess960 castling is the king taking its rook).
        const Move found = legal_move(&board, best);
        if (found == MoveNone || (!ponder_word.empty() && ponder_word != "ponder")) {
            ADD_FAILURE() << out.back() << " in " << p.fen;
            return false;
        }
        if (ponder_word.empty()) return true;
        UndoRecord undo;
        move_play(&board, found, &undo);
        const bool ponder_legal = legal_move(&board, ponder) != MoveNone;
        EXPECT_TRUE(ponder_legal) << out.back() << " in " << p.fen;
        return ponder_legal;
    }

    void run_session(unsigned seed);
};

void CombinationStress::run_session(unsigned seed) {
    std::mt19937 random(seed);
    auto below = [&random](int n) { return (int)(random() % (unsigned)n); };
    auto pause = [&below](int most_ms) { usleep((useconds_t)below(most_ms + 1) * 1000); };
    static const int THREADS[] = {1, 2, 4, 8};

    const int chess960 = below(4) == 0;
    const int tables = tblib_built() ? below(3) : 0;  // 0 off, 1 the test tables, 2 with a damaged file
    EngineProcess e;
    ASSERT_TRUE(engine_start_session(&e));
    engine_send(&e, "setoption name Threads value " + std::to_string(THREADS[below(4)]));
    engine_send(&e, std::string("setoption name MultiPV value ") + (below(2) ? "3" : "1"));
    engine_send(&e, std::string("setoption name Ponder value ") + (below(2) ? "true" : "false"));
    if (below(3) == 0) {
        engine_send(&e, "setoption name UCI_LimitStrength value true");
        engine_send(&e, "setoption name UCI_Elo value " + std::to_string(1350 + below(451)));
    }
    if (chess960) engine_send(&e, "setoption name UCI_Chess960 value true");
    if (tables == 1) engine_send(&e, "setoption name SyzygyPath value " + TEST_TABLEBASE_FILES);
    if (tables == 2) engine_send(&e, "setoption name SyzygyPath value " + damaged + ":" + TEST_TABLEBASE_FILES);
    engine_send(&e, "isready");
    ASSERT_TRUE(engine_matched(engine_read_until(&e, "readyok"), "readyok"));

    const int rounds = 2 + below(4);
    // How the session ends: 0 "quit" while idle, 1 the end of input while idle, 2 "quit"
    // during the last search, 3 the end of input during it.
    const int ending = below(4);
    bool broken = false;  // the session can go no further
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool last = round == rounds - 1;
        const StressPosition *p = &POSITIONS[below(POSITION_COUNT)];
        while (p->chess960 && !chess960) p = &POSITIONS[below(POSITION_COUNT)];
        GoKind kind = (GoKind)below(5);
        if (p->heavy && (kind == GoKind::Depth || kind == GoKind::Movetime || kind == GoKind::Clock))
            kind = GoKind::Infinite;
        std::string go;
        switch (kind) {
        case GoKind::Depth: go = "go depth " + std::to_string(1 + below(4)); break;
        case GoKind::Movetime: go = "go movetime " + std::to_string(1 + below(30)); break;
        case GoKind::Clock: go = "go wtime " + std::to_string(50 + below(400)) + " btime 300 winc 10 binc 10"; break;
        case GoKind::Infinite: go = "go infinite"; break;
        case GoKind::Ponder: go = "go ponder wtime " + std::to_string(100 + below(400)) + " btime 300"; break;
        }
        engine_send(&e, std::string("position fen ") + p->fen);
        engine_send(&e, go);
        // Commands at random moments of the search: answered, or dropped while it runs.
        for (int n = below(3); n > 0; n--) {
            pause(10);
            static const char *const DURING[] = {"isready", "setoption name Threads value 2", "ucinewgame",
                                                 "setoption name MultiPV value 3"};
            engine_send(&e, DURING[below(4)]);
        }
        pause(20);
        if (last && ending >= 2) {
            if (ending == 2)
                engine_send(&e, "quit");
            else
                engine_close_input(&e);
        } else if (kind == GoKind::Ponder && !p->heavy && below(2)) {
            engine_send(&e, "ponderhit");
        } else if (kind == GoKind::Infinite || kind == GoKind::Ponder || below(3) == 0) {
            engine_send(&e, "stop");
        }
        const Lines out = engine_read_until(&e, "bestmove");
        if (!expect_legal_bestmove(out, *p, chess960)) {
            broken = true;
            break;
        }
        // Between searches: the thread count changed (helpers given back or started), or not.
        if (!last && below(3) == 0)
            engine_send(&e, "setoption name Threads value " + std::to_string(THREADS[below(4)]));
    }
    if (!broken && ending == 0) engine_send(&e, "quit");
    if (broken || ending == 1) engine_close_input(&e);
    EXPECT_EQ(engine_wait_exit(&e), 0);
    EXPECT_EQ(e.errors, "");
    engine_stop(&e);
    EXPECT_EQ(folder_entries(link_scratch), std::vector<std::string>{}) << "left behind in TMPDIR";
    for (const std::string &name : folder_entries(link_scratch)) tablebase_scratch_remove(link_scratch + "/" + name);
}

TEST_F(CombinationStress, RandomSessionsAnswerLegalMovesAndExitCleanly) {
    const int sessions = environment_number("TOVEL_STRESS_SESSIONS", DEFAULT_SESSIONS);
    const unsigned first_seed = (unsigned)environment_number("TOVEL_STRESS_SEED", (int)DEFAULT_SEED);
    int failed = 0;
    for (int i = 0; i < sessions; i++) {
        const unsigned seed = first_seed + (unsigned)i;
        SCOPED_TRACE("session seed " + std::to_string(seed));
        const int before = failures_so_far();
        run_session(seed);
        if (failures_so_far() > before) failed++;
    }
    std::printf("combination stress: %d sessions from seed %u, %d failed\n", sessions, first_seed, failed);
}

}  // namespace
