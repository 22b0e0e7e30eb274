#include "protocol/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/option_table.h"
#include "platform/text.h"

constexpr int SEND_BUFFER_SIZE = 4096;

// Appends one marked line to the transcript. The options are read afresh every time, so a
// "setoption" takes effect with the next line; a file that cannot be opened is skipped.
static void log_line(const Engine *e, char direction, const char *line) {
    (void)e;
    if (!options_flag(&e->options, OptionId::Log)) return;
    FILE *file = fopen(options_value(&e->options, OptionId::LogFile), "a");
    if (file == nullptr) return;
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
    const int read = my_file_read_line(stdin, buffer, size, &e->input_ends);
    if (read == 0) {
        buffer[0] = '\0';
        return 0;
    }
    // The line feed of a carriage return and line feed pair is no line of its own.
    if (read != LINE_END_ONLY) log_line(e, '<', buffer);
    return 1;
}
