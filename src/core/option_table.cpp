#include "core/option_table.h"

#include <cassert>
#include <cstdint>

#include "platform/text.h"

// clang-format off
OptionEntry OPTION_TABLE[] = {
    {"Hash", 1, "16", "spin min 1 max 1024", nullptr},
    {"Clear Hash", 1, "", "button", nullptr},
    {"Ponder", 1, "false", "check", nullptr},
    {"Log", 1, "false", "check", nullptr},
    {"LogFile", 1, "tovel.log", "string", nullptr},
    {"Normal Ratio", 0, "100", "spin min 0 max 400", nullptr},
    {"Ponder Ratio", 0, "125", "spin min 0 max 400", nullptr},
    {"Aspiration Search", 0, "false", "check", nullptr},
    {"Aspiration Window", 0, "50", "spin min 1 max 300", nullptr},
    {"Complete PV", 0, "true", "check", nullptr},
    {"Enhanced Transposition Cutoff", 1, "true", "check", nullptr},
    {"NullMove", 1, "Fail High", "combo var Always var Fail High var Never", nullptr},
    {"NullMove Reduction", 1, "3", "spin min 1 max 3", nullptr},
    {"Internal Iterative Deepening", 0, "true", "check", nullptr},
    {"Check Extension", 0, "Check", "combo var Check var Evasion var None", nullptr},
    {"SingleReply Extension", 1, "true", "check", nullptr},
    {"PawnPush Extension", 1, "false", "check", nullptr},
    {"Checks in Quiescence", 1, "Always", "combo var Always var After NullMove var Never", nullptr},
    {"Pawn", 1, "100", "spin min 0 max 1200", nullptr},
    {"Pawn (Endgame)", 1, "100", "spin min 0 max 1200", nullptr},
    {"Knight", 1, "312", "spin min 0 max 1200", nullptr},
    {"Knight (Endgame)", 1, "312", "spin min 0 max 1200", nullptr},
    {"Bishop", 1, "315", "spin min 0 max 1200", nullptr},
    {"Bishop (Endgame)", 1, "320", "spin min 0 max 1200", nullptr},
    {"Rook", 1, "500", "spin min 0 max 1200", nullptr},
    {"Rook (Endgame)", 1, "525", "spin min 0 max 1200", nullptr},
    {"Queen", 1, "1000", "spin min 0 max 1200", nullptr},
    {"Queen (Endgame)", 1, "980", "spin min 0 max 1200", nullptr},
    {"Bishop Pair", 1, "20", "spin min 0 max 100", nullptr},
    {"Bishop Pair (Endgame)", 1, "40", "spin min 0 max 100", nullptr},
    {"MultiPV", 1, "1", "spin min 1 max 64", nullptr},
    {"Threads", 1, "1", "spin min 1 max 64", nullptr},
    {"UCI_Chess960", 1, "false", "check", nullptr},
    // Endgame tables; listed only by a build with a table prober.
    {"SyzygyPath", 1, "<empty>", "string", nullptr},
    {"SyzygyProbeDepth", 1, "1", "spin min 1 max 100", nullptr},
    {"Syzygy50MoveRule", 1, "true", "check", nullptr},
    {"SyzygyProbeLimit", 1, "7", "spin min 0 max 7", nullptr},
    {"Pawn Correction", 0, "false", "check", nullptr},
    {"Trade Bonus", 0, "false", "check", nullptr},
    {"Trade Pawn", 0, "4", "spin min 0 max 100", nullptr},
    {"Trade Knight", 0, "2", "spin min 0 max 100", nullptr},
    {"Trade Bishop", 0, "2", "spin min 0 max 100", nullptr},
    {"Trade Rook", 0, "5", "spin min 0 max 100", nullptr},
    {"Trade Queen", 0, "10", "spin min 0 max 100", nullptr},
    {"Drawish Material", 0, "true", "check", nullptr},
    {"Pawn File", 0, "5", "spin min 0 max 10", nullptr},
    {"Knight Centre", 0, "5", "spin min 0 max 10", nullptr},
    {"Knight Centre (Endgame)", 0, "5", "spin min 0 max 10", nullptr},
    {"Knight Rank", 0, "5", "spin min 0 max 10", nullptr},
    {"Knight Back Rank", 0, "0", "spin min 0 max 50", nullptr},
    {"Bishop Centre", 0, "2", "spin min 0 max 10", nullptr},
    {"Bishop Centre (Endgame)", 0, "3", "spin min 0 max 10", nullptr},
    {"Bishop Back Rank", 0, "10", "spin min 0 max 50", nullptr},
    {"Bishop Diagonal", 0, "4", "spin min 0 max 10", nullptr},
    {"Rook File", 0, "3", "spin min 0 max 10", nullptr},
    {"Queen Centre", 0, "0", "spin min 0 max 10", nullptr},
    {"Queen Centre (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {"Queen Back Rank", 0, "5", "spin min 0 max 50", nullptr},
    {"King Centre (Endgame)", 0, "12", "spin min 0 max 20", nullptr},
    {"King File", 0, "10", "spin min 0 max 20", nullptr},
    {"King Rank", 0, "10", "spin min 0 max 50", nullptr},
    {"Doubled Pawn", 0, "10", "spin min 0 max 50", nullptr},
    {"Doubled Pawn (Endgame)", 0, "20", "spin min 0 max 50", nullptr},
    {"Opposit Colour Bishop", 0, "false", "check", nullptr},
    {"Move Units", 0, "1", "spin min 0 max 10", nullptr},
    {"Attack Units", 0, "1", "spin min 0 max 10", nullptr},
    {"Knight Mobility", 0, "4", "spin min 0 max 10", nullptr},
    {"Knight Mobility (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {"Bishop Mobility", 0, "5", "spin min 0 max 10", nullptr},
    {"Bishop Mobility (Endgame)", 0, "5", "spin min 0 max 10", nullptr},
    {"Rook Mobility", 0, "2", "spin min 0 max 10", nullptr},
    {"Rook Mobility (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {"Queen Mobility", 0, "1", "spin min 0 max 10", nullptr},
    {"Queen Mobility (Endgame)", 0, "2", "spin min 0 max 10", nullptr},
    {"King on Open Line", 0, "5", "spin min 0 max 10", nullptr},  // stored, read by nothing
    {"Rook on 7th", 0, "20", "spin min 0 max 100", nullptr},
    {"Rook on 7th (Endgame)", 0, "40", "spin min 0 max 100", nullptr},
    {"Queen on 7th", 0, "10", "spin min 0 max 100", nullptr},
    {"Queen on 7th (Endgame)", 0, "20", "spin min 0 max 100", nullptr},
    {"Trapped Bishop", 0, "100", "spin min 0 max 200", nullptr},
    {nullptr, 0, nullptr, nullptr, nullptr},
};
// clang-format on

void options_load_defaults() {
    for (OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++) options_assign(row->name, row->default_text);
}

OptionEntry *options_lookup(const char *name) {
    for (OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        if (text_equal_nocase(row->name, name)) return row;
    return nullptr;
}

int options_assign(const char *name, const char *value) {
    OptionEntry *row = options_lookup(name);
    if (row == nullptr) return 0;
    text_assign(&row->current, value);
    return 1;
}

const char *options_value(const char *name) {
    const OptionEntry *row = options_lookup(name);
    assert(row != nullptr);
    if (row == nullptr) return "";
    return row->current != nullptr ? row->current : row->default_text;
}

int options_flag(const char *name) {
    const char *value = options_value(name);
    return text_equal_nocase(value, "true") || text_equal_nocase(value, "yes") || text_equal_nocase(value, "1") ? 1 : 0;
}

int options_number(const char *name) {
    const char *text = options_value(name);
    while (*text == ' ' || *text == '\t') text++;
    int negative = 0;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulate as a negative figure so that INT_MIN is reachable; saturate beyond.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 - (*text - '0');
        if (value < INT32_MIN) {
            value = INT32_MIN;
            if (!negative) break;
        }
    }
    if (!negative) value = value <= -(int64_t)INT32_MAX ? INT32_MAX : -value;
    return (int)value;
}
