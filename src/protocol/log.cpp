#include "protocol/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/option_rows.h"
#include "platform/files.h"
#include "platform/text.h"

constexpr int SEND_BUFFER_SIZE = 4096;

static uint64_t name_hash(const char *name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (; *name != '\0'; name++) h = (h ^ (unsigned char)*name) * 0x100000001B3ull;
    return h | 1;  // never 0, which means none
}

// Appends one marked line to the transcript. The options are read afresh every time, so a
// "setoption" takes effect with the next line. Only a regular file (or a new one) or a device
// is opened, without waiting: a FIFO would hold the engine at the open. A file that cannot be opened is
// skipped, and said once in an "info string" line (whose own copy for the log is skipped too).
static void log_line(Engine *e, char direction, const char *line) {
    if (!options_flag(&e->options, OptionId::Log)) return;
    const char *name = options_value(&e->options, OptionId::LogFile);
    char why[128];
    FILE *file = files_open_append(name, why, (int)sizeof why);
    if (file == nullptr) {
        const uint64_t refused = name_hash(name);
        if (e->flags.log_refused == refused) return;
        e->flags.log_refused = refused;
        char shown[4 * 1024];
        text_escape_unprintable(name, shown, (int)sizeof shown);
        uci_send(e, "info string LogFile %s cannot be opened (%s): lines are not logged", shown, why);
        return;
    }
    e->flags.log_refused = 0;
    fprintf(file, "%c %s\n", direction, line);
    fclose(file);
}

void uci_send(Engine *e, const char *format, ...) {
    char line[SEND_BUFFER_SIZE + 1];  // one more for the line feed
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, SEND_BUFFER_SIZE, format, args);
    va_end(args);
    if (length < 0) length = 0;
    if (length > SEND_BUFFER_SIZE - 1) length = SEND_BUFFER_SIZE - 1;
    // One write for the whole line, so that a reader never sees it without its line feed.
    line[length] = '\n';
    fwrite(line, 1, (size_t)length + 1, stdout);
    line[length] = '\0';
    log_line(e, '>', line);
}

int uci_read_line(Engine *e, char *buffer, int size) {
    const int read = text_read_line(stdin, buffer, size, &e->input_ends);
    if (read == 0) {
        buffer[0] = '\0';
        return 0;
    }
    // The line feed of a carriage return and line feed pair is no line of its own.
    if (read != LINE_END_ONLY) log_line(e, '<', buffer);
    return 1;
}
