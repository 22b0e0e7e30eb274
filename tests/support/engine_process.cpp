/*
 * Runs the engine, or another program, as a child process and talks to it over three pipes. Output
 * is gathered in pending and handed out line by line, while error output collects in errors
 * whenever a line is awaited or the exit is. Waits are bounded by deadlines in milliseconds. A
 * descriptor or pid of -1 means closed or already reaped, which lets the closing and stopping
 * functions be called again after the child is gone.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

static long long now_ms() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return (long long)now.tv_sec * 1000 + now.tv_usec / 1000;
}

static void close_fd(int *fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// Success means only that the fork worked. A failed chdir or exec shows up later, as exit status
// 126 or 127.
bool engine_start(EngineProcess *engine, const char *program, const char *const *args, const char *working_dir) {
    if (program == nullptr) program = TOVEL_ENGINE_PATH;
    signal(SIGPIPE, SIG_IGN);  // a child that died must fail a write, not kill the tests
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0) return false;
    if (pipe(out_pipe) != 0) return false;
    if (pipe(err_pipe) != 0) return false;
    std::vector<const char *> argv;
    argv.push_back(program);
    for (int i = 0; args != nullptr && args[i] != nullptr; i++) argv.push_back(args[i]);
    argv.push_back(nullptr);
    int pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The child must not keep the write end of its own input pipe, or it would never see end
        // of file there after the parent closes its end.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        // Comes before execv, so a relative program path is resolved from the new folder.
        if (working_dir != nullptr && chdir(working_dir) != 0) _exit(126);
        execv(program, const_cast<char *const *>(argv.data()));
        // _exit rather than exit, so that the copied stdio buffers of the test process are not
        // flushed a second time.
        _exit(127);
    }
    close(in_pipe[0]);
    // With this copy left open, reading the child's output would never reach end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    engine->pid = pid;
    engine->to_child = in_pipe[1];
    engine->from_child = out_pipe[0];
    engine->err_child = err_pipe[0];
    // Lets drain_errors take what is there and return instead of blocking on a silent child.
    fcntl(engine->err_child, F_SETFL, O_NONBLOCK);
    engine->pending.clear();
    engine->errors.clear();
    engine->output_closed = 0;
    engine->exit_status = -1;
    return true;
}

bool engine_send_raw(EngineProcess *engine, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may accept only part of the bytes, so the rest is sent from where the last write
        // ended.
        ssize_t n = write(engine->to_child, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

bool engine_start_session(EngineProcess *engine, const char *working_dir, std::string *banner) {
    std::string first;
    if (!engine_start(engine, nullptr, nullptr, working_dir) || !engine_read_line(engine, &first)) return false;
    if (banner != nullptr) *banner = first;
    return true;
}

bool engine_send(EngineProcess *engine, const std::string &line) { return engine_send_raw(engine, line + "\n"); }

static void drain_errors(EngineProcess *engine) {
    char chunk[4096];
    for (;;) {
        if (engine->err_child < 0) return;
        ssize_t n = read(engine->err_child, chunk, sizeof chunk);
        if (n > 0) {
            engine->errors.append(chunk, (size_t)n);
        } else if (n == 0) {
            close_fd(&engine->err_child);
        } else {
            return;  // nothing more for now (EAGAIN)
        }
    }
}

// Lines already buffered are served first, even with no time left or the output closed. One read
// may bring several: from "a\nb\nc", "a" is returned and "b\nc" stays in pending. An unfinished
// last line is never returned; it remains in pending.
bool engine_read_line(EngineProcess *engine, std::string *line, int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        size_t line_feed = engine->pending.find('\n');
        if (line_feed != std::string::npos) {
            *line = engine->pending.substr(0, line_feed);
            engine->pending.erase(0, line_feed + 1);
            return true;
        }
        if (engine->output_closed) return false;
        long long left = deadline - now_ms();
        if (left <= 0) return false;
        struct pollfd watch = {engine->from_child, POLLIN, 0};
        // Also wakes when the child closes its output; the read below then returns 0.
        int ready = poll(&watch, 1, (int)left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[65536];
        ssize_t n = read(engine->from_child, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            engine->output_closed = 1;
            continue;
        }
        engine->pending.append(chunk, (size_t)n);
        // Keeps the error pipe from filling up and stalling the child while its output is being
        // read.
        drain_errors(engine);
    }
}

// The deadline covers all lines together: with 1000 ms and a first line after 700, 300 remain. On
// a timeout the lines so far are returned, so callers need engine_matched to tell the two endings
// apart.
std::vector<std::string> engine_read_until(EngineProcess *engine, const std::string &prefix, int timeout_ms) {
    std::vector<std::string> lines;
    long long deadline = now_ms() + timeout_ms;
    std::string line;
    for (;;) {
        long long left = deadline - now_ms();
        if (left <= 0 || !engine_read_line(engine, &line, (int)left)) return lines;
        lines.push_back(line);
        if (line.compare(0, prefix.size(), prefix) == 0) return lines;
    }
}

bool engine_matched(const std::vector<std::string> &lines, const std::string &prefix) {
    return !lines.empty() && lines.back().compare(0, prefix.size(), prefix) == 0;
}

// The answer to isready marks the end of the replies. This suits commands answered at once; a
// running search may report after readyok. Failed sends are not checked here, as a dead engine
// shows by the missing readyok.
bool engine_replies(EngineProcess *engine, const std::vector<std::string> &lines, std::vector<std::string> *replies) {
    for (const std::string &line : lines) engine_send(engine, line);
    engine_send(engine, "isready");
    *replies = engine_read_until(engine, "readyok");
    const bool ready = engine_matched(*replies, "readyok");
    if (ready) replies->pop_back();
    return ready;
}

std::string line_without_timing(const std::string &line) {
    std::istringstream words(line);
    std::string word, kept;
    while (words >> word) {
        // The word goes together with its value: "depth 5 nps 900 nodes 20" becomes "depth 5 nodes
        // 20".
        if (word == "time" || word == "nps" || word == "cpuload") {
            words >> word;
            continue;
        }
        kept += (kept.empty() ? "" : " ") + word;
    }
    return kept;
}

// The quiet time starts anew with each line, so the total wait has no bound while the engine keeps
// printing.
std::vector<std::string> engine_read_quiet(EngineProcess *engine, int quiet_ms) {
    std::vector<std::string> lines;
    std::string line;
    while (engine_read_line(engine, &line, quiet_ms)) lines.push_back(line);
    return lines;
}

void engine_close_input(EngineProcess *engine) { close_fd(&engine->to_child); }

int engine_wait_exit(EngineProcess *engine, int timeout_ms) {
    if (engine->pid < 0) return engine->exit_status;
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        drain_errors(engine);
        int status = 0;
        int done = waitpid(engine->pid, &status, WNOHANG);
        if (done == engine->pid) {
            engine->pid = -1;
            drain_errors(engine);
            // Death by a signal is reported as in a shell: signal 11 gives 139.
            engine->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return engine->exit_status;
        }
        if (now_ms() >= deadline) {
            engine_stop(engine);
            return -1;
        }
        usleep(2000);
    }
}

void engine_stop(EngineProcess *engine) {
    // The test matters beyond repeated calls: kill with pid -1 would signal every process the user
    // may reach.
    if (engine->pid > 0) {
        kill(engine->pid, SIGKILL);
        int status = 0;
        // Reaps the killed child so that no zombie is left.
        waitpid(engine->pid, &status, 0);
        engine->pid = -1;
    }
    close_fd(&engine->to_child);
    close_fd(&engine->from_child);
    close_fd(&engine->err_child);
}

// Returns the exit status, or -1 if the child could not be started or had to be killed at the
// deadline.
int process_run(const char *program, const char *const *args, const std::string &input, std::string *out,
                std::string *err, const char *working_dir, int timeout_ms) {
    EngineProcess child;
    if (!engine_start(&child, program, args, working_dir)) return -1;
    engine_send_raw(&child, input);
    engine_close_input(&child);
    long long deadline = now_ms() + timeout_ms;
    std::string line;
    std::string collected;
    while (!child.output_closed && now_ms() < deadline) {
        if (engine_read_line(&child, &line, (int)(deadline - now_ms()))) collected += line + "\n";
    }
    collected += child.pending;  // a last line without its line feed
    // The errors are copied only after this wait, since it collects the last of them.
    int status = engine_wait_exit(&child, (int)std::max(1LL, deadline - now_ms()));
    if (out != nullptr) *out = collected;
    if (err != nullptr) *err = child.errors;
    engine_stop(&child);
    return status;
}
