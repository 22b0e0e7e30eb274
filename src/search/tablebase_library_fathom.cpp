// The prober of the build with tables: Debian's libfathom. Its probes are read-only once
// the tables are loaded, so the win/draw/loss probe may run in several threads; loading
// and the root ranking (which keeps its results in one static record) may not.
#include <tbprobe.h>

#include <cstring>

#include "search/tablebase_library.h"

static_assert(TB_LOSS == TABLE_LOSS && TB_BLESSED_LOSS == TABLE_BLESSED_LOSS && TB_DRAW == TABLE_DRAW &&
              TB_CURSED_WIN == TABLE_CURSED_WIN && TB_WIN == TABLE_WIN);
static_assert(TB_MAX_MOVES <= TABLE_ROOT_CAPACITY);

// The largest table of the last load; 0 while no table may be probed. The library's own
// count is not enough: it keeps the tables of the last load when given an empty path, and its
// release function cannot be called safely, so an empty path only stops the probes.
static int usable_largest = 0;

// The folder list the library last loaded. Loading again releases the tables it has mapped,
// and the library complains about that on standard error (the release itself works), so the
// same list again (a GUI sends it before every game) keeps the tables it has.
static char library_path[4096];

int tblib_built() { return 1; }

int tblib_load(const char *path) {
    usable_largest = 0;
    if (path[0] == '\0') return 0;
    if (strcmp(path, library_path) == 0) {
        usable_largest = (int)TB_LARGEST;
        return usable_largest;
    }
    // A folder list without tables replaces the tables loaded before with none.
    const int loaded = tb_init(path);
    library_path[0] = '\0';
    if (strlen(path) < sizeof library_path) strcpy(library_path, path);
    if (loaded) usable_largest = (int)TB_LARGEST;
    return usable_largest;
}

int tblib_largest() { return usable_largest; }

int tblib_probe_wdl(const TablebasePosition *pos) {
    if (usable_largest == 0) return TABLE_NONE;
    const unsigned r = tb_probe_wdl(pos->white, pos->black, pos->kings, pos->queens, pos->rooks, pos->bishops,
                                    pos->knights, pos->pawns, pos->rule50, pos->castling, pos->ep,
                                    pos->white_to_move != 0);
    return r == TB_RESULT_FAILED ? TABLE_NONE : (int)r;
}

int tblib_probe_dtz(const TablebasePosition *pos, int *dtz) {
    if (usable_largest == 0) return 0;
    const unsigned r = tb_probe_root(pos->white, pos->black, pos->kings, pos->queens, pos->rooks, pos->bishops,
                                     pos->knights, pos->pawns, pos->rule50, pos->castling, pos->ep,
                                     pos->white_to_move != 0, nullptr);
    if (r == TB_RESULT_FAILED) return 0;
    // Positions already over: a mated side counts as one ply from its (lost) zeroing, as the
    // tables' own convention has it; a stalemate is a draw.
    if (r == TB_RESULT_CHECKMATE || r == TB_RESULT_STALEMATE) {
        *dtz = r == TB_RESULT_CHECKMATE ? -1 : 0;
        return 1;
    }
    const int wdl = (int)TB_GET_WDL(r), distance = (int)TB_GET_DTZ(r);
    *dtz = wdl > TABLE_DRAW ? distance : wdl < TABLE_DRAW ? -distance : 0;
    return 1;
}

int tblib_rank_root(const TablebasePosition *pos, int has_repeated, int use_rule50, TablebaseRootRanking *out) {
    static TbRootMoves ranked;  // about 100 KB: too big for a search frame
    out->count = 0;
    if (usable_largest == 0) return 0;
    int ok = tb_probe_root_dtz(pos->white, pos->black, pos->kings, pos->queens, pos->rooks, pos->bishops, pos->knights,
                               pos->pawns, pos->rule50, pos->castling, pos->ep, pos->white_to_move != 0,
                               has_repeated != 0, use_rule50 != 0, &ranked);
    if (!ok) {
        ok = tb_probe_root_wdl(pos->white, pos->black, pos->kings, pos->queens, pos->rooks, pos->bishops, pos->knights,
                               pos->pawns, pos->rule50, pos->castling, pos->ep, pos->white_to_move != 0,
                               use_rule50 != 0, &ranked);
    }
    if (!ok) return 0;
    for (unsigned i = 0; i < ranked.size; i++) {
        const TbMove move = ranked.moves[i].move;
        TablebaseRootMove *m = &out->moves[out->count++];
        m->from = (uint16_t)TB_MOVE_FROM(move);
        m->to = (uint16_t)TB_MOVE_TO(move);
        m->promotion = (uint16_t)TB_MOVE_PROMOTES(move);
        m->rank = ranked.moves[i].tbRank;
    }
    return 1;
}
