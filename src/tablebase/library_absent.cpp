// The prober of the build without tables: nothing loads and every probe fails, so the
// search never takes a table path.
#include "tablebase/library.h"

int tblib_built() { return 0; }

int tblib_load(const char *path, TablebaseDamageReport report, void *context, int *unlinked) {
    (void)path;
    (void)report;
    (void)context;
    if (unlinked != nullptr) *unlinked = 0;
    return 0;
}

int tblib_load_files(const char *const *files, int count) {
    (void)files;
    (void)count;
    return 0;
}

int tblib_largest() { return 0; }

int tblib_probe_wdl(const TablebasePosition *pos) {
    (void)pos;
    return TABLEBASE_NONE;
}

int tblib_probe_dtz(const TablebasePosition *pos, int *dtz) {
    (void)pos;
    (void)dtz;
    return 0;
}

int tblib_rank_root(const TablebasePosition *pos, int has_repeated, int use_rule50, TablebaseRootRanking *out) {
    (void)pos;
    (void)has_repeated;
    (void)use_rule50;
    out->count = 0;
    return 0;
}
