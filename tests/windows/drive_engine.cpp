// Drives tovel.exe through pipes the way a Windows chess interface does: the pipes are made
// here with inheritable child ends and handed over as the child's standard handles, so the
// engine sees real Windows pipes and its pending-input test asks them for unread bytes.
//
// Usage: drive_engine [--session FILE] [ENGINE.exe]   (default: tovel.exe beside this program)
// Prints the transcript ("> " sent, "< " received), one line per check, and for each
// "go depth 6" a line "result NAME: <bestmove line> nodes N" that a script can compare with
// another build. A session file adds its steps after those two searches, one per line:
//   send TEXT      sends the line TEXT (send-cr, send-crlf: ended by a carriage return alone,
//                  or by a carriage return and a line feed)
//   expect TEXT    waits (up to 60 s) for a line that is exactly TEXT (a check)
//   search NAME    waits for the best move and prints "result NAME: <bestmove line> score S
//                  nodes N tbhits T" from the search's last line with a score
// Exit status: 0 when every check passed, 1 when one failed, 2 when the engine could not be
// started or the session file read.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tovel_version.h"

namespace {

struct Engine {
    HANDLE process;
    HANDLE to_engine;    // our end of the engine's standard input
    HANDLE from_engine;  // our end of the engine's standard output and error
    char pending[1 << 16];
    int pending_length;
    int closed;  // the engine's output has ended
};

// What the last expect() saw besides the line it waited for.
struct Seen {
    long long last_nodes;  // the last "nodes N" value, -1 if none
    int progress_lines;    // periodic "info time ... nps ..." lines
    int bestmove_lines;
    int bad_numbers;         // "nodes" not followed by a decimal number
    int syzygy_options;      // "option name Syzygy..." lines
    char last_scored[4096];  // the last "info" line with a score
};

Engine engine;
int checks_passed;
int checks_failed;

double seconds_now() {
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

void check(int passed, const char *name, const char *detail) {
    if (passed)
        checks_passed++;
    else
        checks_failed++;
    printf("%s %s%s%s\n", passed ? "ok" : "FAIL", name, detail[0] ? ": " : "", detail);
    fflush(stdout);
}

int engine_start(const char *path) {
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_in = nullptr, child_out = nullptr;
    if (!CreatePipe(&child_in, &engine.to_engine, &inherit, 0)) return 0;
    if (!CreatePipe(&engine.from_engine, &child_out, &inherit, 0)) return 0;
    // Our ends stay here: a child holding the writing end of its own input never sees its end.
    SetHandleInformation(engine.to_engine, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(engine.from_engine, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = child_out;
    PROCESS_INFORMATION info;
    char command_line[MAX_PATH + 3];
    snprintf(command_line, sizeof command_line, "\"%s\"", path);
    if (!CreateProcessA(path, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        fprintf(stderr, "drive_engine: cannot start %s (error %lu)\n", path, GetLastError());
        return 0;
    }
    CloseHandle(info.hThread);
    CloseHandle(child_in);
    CloseHandle(child_out);
    engine.process = info.hProcess;
    return 1;
}

// Sends the line with its end: a line feed, or the given one ("\r", "\r\n").
void engine_send(const char *line, const char *end = "\n") {
    printf("> %s\n", line);
    fflush(stdout);
    char buffer[1024];
    int length = snprintf(buffer, sizeof buffer, "%s%s", line, end);
    DWORD written = 0;
    WriteFile(engine.to_engine, buffer, (DWORD)length, &written, nullptr);
}

// Reads one line (without its line end) by the deadline. Returns 1 for a line, 0 at the
// deadline, -1 once the engine's output has ended and nothing is left.
int engine_read_line(char *line, int size, double deadline) {
    for (;;) {
        char *end = (char *)memchr(engine.pending, '\n', (size_t)engine.pending_length);
        if (end != nullptr || (engine.closed && engine.pending_length > 0)) {
            int length = end != nullptr ? (int)(end - engine.pending) : engine.pending_length;
            int consumed = end != nullptr ? length + 1 : length;
            if (length > 0 && engine.pending[length - 1] == '\r') length--;
            if (length > size - 1) length = size - 1;
            memcpy(line, engine.pending, (size_t)length);
            line[length] = '\0';
            engine.pending_length -= consumed;
            memmove(engine.pending, engine.pending + consumed, (size_t)engine.pending_length);
            return 1;
        }
        if (engine.closed) return -1;
        DWORD available = 0;
        if (!PeekNamedPipe(engine.from_engine, nullptr, 0, nullptr, &available, nullptr)) {
            engine.closed = 1;  // broken pipe: the engine has closed its output
            continue;
        }
        if (available > 0) {
            DWORD room = (DWORD)(sizeof engine.pending - (size_t)engine.pending_length);
            if (available > room) available = room;
            DWORD got = 0;
            if (!ReadFile(engine.from_engine, engine.pending + engine.pending_length, available, &got, nullptr))
                engine.closed = 1;
            engine.pending_length += (int)got;
            continue;
        }
        if (seconds_now() >= deadline) return 0;
        Sleep(2);
    }
}

void note_line(const char *line, Seen *seen) {
    if (strncmp(line, "bestmove", 8) == 0) seen->bestmove_lines++;
    if (strncmp(line, "option name Syzygy", 18) == 0) seen->syzygy_options++;
    if (strncmp(line, "info", 4) == 0 && strstr(line, " score ") != nullptr)
        snprintf(seen->last_scored, sizeof seen->last_scored, "%s", line);
    if (strncmp(line, "info time ", 10) == 0 && strstr(line, " nps ") != nullptr) seen->progress_lines++;
    const char *nodes = strstr(line, " nodes ");
    if (strncmp(line, "info", 4) == 0 && nodes != nullptr) {
        const char *digits = nodes + 7;
        const char *stop = digits;
        while (isdigit((unsigned char)*stop)) stop++;
        if (stop == digits || (*stop != ' ' && *stop != '\0'))
            seen->bad_numbers++;
        else
            seen->last_nodes = strtoll(digits, nullptr, 10);
    }
}

// Reads lines until one starts with prefix (copied into found) or the time-out passes; with a
// null prefix it reads for the whole time-out. Returns 1 when the line came.
int expect(const char *prefix, double timeout, char *found, int size, Seen *seen) {
    memset(seen, 0, sizeof *seen);
    seen->last_nodes = -1;
    if (found != nullptr) found[0] = '\0';
    double deadline = seconds_now() + timeout;
    char line[4096];
    for (;;) {
        int status = engine_read_line(line, sizeof line, deadline);
        if (status <= 0) return 0;
        printf("< %s\n", line);
        note_line(line, seen);
        if (prefix != nullptr && strncmp(line, prefix, strlen(prefix)) == 0) {
            if (found != nullptr) snprintf(found, (size_t)size, "%s", line);
            return 1;
        }
    }
}

// The words after the word key in line, up to the next word of the info line's own ("nodes",
// "tbhits", ...) or its end: "cp 12" for "score", "123" for "nodes"; "none" when key is absent.
void info_field(const char *line, const char *key, char *out, int size) {
    static const char *const KEYS[] = {"depth", "seldepth", "multipv",        "score", "nodes",
                                       "nps",   "hashfull", "tbhits",         "time",  "cpuload",
                                       "pv",    "currmove", "currmovenumber", "string"};
    snprintf(out, (size_t)size, "none");
    char copy[4096];
    snprintf(copy, sizeof copy, "%s", line);
    int found = 0, used = 0;
    for (char *word = strtok(copy, " "); word != nullptr; word = strtok(nullptr, " ")) {
        int is_key = 0;
        for (const char *k : KEYS) is_key = is_key || strcmp(word, k) == 0;
        if (found && is_key) break;
        if (found) used += snprintf(out + used, (size_t)(size - used), "%s%s", used > 0 ? " " : "", word);
        if (!found && strcmp(word, key) == 0) {
            found = 1;
            out[0] = '\0';
        }
        if (used >= size) break;
    }
}

// The steps of a session file (see the usage above); 0 when the file cannot be read.
int run_session(const char *file) {
    FILE *in = fopen(file, "r");
    if (in == nullptr) {
        fprintf(stderr, "drive_engine: cannot read %s\n", file);
        return 0;
    }
    char step[4096], found[4096], detail[4200];
    Seen seen;
    while (fgets(step, sizeof step, in) != nullptr) {
        step[strcspn(step, "\r\n")] = '\0';
        if (strncmp(step, "send ", 5) == 0) {
            engine_send(step + 5);
        } else if (strncmp(step, "send-cr ", 8) == 0) {
            engine_send(step + 8, "\r");
        } else if (strncmp(step, "send-crlf ", 10) == 0) {
            engine_send(step + 10, "\r\n");
        } else if (strncmp(step, "expect ", 7) == 0) {
            double deadline = seconds_now() + 60.0;
            int got = 0;
            while (!got && seconds_now() < deadline) {
                if (!expect(step + 7, deadline - seconds_now(), found, sizeof found, &seen)) break;
                got = strcmp(found, step + 7) == 0;
            }
            check(got, "the engine answers", step + 7);
        } else if (strncmp(step, "search ", 7) == 0) {
            int got = expect("bestmove", 120.0, found, sizeof found, &seen);
            snprintf(detail, sizeof detail, "%s", got ? found : "no bestmove within 120 s");
            check(got, "the search answers bestmove", detail);
            if (!got) continue;
            char score[64], nodes[64], tbhits[64];
            info_field(seen.last_scored, "score", score, sizeof score);
            info_field(seen.last_scored, "nodes", nodes, sizeof nodes);
            info_field(seen.last_scored, "tbhits", tbhits, sizeof tbhits);
            printf("result %s: %s score %s nodes %s tbhits %s\n", step + 7, found, score, nodes, tbhits);
        }
    }
    fclose(in);
    return 1;
}

void search_depth_six(const char *name, const char *position) {
    char found[4096] = "";
    Seen seen;
    engine_send(position);
    engine_send("go depth 6");
    int got = expect("bestmove", 120.0, found, sizeof found, &seen);
    check(got, "go depth 6 answers bestmove", got ? found : "no bestmove within 120 s");
    check(seen.bad_numbers == 0, "node counts print as 64-bit decimals", "");
    if (got) printf("result %s: %s nodes %lld\n", name, found, seen.last_nodes);
}

}  // namespace

int main(int argc, char **argv) {
    char path[MAX_PATH];
    const char *session = nullptr;
    if (argc > 2 && strcmp(argv[1], "--session") == 0) {
        session = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc > 1) {
        snprintf(path, sizeof path, "%s", argv[1]);
    } else {
        DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        while (length > 0 && path[length - 1] != '\\' && path[length - 1] != '/') length--;
        snprintf(path + length, sizeof path - length, "tovel.exe");
    }
    if (!engine_start(path)) return 2;

    char found[4096], detail[4200];
    Seen seen;
    int got = expect("Tovel " TOVEL_VERSION " UCI by Corvenna", 30.0, found, sizeof found, &seen);
    check(got, "banner", "");

    engine_send("uci");
    check(expect("uciok", 10.0, found, sizeof found, &seen), "uci answers uciok", "");
    snprintf(detail, sizeof detail, "%d", seen.syzygy_options);
    check(seen.syzygy_options == 4, "uci lists the four Syzygy options", detail);
    engine_send("isready");
    check(expect("readyok", 30.0, found, sizeof found, &seen), "isready answers readyok", "");

    search_depth_six("startpos", "position startpos");
    search_depth_six("e2e4", "position startpos moves e2e4");
    if (session != nullptr && !run_session(session)) return 2;

    // A timed search must read its clock and end soon after the given time, never before.
    engine_send("go movetime 500");
    double begin = seconds_now();
    got = expect("bestmove", 10.0, found, sizeof found, &seen);
    double elapsed = seconds_now() - begin;
    snprintf(detail, sizeof detail, "%.3f s", elapsed);
    check(got && elapsed >= 0.45 && elapsed < 5.0, "go movetime 500 ends after about 0.5 s", detail);

    // An infinite search keeps its answer back and keeps searching: its once-a-second progress
    // lines show that the checkpoints find no pending input instead of blocking on a read.
    engine_send("go infinite");
    expect(nullptr, 2.5, nullptr, 0, &seen);
    snprintf(detail, sizeof detail, "%d progress lines, %d bestmove", seen.progress_lines, seen.bestmove_lines);
    check(seen.progress_lines > 0 && seen.bestmove_lines == 0, "go infinite searches on without answering", detail);
    engine_send("isready");
    check(expect("readyok", 5.0, found, sizeof found, &seen) && seen.bestmove_lines == 0,
          "isready is answered during the search", "");
    engine_send("stop");
    check(expect("bestmove", 5.0, found, sizeof found, &seen), "stop ends go infinite", found);

    // Four search threads: a timed search answers, and the quit below comes in the middle of
    // a parallel search.
    engine_send("setoption name Threads value 4");
    engine_send("go movetime 500");
    check(expect("bestmove", 10.0, found, sizeof found, &seen), "go movetime 500 with four threads answers", found);
    engine_send("go infinite");
    expect(nullptr, 1.0, nullptr, 0, &seen);

    engine_send("quit");
    DWORD waited = WaitForSingleObject(engine.process, 10000);
    DWORD exit_code = 1;
    GetExitCodeProcess(engine.process, &exit_code);
    snprintf(detail, sizeof detail, "exit status %lu", exit_code);
    check(waited == WAIT_OBJECT_0 && exit_code == 0, "quit ends the process", detail);
    if (waited != WAIT_OBJECT_0) TerminateProcess(engine.process, 1);

    printf("drive_engine: %d passed, %d failed\n", checks_passed, checks_failed);
    return checks_failed == 0 ? 0 : 1;
}
