// The prober of the build with tables: Debian's libfathom. The library maps a table's file
// at the first probe that reads it, without a lock: two threads probing a table for the first
// time together both map it and one of them crashes. So the load maps every win/draw/loss
// table itself, in the one thread that loads, by probing a position of each (map_tables);
// after that a win/draw/loss probe only reads what is mapped, and the search's threads may
// probe at once. The distance tables are mapped at their first probe still (the library keeps
// a few of them mapped and drops the oldest for the next), so the probes that read them, the
// root ranking and the tool's, take distance_lock: several engines of one process (the
// tool's analysis jobs) rank their roots at once. Loading is for one thread, while no search
// runs.
// The library's tables are the process's: the few records below mirror what it has loaded,
// and the folder of links it may have been given, which the exit handler removes.
#include <tbprobe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/memory.h"
#include "tablebase/file_checks.h"
#include "tablebase/library.h"
#include "tablebase/sample_positions.h"

static_assert(TB_LOSS == TABLEBASE_LOSS && TB_BLESSED_LOSS == TABLEBASE_BLESSED_LOSS && TB_DRAW == TABLEBASE_DRAW &&
              TB_CURSED_WIN == TABLEBASE_CURSED_WIN && TB_WIN == TABLEBASE_WIN);
static_assert(TB_MAX_MOVES <= TABLEBASE_ROOT_CAPACITY);

// The state of this file is process-wide on purpose: it mirrors the library's, which is one
// per process, so every Engine of the process probes the tables loaded last.
// The largest table of the last load; 0 while no table may be probed. The library's own
// count is not enough: it keeps the tables of the last load when given an empty path, and its
// release function cannot be called safely, so an empty path only stops the probes.
static int usable_largest = 0;

// Held by every probe that may read a distance table, and by the root ranking's record.
static std::mutex distance_lock;

// The library opens its files by name, in the folders of the list it was given (the first
// folder holding a name wins), and maps each table at its first probe. When every file
// passes the checks, it is given the user's folders themselves (without empty folders, which
// the library mishandles). When one fails, it must be kept to the files that passed (the
// first good copy of each name, in folder order). On Windows the platform layer does that
// with no folder at all: the library's file opens pass through it, and it refuses every file
// outside the chosen set, so the library looks in the next folder as if the file were not
// there (no privilege, no copy, works across volumes and on shares, nothing left behind).
// On POSIX systems the library is given a private temporary folder of symbolic links, one
// to each chosen file. The links live until the next load or the end of the process, since
// the library opens a distance table's file only when a probe first needs it; the process
// removes them as it ends (at exit and at the signals that end it), and a later start
// removes those of a process that could not (TABLEBASE_LINKS_PREFIX). Copying the files would
// cost their size; renaming or hiding them would change the user's folders.
constexpr int TABLEBASE_FILES_MAX = 8192;
constexpr int TABLEBASE_POOL_SIZE = 2 << 20;

struct TablebaseSelection {
    int count, refused;                // files chosen; files that failed the checks
    int path_at[TABLEBASE_FILES_MAX];  // "folder/name" of each chosen file, in pool
    int name_at[TABLEBASE_FILES_MAX];
    const char *chosen[TABLEBASE_FILES_MAX];  // the same paths, as the platform layer takes them
    char pool[TABLEBASE_POOL_SIZE];
    int pool_used;
    TablebaseDamageReport report;
    void *context;
};

// The folder of links handed to the library ("" when it has the user's folders) and the
// names linked in it.
static char link_folder[TABLEBASE_PATH_SIZE];
static int link_count;
static char link_names[TABLEBASE_FILES_MAX][TABLEBASE_NAME_SIZE];

// A hash of what the library last loaded (the folder list, or the chosen files), 0 for
// nothing. Loading again releases the tables it has mapped, and the library complains about
// that on standard error (the release itself works), so the same files again (a GUI sends
// the path before every game) keep the tables it has.
static uint64_t loaded_key = 0;

static uint64_t hash_text(uint64_t h, const char *text) {
    for (; *text != '\0'; text++) h = (h ^ (unsigned char)*text) * 0x100000001B3ull;
    return (h ^ 0xFF) * 0x100000001B3ull;
}

// Adds the file name of folder to the chosen ones, unless an earlier folder's copy was
// chosen; with check, only when it passes the checks (a refused one is counted and reported).
static void choose_file(TablebaseSelection *sel, const char *folder, size_t folder_length, const char *name,
                        int check) {
    for (int i = 0; i < sel->count; i++)
        if (strcmp(sel->pool + sel->name_at[i], name) == 0) return;  // an earlier folder's copy wins
    const size_t name_length = strlen(name);
    if (sel->count >= TABLEBASE_FILES_MAX || sel->pool_used + folder_length + name_length + 2 > sizeof sel->pool)
        return;
    char *path = sel->pool + sel->pool_used;
    memcpy(path, folder, folder_length);
    path[folder_length] = PATH_SEPARATOR;
    memcpy(path + folder_length + 1, name, name_length + 1);
    // A file that fails (damaged, unreadable, or a FIFO, a folder, a device or a link to
    // nothing in its name) must not reach the library, which opens every name it knows.
    const int verdict = check ? tbfiles_check(path, name) : TABLEBASE_FILE_GOOD;
    if (verdict != TABLEBASE_FILE_GOOD) {
        sel->refused++;
        if (sel->report != nullptr) sel->report(path, verdict, sel->context);
        return;
    }
    sel->path_at[sel->count] = sel->pool_used;
    sel->name_at[sel->count] = sel->pool_used + (int)folder_length + 1;
    sel->chosen[sel->count] = path;
    sel->count++;
    sel->pool_used += (int)(folder_length + name_length + 2);
}

static void select_file(const char *folder, const char *name, void *context) {
    choose_file((TablebaseSelection *)context, folder, strlen(folder), name, 1);
}

static TablebaseSelection *selection_new(TablebaseDamageReport report, void *context) {
    // Some 2 MB, for one load only: allocated, never on a search's path.
    TablebaseSelection *selection = (TablebaseSelection *)memory_alloc(sizeof(TablebaseSelection));
    selection->count = selection->refused = selection->pool_used = 0;
    selection->report = report;
    selection->context = context;
    return selection;
}

// folder/name into out (which holds TABLEBASE_PATH_SIZE + TABLEBASE_NAME_SIZE + 1), by hand: this runs
// in a signal handler too, where snprintf may not.
static void join_path(const char *folder, const char *name, char *out) {
    int used = 0;
    for (; folder[used] != '\0' && used < TABLEBASE_PATH_SIZE - 1; used++) out[used] = folder[used];
    out[used++] = '/';
    for (int i = 0; name[i] != '\0' && i < TABLEBASE_NAME_SIZE - 1; i++) out[used++] = name[i];
    out[used] = '\0';
}

// Removes the folder of links, at a load, at exit and at a signal that ends the process
// (files_cleanup_at_exit): it only reads the records and removes files.
static void remove_link_folder() {
    if (link_folder[0] == '\0') return;
    char link[TABLEBASE_PATH_SIZE + TABLEBASE_NAME_SIZE + 1];
    for (int i = 0; i < link_count; i++) {
        join_path(link_folder, link_names[i], link);
        files_remove(link);
    }
    files_folder_remove(link_folder);
    link_count = 0;
    link_folder[0] = '\0';
}

// A new folder of links to the chosen files in folder (which must hold TABLEBASE_PATH_SIZE).
// 0 when it cannot be made.
static int make_link_folder(const TablebaseSelection *selection, char *folder) {
    if (!files_owned_folder_make(TABLEBASE_LINKS_PREFIX, folder, TABLEBASE_PATH_SIZE)) return 0;
    char link[TABLEBASE_PATH_SIZE + TABLEBASE_NAME_SIZE + 1];
    for (int i = 0; i < selection->count; i++) {
        join_path(folder, selection->pool + selection->name_at[i], link);
        if (!files_link(selection->pool + selection->path_at[i], link)) {
            for (int j = 0; j < i; j++) {
                join_path(folder, selection->pool + selection->name_at[j], link);
                files_remove(link);
            }
            files_folder_remove(folder);
            return 0;
        }
    }
    return 1;
}

int tblib_built() { return 1; }

static unsigned probe_wdl(const TablebasePosition *pos) {
    return tb_probe_wdl(pos->white, pos->black, pos->kings, pos->queens, pos->rooks, pos->bishops, pos->knights,
                        pos->pawns, pos->rule50, pos->castling, pos->ep, pos->white_to_move != 0);
}

// Maps every win/draw/loss table of the selection: a probe of a position of its men without
// a capture reads that table and no other (see sample_positions.h).
static void map_tables(const TablebaseSelection *selection) {
    for (int i = 0; i < selection->count; i++) {
        const char *name = selection->pool + selection->name_at[i];
        const size_t length = strlen(name);
        if (length < 5 || strcmp(name + length - 5, ".rtbw") != 0) continue;
        TablebasePosition pos;
        if (tablebase_sample_position(name, &pos)) probe_wdl(&pos);
    }
}

// Hands the library the files selection chose: the folders they were found in (clean) when
// none was refused and the library need not be kept to the chosen files (only_chosen 0),
// else those files alone. *unlinked is set when a folder of links was needed and could not be
// made.
static int load_selected(const char *clean, const TablebaseSelection *selection, int only_chosen, int *unlinked) {
    *unlinked = 0;
    const int keep = only_chosen || selection->refused > 0;
    uint64_t key = 0xCBF29CE484222325ull;
    if (!keep) {
        key = hash_text(key, clean);
    } else {
        key = hash_text(key, "links");
        for (int i = 0; i < selection->count; i++) key = hash_text(key, selection->pool + selection->path_at[i]);
    }
    if (key == loaded_key) {
        usable_largest = (int)TB_LARGEST;
        return usable_largest;
    }
    char folder[TABLEBASE_PATH_SIZE];
    const char *library_path = clean;
    int linked = 0;
    if (!keep) {
        files_library_any();
    } else if (selection->count == 0) {
        return 0;
    } else if (!files_library_only(selection->chosen, selection->count)) {
        // Without a folder of links the refused files cannot be kept out: load nothing.
        if (!make_link_folder(selection, folder)) {
            *unlinked = 1;
            return 0;
        }
        library_path = folder;
        linked = 1;
        static int cleanup_set = 0;
        if (!cleanup_set) files_cleanup_at_exit(remove_link_folder);
        cleanup_set = 1;
    }
    // A folder list without tables replaces the tables loaded before with none.
    const int loaded = tb_init(library_path);
    remove_link_folder();
    if (linked) {
        // The names first, then the folder, then the count: a signal's cleanup in between
        // removes no more than is there.
        for (int i = 0; i < selection->count; i++)
            snprintf(link_names[i], TABLEBASE_NAME_SIZE, "%s", selection->pool + selection->name_at[i]);
        strcpy(link_folder, folder);
        link_count = selection->count;
    }
    loaded_key = key;
    if (loaded) {
        map_tables(selection);
        usable_largest = (int)TB_LARGEST;
    }
    return usable_largest;
}

int tblib_load(const char *path, TablebaseDamageReport report, void *context, int *unlinked) {
    usable_largest = 0;
    int no_links = 0;
    if (unlinked == nullptr) unlinked = &no_links;
    *unlinked = 0;
    char clean[TABLEBASE_PATH_SIZE];
    if (tbfiles_clean_path(path, clean, (int)sizeof clean) <= 0) return 0;
    TablebaseSelection *selection = selection_new(report, context);
    tbfiles_each(clean, select_file, selection);
    const int largest = load_selected(clean, selection, 0, unlinked);
    memory_free(selection);
    return largest;
}

int tblib_load_files(const char *const *files, int count) {
    usable_largest = 0;
    TablebaseSelection *selection = selection_new(nullptr, nullptr);
    char folders[TABLEBASE_PATH_SIZE];  // the files' folders, each once, as a folder list
    int used = 0;
    folders[0] = '\0';
    for (int i = 0; i < count; i++) {
        const char *name = files[i];
        for (const char *c = files[i]; *c != '\0'; c++)
            if (*c == '/' || *c == PATH_SEPARATOR) name = c + 1;
        const size_t folder_length = name > files[i] ? (size_t)(name - files[i] - 1) : 0;
        const char *folder = folder_length > 0 ? files[i] : ".";
        const size_t length = folder_length > 0 ? folder_length : 1;
        choose_file(selection, folder, length, name, 0);
        int known = 0;
        for (const char *f = folders; *f != '\0' && !known;) {
            const char *end = strchr(f, PATH_LIST_SEPARATOR);
            const size_t n = end != nullptr ? (size_t)(end - f) : strlen(f);
            known = n == length && strncmp(f, folder, n) == 0;
            f += n + (end != nullptr);
        }
        if (known || used + (int)length + 2 >= (int)sizeof folders) continue;
        if (used > 0) folders[used++] = PATH_LIST_SEPARATOR;
        memcpy(folders + used, folder, length);
        used += (int)length;
        folders[used] = '\0';
    }
    int unlinked = 0;
    const int largest = load_selected(folders, selection, 1, &unlinked);
    memory_free(selection);
    return largest;
}

int tblib_largest() { return usable_largest; }

int tblib_probe_wdl(const TablebasePosition *pos) {
    if (usable_largest == 0) return TABLEBASE_NONE;
    const unsigned r = probe_wdl(pos);
    return r == TB_RESULT_FAILED ? TABLEBASE_NONE : (int)r;
}

int tblib_probe_dtz(const TablebasePosition *pos, int *dtz) {
    if (usable_largest == 0) return 0;
    std::lock_guard<std::mutex> hold(distance_lock);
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
    *dtz = wdl > TABLEBASE_DRAW ? distance : wdl < TABLEBASE_DRAW ? -distance : 0;
    return 1;
}

int tblib_rank_root(const TablebasePosition *pos, int has_repeated, int use_rule50, TablebaseRootRanking *out) {
    static TbRootMoves ranked;  // about 100 KB: too big for a search frame
    out->count = 0;
    if (usable_largest == 0) return 0;
    std::lock_guard<std::mutex> hold(distance_lock);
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
