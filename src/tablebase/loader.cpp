#include "tablebase/loader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/text.h"
#include "tablebase/file_checks.h"
#include "tablebase/library.h"

// Where the report's lines go.
struct LoadReport {
    TablebaseLoadReport send;
    void *context;
};

// Formats one line of the report (at most 4095 characters) and hands it on.
static void report_line(const LoadReport *r, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void report_line(const LoadReport *r, const char *format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    r->send(line, r->context);
}

// Sends one line for every folder of the list that does not exist.
static void report_missing_folders(const LoadReport *r, const char *path) {
    char folder[TABLEBASE_PATH_SIZE];
    while (*path != '\0') {
        const char *end = strchr(path, PATH_LIST_SEPARATOR);
        const size_t length = end != nullptr ? (size_t)(end - path) : strlen(path);
        if (length > 0 && length < sizeof folder) {
            memcpy(folder, path, length);
            folder[length] = '\0';
            if (!files_folder_exists(folder)) {
                char shown[4 * sizeof folder];
                text_escape_unprintable(folder, shown, (int)sizeof shown);
                report_line(r, "Syzygy tables: no folder %s", shown);
            }
        }
        path += length;
        if (*path == PATH_LIST_SEPARATOR) path++;
    }
}

// The prober's report of a table file that failed its checks (and is left out), in the words
// the tool's verification uses too.
static void report_refused(const char *file, int verdict, void *context) {
    char shown[4 * 4096], why[64];
    text_escape_unprintable(file, shown, (int)sizeof shown);
    tbfiles_verdict_text(verdict, file, why, (int)sizeof why);
    report_line((const LoadReport *)context, "Syzygy table %s is %s: skipped", shown, why);
}

void tablebase_load(const char *path, TablebaseLoadReport report, void *context) {
    if (!tblib_built()) return;
    const LoadReport r = {report, context};
    if (strcmp(path, "<empty>") == 0) path = "";
    if (strlen(path) >= (size_t)TABLEBASE_PATH_SIZE) {
        // Longer than any folder list the loader keeps: refused whole, not cut short.
        report_line(&r, "Syzygy tables: the path is longer than %d characters: none loaded", TABLEBASE_PATH_SIZE - 1);
        tblib_load("");
        return;
    }
    report_missing_folders(&r, path);
    int unlinked = 0;
    const int largest = tblib_load(path, report_refused, (void *)&r, &unlinked);
    if (largest > 0)
        report_line(&r, "Syzygy tables: the largest has %d pieces", largest);
    else if (unlinked)
        report_line(&r,
                    "Syzygy tables: no folder for links to the good ones could be made under the folder for "
                    "temporary files (TMPDIR): none loaded");
    else if (*path == '\0')
        report_line(&r, "Syzygy tables: none (no path)");
    else
        report_line(&r, "Syzygy tables: none found");
}
