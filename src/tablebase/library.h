#pragma once
// The one seam between the engine and the endgame-table prober it is built with. The build
// picks one of two implementations: library_fathom.cpp (Debian's libfathom, found by CMake)
// or library_absent.cpp (no tables: nothing loads, every probe fails).
// Positions come in the prober's own form, eight bitboards with bit i on square index i
// (a1 = 0, h8 = 63); no engine record crosses the seam.
#include <cstdint>

// A position as the prober reads it.
struct TablebasePosition {
    uint64_t white = 0, black = 0;  // every piece of each colour, kings included
    uint64_t kings = 0, queens = 0, rooks = 0, bishops = 0, knights = 0, pawns = 0;
    unsigned rule50 = 0;    // plies since the last capture or pawn move
    unsigned castling = 0;  // 0: no castling right left (the tables know none)
    unsigned ep = 0;        // square index of the en-passant target, 0 when there is none
    int white_to_move = 0;
};

// Results of a win/draw/loss probe, from the side to move's point of view. The cursed win
// and the blessed loss are a win and a loss that the fifty-move rule turns into draws.
constexpr int TABLEBASE_LOSS = 0;
constexpr int TABLEBASE_BLESSED_LOSS = 1;
constexpr int TABLEBASE_DRAW = 2;
constexpr int TABLEBASE_CURSED_WIN = 3;
constexpr int TABLEBASE_WIN = 4;
constexpr int TABLEBASE_NONE = -1;  // not in the tables, or a probe that failed

// The prober's rank of one root move: from 1000 (a win the fifty-move rule cannot spoil) to
// -1000 (a loss that cannot last to the fifty-move limit); 0 a draw. Between them the wins
// and losses ordered by their distance to a zeroing move: a win nearer to it ranks higher, a
// loss farther from it. Under the fifty-move rule a rank from TABLEBASE_RANK_RULE50_BOUND up is a
// win, one from -TABLEBASE_RANK_RULE50_BOUND down a loss, those between a cursed win or a blessed
// loss (a draw); without the rule the sign alone decides.
struct TablebaseRootMove {
    uint16_t from, to;   // square indexes
    uint16_t promotion;  // 0 none, else the piece: 1 queen, 2 rook, 3 bishop, 4 knight
    int rank;
};

constexpr int TABLEBASE_RANK_RULE50_BOUND = 900;
constexpr int TABLEBASE_ROOT_CAPACITY = 256;

struct TablebaseRootRanking {
    int count;
    TablebaseRootMove moves[TABLEBASE_ROOT_CAPACITY];
};

// 1 when the engine was built with a prober, 0 for the build without tables.
int tblib_built();
// Called with the path of each table file that fails the checks of file_checks.h, and the
// verdict (TABLEBASE_FILE_DAMAGED and the others).
typedef void (*TablebaseDamageReport)(const char *file, int verdict, void *context);

// The folder of links a load may hand the prober is named "tovel-links-<process id>-..." under
// the folder for temporary files; the process removes it when it ends, and a later start
// removes those of processes that ended without their cleanup (files_owned_folders_sweep).
constexpr const char *TABLEBASE_LINKS_PREFIX = "tovel-links";

// Drops the tables loaded before and loads those found in the folders of path (separated as
// the system separates folder lists; empty folders ignored). Every table file is checked
// first: one that fails is reported through report (when not null) and left out, so that a
// copy in a later folder, if good, takes its place. Every win/draw/loss table loaded is
// mapped before this returns. Returns the piece count of the largest table loaded, 0 when
// none was. *unlinked (when not null) is set to 1 when good tables were found beside refused
// ones but nothing could be loaded, the folder of links that keeps the refused out failing
// (see TABLEBASE_LINKS_PREFIX), else 0. Not to be called while a search runs.
int tblib_load(const char *path, TablebaseDamageReport report = nullptr, void *context = nullptr,
               int *unlinked = nullptr);
// Drops the tables loaded before and loads the count table files of files (paths that the
// caller has checked, see file_checks.h) and no other file of their folders: the tool's trial
// of one file at a time. Returns the piece count of the largest table loaded, 0 when none was.
int tblib_load_files(const char *const *files, int count);
// The piece count of the largest table that probes may use; 0 when none is loaded.
int tblib_largest();
// The win/draw/loss value of pos, or TABLEBASE_NONE. Only for positions whose fifty-move
// counter was just reset and without castling rights. Safe from several threads at once:
// it only reads tables the load has mapped.
int tblib_probe_wdl(const TablebasePosition *pos);
// The distance to zeroing of pos in plies (the next capture, pawn move or mate): positive
// when the side to move wins, negative when it loses, 0 for a draw; -1 for a side already
// mated, 0 for a stalemate. Returns 0 and leaves *dtz alone when a probe failed (no
// distance tables for the position). For the tool, not the search; any thread.
int tblib_probe_dtz(const TablebasePosition *pos, int *dtz);
// Ranks every legal move of pos by distance to zeroing where those tables are present, by
// win/draw/loss otherwise. has_repeated: the position occurred before since the last zeroing
// move; use_rule50: wins and losses beyond the fifty-move rule count as draws. Returns 0 when
// a probe failed (ranking unusable). Any thread: the probes that read distance tables take
// turns.
int tblib_rank_root(const TablebasePosition *pos, int has_repeated, int use_rule50, TablebaseRootRanking *out);
