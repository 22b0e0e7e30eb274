#pragma once
// A child process driven through pipes, the way a chess GUI drives the engine: write lines to
// its standard input, read its standard output line by line with time-outs, close its input,
// collect its exit status and standard error. Time-outs are generous guards against a hung
// child, not measurements.
#include <string>
#include <vector>

struct EngineProcess {
    int pid = -1;
    int to_child = -1;    // the child's standard input
    int from_child = -1;  // the child's standard output
    int err_child = -1;   // the child's standard error
    std::string pending;  // output read but not yet returned as lines
    std::string errors;   // standard error collected so far
    int output_closed = 0;
    int exit_status = -1;  // once reaped: the exit code, or 128 + signal
};

// Sanitized builds (gcc names the sanitizers with macros, clang answers __has_feature) need
// more address space than a tight limit leaves.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TOVEL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOVEL_TEST_SANITIZED 1
#endif
#if defined(TOVEL_TEST_SANITIZED)
constexpr bool TEST_SANITIZED_BUILD = true;
#else
constexpr bool TEST_SANITIZED_BUILD = false;
#endif

// The thread sanitizer runs a signal's handler only at the next call it intercepts, which an
// engine idle in the C library's own read of its input never makes: there a signal waits.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOVEL_TEST_THREAD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(TOVEL_TEST_THREAD_SANITIZED)
constexpr bool TEST_THREAD_SANITIZED_BUILD = true;
#else
constexpr bool TEST_THREAD_SANITIZED_BUILD = false;
#endif

// Builds whose nodes cost many times a release node: sanitized, assert-enabled or unoptimised.
// Tests built with them drive an engine built the same way, and give it more time.
#if defined(TOVEL_TEST_SANITIZED) || !defined(NDEBUG) || !defined(__OPTIMIZE__)
constexpr bool TEST_SLOW_BUILD = true;
#else
constexpr bool TEST_SLOW_BUILD = false;
#endif

constexpr int ENGINE_TIMEOUT_MS = TEST_SLOW_BUILD ? 60000 : 10000;

// Room added to a bound on how soon the engine answers. An optimised build is held to the
// bound itself; a slow one, run beside other tests on a busy machine, can be starved for
// seconds, so there the bound only tells a search that stops from one that never does.
constexpr long long TEST_TIME_SLACK_MS = TEST_SLOW_BUILD ? 10000 : 0;

// Starts program (default: the engine) with the given extra arguments (null-terminated list,
// may be null), in working_dir when it is not null. Returns false when the start failed.
bool engine_start(EngineProcess *engine, const char *program = nullptr, const char *const *args = nullptr,
                  const char *working_dir = nullptr);

// Starts the engine (in working_dir when it is not null) and reads its first line, the
// banner, into banner when that is not null. False if the start or the read failed.
bool engine_start_session(EngineProcess *engine, const char *working_dir = nullptr, std::string *banner = nullptr);

// Writes line and a line feed (or the raw bytes, for engine_send_raw). False if the child
// no longer reads.
bool engine_send(EngineProcess *engine, const std::string &line);
bool engine_send_raw(EngineProcess *engine, const std::string &bytes);

// Reads one output line (line feed removed). Returns false on time-out or end of output.
bool engine_read_line(EngineProcess *engine, std::string *line, int timeout_ms = ENGINE_TIMEOUT_MS);

// Reads lines until one starts with prefix; returns every line read, that one last. On
// time-out or end of output the list does not end with a match: check with engine_matched.
std::vector<std::string> engine_read_until(EngineProcess *engine, const std::string &prefix,
                                           int timeout_ms = ENGINE_TIMEOUT_MS);
bool engine_matched(const std::vector<std::string> &lines, const std::string &prefix);

// Sends the lines, then "isready", and stores what came before "readyok". Returns false when
// "readyok" did not come.
bool engine_replies(EngineProcess *engine, const std::vector<std::string> &lines, std::vector<std::string> *replies);

// A search line with its time, nps and cpuload fields left out: what differs between two runs
// of the same search.
std::string line_without_timing(const std::string &line);

// Reads every line that arrives until the child has been silent for quiet_ms.
std::vector<std::string> engine_read_quiet(EngineProcess *engine, int quiet_ms);

// Closes the child's standard input (end of input for the engine).
void engine_close_input(EngineProcess *engine);

// Waits for the child to end and returns its status (exit code, or 128 + signal). After
// timeout_ms the child is killed and -1 returned. Standard error is collected in errors.
int engine_wait_exit(EngineProcess *engine, int timeout_ms = ENGINE_TIMEOUT_MS);

// Kills the child if it still runs and closes every pipe. Safe to call twice.
void engine_stop(EngineProcess *engine);

// Runs program with args to completion, feeding it input; returns the exit status (-1 on
// time-out) and stores standard output and standard error.
int process_run(const char *program, const char *const *args, const std::string &input, std::string *out,
                std::string *err, const char *working_dir = nullptr, int timeout_ms = 60000);
