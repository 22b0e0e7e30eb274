#include "search/time_control.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/option_rows.h"
#include "core/square.h"
#include "platform/fatal.h"
#include "platform/text.h"

// The time rule's figures. Without "movestogo" the clock is spread over this many moves.
constexpr int MOVES_TO_GO_UNKNOWN = 30;
// Of the clock, this share less the move overhead is the reserve that no move goes past.
constexpr double CLOCK_SHARE = 0.95;
// A move may take up to this share of the time left for the moves to go (the hard limit).
constexpr double HARD_SHARE = 0.5;
// With "movetime", the hard limit is the time given and the soft one this many times it, so
// that only the hard limit ends the search.
constexpr double MOVETIME_SOFT_FACTOR = 5;

// The keyword values of one "go" line; times in seconds, -1 when absent.
struct GoKeywords {
    double binc, btime, movetime, winc, wtime;
    int depth, mate, movestogo;
    int infinite, ponder;
    int64_t nodes;          // -1 when absent
    MoveList search_moves;  // count 0 when absent
};

// Every keyword of "go". A token after "searchmoves" is a move until one of these comes.
static const char *const GO_KEYWORDS[] = {"binc",     "btime", "depth",  "infinite",    "mate", "movestogo",
                                          "movetime", "nodes", "ponder", "searchmoves", "winc", "wtime"};

static int go_is_keyword(const char *token) {
    for (const char *keyword : GO_KEYWORDS)
        if (std::strcmp(token, keyword) == 0) return 1;
    return 0;
}

// Decimal integer as the protocol gives it: blanks skipped, optional sign, digits up to the
// first non-digit, 0 without digits. Figures beyond the int range saturate (strtol does so
// for long), so that no clock or depth wraps to the opposite sign.
static int go_int(const char *text) {
    const long value = std::strtol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

// A clock in seconds. Some interfaces send a negative clock once the engine has overstepped
// its time in a game with increments: that is a clock with nothing left on it.
static double go_clock(const char *text) {
    const int milliseconds = go_int(text);
    return milliseconds < 0 ? 0 : milliseconds / 1000.0;
}

static const char *go_value(char **cursor) {
    char *token = strtok_r(nullptr, " ", cursor);
    if (token == nullptr) fatal_exit("parse_go(): missing argument\n");
    return token;
}

static void go_read_keywords(char *line, const Board *board, GoKeywords *kw) {
    kw->binc = kw->btime = kw->movetime = kw->winc = kw->wtime = -1;
    kw->depth = kw->mate = kw->movestogo = -1;
    kw->infinite = kw->ponder = 0;
    kw->nodes = -1;
    kw->search_moves.count = 0;
    int listing_moves = 0;  // inside the move list of "searchmoves"
    char *cursor = nullptr;
    char *token = strtok_r(line, " ", &cursor);  // "go"
    while (token != nullptr && (token = strtok_r(nullptr, " ", &cursor)) != nullptr) {
        if (listing_moves && !go_is_keyword(token)) {
            const Move move = move_from_text(board, token);
            if (move != MoveNone && kw->search_moves.count < MOVE_LIST_CAPACITY)
                kw->search_moves.moves[kw->search_moves.count++] = move;
            continue;
        }
        listing_moves = 0;
        if (std::strcmp(token, "binc") == 0)
            kw->binc = go_int(go_value(&cursor)) / 1000.0;
        else if (std::strcmp(token, "btime") == 0)
            kw->btime = go_clock(go_value(&cursor));
        else if (std::strcmp(token, "depth") == 0)
            kw->depth = go_int(go_value(&cursor));
        else if (std::strcmp(token, "infinite") == 0)
            kw->infinite = 1;
        else if (std::strcmp(token, "mate") == 0)
            kw->mate = go_int(go_value(&cursor));
        else if (std::strcmp(token, "movestogo") == 0)
            kw->movestogo = go_int(go_value(&cursor));
        else if (std::strcmp(token, "movetime") == 0)
            kw->movetime = go_int(go_value(&cursor)) / 1000.0;
        else if (std::strcmp(token, "nodes") == 0) {
            const int64_t nodes = text_to_int64(go_value(&cursor));
            kw->nodes = nodes < 0 ? 0 : nodes;  // a negative count asks for as few as may be
        } else if (std::strcmp(token, "ponder") == 0)
            kw->ponder = 1;
        else if (std::strcmp(token, "winc") == 0)
            kw->winc = go_int(go_value(&cursor)) / 1000.0;
        else if (std::strcmp(token, "wtime") == 0)
            kw->wtime = go_clock(go_value(&cursor));
        else if (std::strcmp(token, "searchmoves") == 0)
            listing_moves = 1;
        // Any other token is skipped.
    }
}

TimeRuleSettings time_control_settings(const OptionValues *options) {
    const int overhead = options_number(options, OptionId::MoveOverhead);
    return TimeRuleSettings{options_flag(options, OptionId::Ponder), options_number(options, OptionId::NormalRatio),
                            options_number(options, OptionId::PonderRatio), overhead < 0 ? 0 : overhead / 1000.0};
}

GoFlags time_control_parse_go(char *line, const Board *board, const TimeRuleSettings *settings, SearchLimits *limits) {
    GoKeywords keywords;
    GoKeywords *kw = &keywords;
    go_read_keywords(line, board, kw);
    *limits = SearchLimits{};
    if (kw->depth >= 0) {
        limits->depth_capped = 1;
        limits->depth_cap = kw->depth;
    } else if (kw->mate >= 0) {
        limits->depth_capped = 1;
        // In 64 bits: a huge mate count must not overflow; any cap beyond 47 is no cap.
        const long long cap = 2LL * kw->mate - 1;
        limits->depth_cap = cap > INT_MAX ? INT_MAX : (int)cap;
    }
    if (kw->nodes >= 0) {
        limits->node_capped = 1;
        limits->node_cap = kw->nodes;
    }
    movelist_copy(&limits->search_moves, &kw->search_moves);
    const int white = board->side == White;
    const double time = white ? kw->wtime : kw->btime;
    double inc = white ? kw->winc : kw->binc;
    const int movestogo = kw->movestogo <= 0 ? MOVES_TO_GO_UNKNOWN : kw->movestogo;
    if (inc < 0) inc = 0;
    if (kw->movetime >= 0) {
        limits->timed = 1;
        limits->soft_time = MOVETIME_SOFT_FACTOR * kw->movetime;
        limits->hard_time = kw->movetime;
    } else if (time >= 0) {
        limits->timed = 1;
        limits->from_clock = 1;
        double reserve = time * CLOCK_SHARE - settings->move_overhead;
        if (reserve < 0) reserve = 0;
        const int ratio = settings->ponder ? settings->ponder_ratio : settings->normal_ratio;
        const double total = reserve + inc * (movestogo - 1);
        double soft = total / movestogo * ratio / 100;
        if (soft > reserve) soft = reserve;
        double hard = total * HARD_SHARE;
        if (hard < soft) hard = soft;
        if (hard > reserve) hard = reserve;
        limits->soft_time = soft;
        limits->hard_time = hard;
    }
    if (kw->infinite || kw->ponder) limits->open_ended = 1;
    return GoFlags{kw->infinite, kw->ponder};
}
