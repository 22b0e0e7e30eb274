/*
 * Loads endgame tables from a list of folders and tells the client what was missing, damaged or
 * found. endgame_tables_load first walks the list for missing folders, then hands the whole list
 * to the table library with report_damaged as callback and the Engine as its context, and last
 * sends one summary line.
 */
#include "protocol/endgame_tables.h"

#include <cstring>

#include "core/option_table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "protocol/log.h"
#include "search/tablebase_library.h"

// Sends one line for every folder of the list that does not exist.
static void report_missing_folders(Engine *e, const char *path) {
    char folder[1024];
    while (*path != '\0') {
        const char *end = strchr(path, PATH_LIST_SEPARATOR);
        const size_t length = end != nullptr ? (size_t)(end - path) : strlen(path);
        // Empty entries, as between two separators in a row, and names of 1024 bytes or more are
        // passed over without a line.
        if (length > 0 && length < sizeof folder) {
            memcpy(folder, path, length);
            folder[length] = '\0';
            if (!my_folder_exists(folder)) {
                char shown[4 * sizeof folder];
                text_escape_unprintable(folder, shown, (int)sizeof shown);
                uci_send(e, "info string Syzygy tables: no folder %s", shown);
            }
        }
        path += length;
        if (*path == PATH_LIST_SEPARATOR) path++;
    }
}

// The prober's report of a table file that failed its checks (and is left out).
static void report_damaged(const char *file, void *context) {
    char shown[4 * 4096];
    text_escape_unprintable(file, shown, (int)sizeof shown);
    uci_send((Engine *)context, "info string Syzygy table %s is damaged: skipped", shown);
}

void endgame_tables_load(Engine *e, const char *path) {
    if (!tblib_built()) return;
    // Treated as an empty list, so the folder check has nothing to walk and the summary can say
    // "no path".
    if (strcmp(path, "<empty>") == 0) path = "";
    report_missing_folders(e, path);
    const int largest = tblib_load(path, report_damaged, e);
    if (largest > 0)
        uci_send(e, "info string Syzygy tables: the largest has %d pieces", largest);
    else if (*path == '\0')
        uci_send(e, "info string Syzygy tables: none (no path)");
    else
        uci_send(e, "info string Syzygy tables: none found");
}
