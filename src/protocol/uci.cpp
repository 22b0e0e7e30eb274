#include "protocol/uci.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/board.h"
#include "core/move.h"
#include "core/option_rows.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"
#include "platform/console.h"
#include "protocol/dev_commands.h"
#include "protocol/log.h"
#include "protocol/options.h"
#include "protocol/startup.h"
#include "search/driver.h"
#include "search/pv.h"
#include "search/reports.h"
#include "search/strength.h"
#include "search/time_control.h"
#include "search/tt.h"

static void uci_poll_input(Engine *e);

static int is_idle(const Engine *e) { return !e->flags.searching && !e->flags.held_back; }

// "stop" and "ponderhit" after the search has ended by itself release the held-back move.
static void release_held_back(Engine *e) {
    if (!e->flags.searching && e->flags.held_back) {
        uci_send_best_move(e);
        e->flags.held_back = 0;
    }
}

// The outlets for lines made elsewhere (the search's "info" lines, the convenience commands)
// and for the search's look at the input.
static void send_search_line(void *owner, const char *line) {
    Engine *e = static_cast<Engine *>(owner);
    if (e->flags.score_owed && strncmp(line, "info depth ", 11) == 0 && strstr(line, " score ") != nullptr)
        e->flags.score_owed = 0;
    uci_send(e, "%s", line);
}
static void poll_search_input(void *owner) { uci_poll_input(static_cast<Engine *>(owner)); }

static LineSink engine_sink(Engine *e) { return LineSink{send_search_line, e}; }

// Below full strength, a move whose time comes from the clock alone is answered once this
// share of the clock rule's soft limit has passed since "go", as a player uses the clock. The
// rule at full strength spends from about this share of the soft limit (a best move that stays
// the same, STABLE_SHARE of the stop rules) to all of it; the level's search itself has
// ended within its node budget, so the wait changes no move and no level's strength.
constexpr double STRENGTH_WAIT_SHARE = 0.6;
constexpr auto STRENGTH_WAIT_STEP = std::chrono::milliseconds(2);

// The limits of a "go" as read, before the search adds a level's node budget to them: a level
// waits when its time comes from the clock alone ("movetime", "depth", "mate" and "nodes" keep
// their meaning: the answer follows the search).
static int strength_may_wait(const Engine *e) {
    const SearchLimits *l = &e->search.request.limits;
    return l->from_clock && !l->depth_capped && !l->node_capped && strength_level_from_options(&e->options).limited;
}

// The wait before a level's answer: input is read as during a search ("stop" and "quit" end
// the wait at once, "isready" is answered). None for a forced move or a search that still
// waits for "ponderhit" (its answer is held back).
static void strength_wait(Engine *e) {
    const SearchContext *c = &e->search;
    const SearchLimits *l = &c->request.limits;
    if (l->open_ended || c->request.root_moves.count <= 1) return;
    const double until = STRENGTH_WAIT_SHARE * l->soft_time;
    while (!c->state.stop_requested && timer_wall_seconds(&c->progress.timer) < until) {
        uci_poll_input(e);
        std::this_thread::sleep_for(STRENGTH_WAIT_STEP);
    }
}

// "go": the limits from the line, then the search; the best move follows at once unless
// "infinite" or "ponder" holds it back until "stop" or "ponderhit" (and hold_back allows it),
// or a level below full strength waits for its share of the clock (strength_wait).
static void uci_go(Engine *e, char *line, int hold_back) {
    SearchContext *c = &e->search;
    board_copy(&c->request.board, &e->board);
    search_reset(c);
    const TimeRuleSettings time_rule = time_control_settings(&e->options);
    const GoFlags flags = time_control_parse_go(line, &e->board, &time_rule, &c->request.limits);
    c->request.outlets = SearchOutlets{send_search_line, poll_search_input, e};
    e->flags.searching = 1;
    e->flags.wait_mode = hold_back && (flags.infinite || flags.ponder);
    e->flags.held_back = 0;
    e->flags.score_owed = 0;
    const int may_wait = strength_may_wait(e);
    search_run(c);
    if (may_wait) strength_wait(e);
    report_refresh_progress(c);
    e->flags.searching = 0;
    // A "ponderhit" whose search ended at its next checkpoint, before any new result line.
    if (e->flags.score_owed) report_answer_again(c);
    e->flags.score_owed = 0;
    e->flags.held_back = e->flags.wait_mode;
    if (!e->flags.held_back) uci_send_best_move(e);
    if (e->flags.quitting) exit(0);
}

// Interfaces and terminals differ in how they end a line: a carriage return before the line
// feed, or blanks and tabs after the last word, belong to no command. Any run of white space
// parts two tokens (the words of an option's name and a FEN's fields included), and a line may
// start with some. Only the value of a "setoption" line is kept as sent from its first
// character on: a file name may hold doubled blanks.
char *uci_normalise_line(char *line) {
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t'))
        line[--length] = '\0';
    for (char *c = line; *c != '\0'; c++)
        if (*c == '\t') *c = ' ';
    while (*line == ' ') line++;
    const int setoption = strncmp(line, "setoption ", 10) == 0;
    char *out = line;
    for (const char *in = line; *in != '\0';) {
        if (*in != ' ') {
            *out++ = *in++;
            continue;
        }
        while (*in == ' ') in++;
        *out++ = ' ';
        if (setoption && out - line >= 7 && strncmp(out - 7, " value ", 7) == 0) {
            memmove(out, in, strlen(in) + 1);
            return line;
        }
    }
    *out = '\0';
    return line;
}

// The commands. Each handler is given the whole line (which it may modify).

static int perft_should_stop(void *owner) {
    Engine *e = static_cast<Engine *>(owner);
    uci_poll_input(e);
    return e->search.state.stop_requested;
}

// "go perft N": the divide lines and the total of the current position. A depth that is not
// a whole number from 1 to 20 ("1e3", "3x"), or none, is refused with a line that says so
// (never a search); words after the depth are ignored.
static void command_go_perft(Engine *e, char *line) {
    const char *text = line + strlen("go perft");
    char *end = nullptr;
    const long depth = strtol(text, &end, 10);
    if (end == text || (*end != '\0' && *end != ' ') || depth < 1 || depth > 20) {
        uci_send(e, "info string go perft: the depth must be a number from 1 to 20");
        return;
    }
    Board board;  // a copy: the current position stays as it is
    board_copy(&board, &e->board);
    // While it counts, input is read as during a search: "stop", "quit" and the end of input
    // cut it short, "isready" is answered, commands that need the idle engine are refused.
    e->search.state.stop_requested = 0;
    e->flags.searching = 1;
    e->flags.counting = 1;
    PerftCut cut{perft_should_stop, e, 0, 0};
    dev_perft_divide(&board, (int)depth, engine_sink(e), &cut);
    e->flags.searching = 0;
    e->flags.counting = 0;
    e->search.state.stop_requested = 0;
    if (e->flags.quitting) exit(0);
}

static void command_go(Engine *e, char *line) { uci_go(e, line, 1); }

// "go" alone: untimed as "go infinite", but the best move is sent as soon as the search ends
// by itself (at its last iteration), without waiting for "stop".
static void command_go_bare(Engine *e, char *) {
    char infinite[] = "go infinite";
    uci_go(e, infinite, 0);
}

static void command_isready(Engine *e, char *) {
    if (is_idle(e)) {
        startup_lazy_init(e);
        startup_apply_option_changes(e);
    }
    uci_send(e, "readyok");
}

static void command_ponderhit(Engine *e, char *) {
    if (e->flags.searching) {
        // The search goes on, now ended by its limits (the clock budgets set at "go").
        e->flags.wait_mode = 0;
        e->search.request.limits.open_ended = 0;
        e->flags.score_owed = 1;
    } else if (e->flags.held_back) {
        // The pondering search has ended by itself: clients drop what a pondering search
        // sent, so its result goes out once more with the answer.
        report_answer_again(&e->search);
        release_held_back(e);
    }
}

static void command_position(Engine *e, char *line) { uci_parse_position(e, line); }

// "quit" (or the end of input): a running search is stopped as "stop" stops it and answers
// first, a held-back best move is sent, then the process ends.
static void command_quit(Engine *e, char *) {
    if (e->flags.searching) {
        e->search.state.stop_requested = 1;
        e->flags.wait_mode = 0;
        e->flags.quitting = 1;  // uci_go exits once the best move is out
        return;
    }
    release_held_back(e);
    exit(0);
}

static void command_setoption(Engine *e, char *line) { options_setoption(e, line); }

static void command_stop(Engine *e, char *) {
    if (e->flags.searching) {
        // Only a flag: this runs on top of the search's stack, which leaves by its own
        // abort point at its next checkpoint.
        e->search.state.stop_requested = 1;
        e->flags.wait_mode = 0;
    } else {
        release_held_back(e);
    }
}

static void command_uci(Engine *e, char *) {
    uci_send(e, "id name Tovel " TOVEL_VERSION);
    uci_send(e, "id author Corvenna");
    options_announce(e);
    uci_send(e, "uciok");
}

static void command_board(Engine *e, char *) { dev_board_diagram(&e->board, engine_sink(e)); }

static void command_eval(Engine *e, char *) {
    dev_eval_report(&e->eval_params, &e->board, &e->search.main_thread.eval, 1, engine_sink(e));
}

static void command_ucinewgame(Engine *e, char *) {
    if (!e->flags.initialised) return;
    startup_apply_option_changes(e);
    search_new_game(&e->search);
}

static void command_ignored(Engine *, char *) {}

// How a line names its command: the word alone, the word and a blank before its arguments,
// or either.
enum class CommandForm { Alone, WithArguments, Either };

struct UciCommand {
    const char *word;
    CommandForm form;
    int needs_idle;  // waits for a running search, or is refused (see hold_or_refuse)
    int lazy_init;   // builds the option-dependent tables first (startup_lazy_init)
    void (*run)(Engine *e, char *line);
};

// Looked up in order: the first entry that the line's start matches handles it.
static const UciCommand UCI_COMMANDS[] = {
    {"debug", CommandForm::WithArguments, 0, 0, command_ignored},
    {"go perft", CommandForm::Either, 1, 1, command_go_perft},
    {"go", CommandForm::WithArguments, 1, 1, command_go},
    {"go", CommandForm::Alone, 1, 1, command_go_bare},
    {"isready", CommandForm::Alone, 0, 0, command_isready},
    {"ponderhit", CommandForm::Alone, 0, 0, command_ponderhit},
    {"position", CommandForm::WithArguments, 1, 1, command_position},
    {"quit", CommandForm::Alone, 0, 0, command_quit},
    {"setoption", CommandForm::WithArguments, 1, 0, command_setoption},
    {"stop", CommandForm::Alone, 0, 0, command_stop},
    {"uci", CommandForm::Alone, 0, 0, command_uci},
    {"d", CommandForm::Alone, 1, 1, command_board},
    {"eval", CommandForm::Alone, 1, 1, command_eval},
    {"ucinewgame", CommandForm::Alone, 1, 0, command_ucinewgame},
};

static int command_matches(const UciCommand *command, const char *line) {
    const size_t length = strlen(command->word);
    if (strncmp(line, command->word, length) != 0) return 0;
    const char next = line[length];
    if (next == '\0') return command->form != CommandForm::WithArguments;
    return next == ' ' && command->form != CommandForm::Alone;
}

// The running search ends by itself: it has a limit of its own (clock, movetime, depth, mate,
// nodes) and no longer waits for "ponderhit". A "go perft" count does not count as one: it
// may run for hours, and a person at the keyboard ends it with "stop".
static int runs_to_its_end(const Engine *e) {
    if (!e->flags.searching || e->flags.counting) return 0;
    const SearchLimits *l = &e->search.request.limits;
    return !l->open_ended && (l->timed || l->depth_capped || l->node_capped);
}

// A command that needs the idle engine, read while it is not. During a search that ends by
// itself it is held and carried out right after the answer, in its order among the held ones,
// as an engine that reads its input in order carries it out: scripts and pipes send a whole
// session at once. A search that waits for "stop" or "ponderhit", its held-back answer and a
// count cannot wait for it, as the line that ends them would come after it: it is refused, and
// an "info string" says why. Interfaces meet neither: they stop a search and wait for its best
// move before they send the next position or option.
static void hold_or_refuse(Engine *e, const UciCommand *command, const char *line) {
    HeldCommands *held = &e->held;
    if (runs_to_its_end(e) && held->count < HELD_COMMANDS_MAX) {
        const int slot = (held->first + held->count) % HELD_COMMANDS_MAX;
        snprintf(held->lines[slot], sizeof held->lines[slot], "%s", line);
        held->is_go[slot] = strcmp(command->word, "go") == 0;
        held->go_waits += held->is_go[slot];
        held->count++;
        return;
    }
    uci_send(e, "info string %s ignored: %s", command->word,
             !e->flags.searching ? "the best move waits for stop or ponderhit"
             : e->flags.counting ? "go perft counts until its total or stop"
             : held->count > 0   ? "too many commands wait for the search to end"
                                 : "this search ends only with stop or ponderhit");
}

void uci_dispatch(Engine *e, char *whole_line) {
    char *line = uci_normalise_line(whole_line);
    for (const UciCommand &command : UCI_COMMANDS) {
        if (!command_matches(&command, line)) continue;
        if (command.needs_idle && !is_idle(e)) {
            hold_or_refuse(e, &command, line);
            return;
        }
        if (command.lazy_init) startup_lazy_init(e);
        command.run(e, line);
        return;
    }
}

// Reads one line into a buffer of its own frame and acts on it.
static void uci_handle_line(Engine *e) {
    // One buffer per call: a line read during a search must not overwrite the "go" line
    // that started it, which is still being parsed further down the stack.
    char line[UCI_LINE_SIZE];
    if (!uci_read_line(e, line, (int)sizeof line)) {
        // The end of input: nothing more can come, so it ends the engine as "quit" does.
        char quit[] = "quit";
        uci_dispatch(e, quit);
        return;
    }
    uci_dispatch(e, line);
}

// From the search's checkpoints: handles lines while input is pending and no "stop" has been
// taken; lines after a "stop", a held "go" or a full set of held commands wait until the
// search is over.
static void uci_poll_input(Engine *e) {
    const HeldCommands *held = &e->held;
    while (!e->search.state.stop_requested && held->go_waits == 0 && held->count < HELD_COMMANDS_MAX &&
           input_available())
        uci_handle_line(e);
}

// The oldest command held during the last search, now that the engine is idle. It is copied
// out first: a search it starts may hold the next ones.
static void run_held_command(Engine *e) {
    HeldCommands *held = &e->held;
    char line[UCI_LINE_SIZE];
    snprintf(line, sizeof line, "%s", held->lines[held->first]);
    held->go_waits -= held->is_go[held->first];
    held->first = (held->first + 1) % HELD_COMMANDS_MAX;
    held->count--;
    uci_dispatch(e, line);
}

void uci_main_loop(Engine *e) {
    // initialised is left alone: clearing it after the tables were built would build them a
    // second time.
    e->flags.searching = 0;
    e->flags.wait_mode = 0;
    e->flags.held_back = 0;
    e->held.first = e->held.count = e->held.go_waits = 0;
    search_new_game(&e->search);
    for (;;)
        if (e->held.count > 0 && is_idle(e))
            run_held_command(e);
        else
            uci_handle_line(e);
}

// A token is playable when it converts and is one of the legal moves of the position.
static int is_legal_move(Board *board, Move move) {
    if (move == MoveNone) return 0;
    MoveList legal;
    movegen_legal(board, &legal);
    for (int i = 0; i < legal.count; i++)
        if (legal.moves[i] == move) return 1;
    return 0;
}

void uci_parse_position(Engine *e, char *line) {
    char *fen = strstr(line, "fen ");
    char *moves = strstr(line, "moves ");
    const char *fen_text = START_FEN;  // any line without "fen " starts from the start position
    if (fen != nullptr) {
        if (moves != nullptr) moves[-1] = '\0';  // the FEN ends before the blank of "moves "
        fen_text = fen + 4;
    }
    Board *board = &e->board;
    // A malformed FEN ends the process with its message.
    board_from_fen(board, fen_text, options_flag(&e->options, OptionId::UCIChess960));
    board_use_piece_squares(board, &e->eval_params.piece_squares);
    if (moves == nullptr) return;

    // Tokens are separated by any number of blanks: four characters (from and to square)
    // and an optional promotion letter. The first token that is not a legal move of the
    // position reached ends the list unplayed, with everything after it: the position stays
    // where the last good move left it.
    char *text = moves + 6;
    for (;;) {
        while (*text == ' ') text++;
        if (*text == '\0') return;
        char *end = text;
        while (*end != '\0' && *end != ' ') end++;
        size_t length = (size_t)(end - text);
        if (length < 4 || length > 5) return;
        char token[6];
        memcpy(token, text, length);
        token[length] = '\0';
        Move move = move_from_text(board, token);
        if (!is_legal_move(board, move)) return;
        UndoRecord undo;
        move_play(board, move, &undo);
        text = end;
    }
}

void uci_send_best_move(Engine *e) {
    const SearchProgress *progress = &e->search.progress;
    uci_send(e, "info time %.0f nodes %lld nps %.0f cpuload %.0f", progress->elapsed * 1000.0,
             (long long)progress->nodes, progress->nps, progress->cpu_load * 1000.0);
    uci_send(e, "info hashfull %.0f", tt_fill_permille(&e->tt));

    const Board *board = &e->search.request.board;
    const BestResult *result = &e->search.main_thread.best;
    Move best = result->move;
    if (best == MoveNone) {
        // No legal move to play: the UCI null move, not the text of MoveNone.
        uci_send(e, "bestmove 0000");
        return;
    }
    char best_text[8];
    move_write_text(board, best, best_text, (int)sizeof best_text);
    const Move *pv = result->pv.moves;
    if (pv[0] == best && pv[1] != MoveNone && pv[1] != MoveNull) {
        char ponder_text[8];
        move_write_text(board, pv[1], ponder_text, (int)sizeof ponder_text);
        uci_send(e, "bestmove %s ponder %s", best_text, ponder_text);
    } else {
        uci_send(e, "bestmove %s", best_text);
    }
}
