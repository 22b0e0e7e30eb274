/*
 * Holds the fixed table of engine options and reads and writes the texts that an OptionValues
 * keeps for them. Row order equals OptionId order, so an id is used directly as an index into the
 * rows, the aliases and the stored texts. Spins also get an alias formed from their name, and
 * compile-time checks prove the row order and that no name or alias picks two rows. A name is
 * resolved to a row by options_lookup, after which everything works by id. Values stay text until
 * options_flag or options_number interprets them, and an unset one falls back to the row's
 * default.
 */
#include "core/option_table.h"

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "platform/text.h"

namespace {

// The rows, fixed at build time; the values an engine gives them live in its OptionValues.
struct OptionRows {
    // The extra row has a null name, which ends the loops that walk the table without a count.
    OptionEntry rows[OPTION_COUNT + 1];
};

}  // namespace

// clang-format off
static constexpr OptionRows DEFAULT_ROWS = {{
    {OptionId::Hash, "Hash", 1, "16", "spin min 1 max 1024"},
    {OptionId::ClearHash, "Clear Hash", 1, "", "button"},  // a button: pressed, holds no value
    {OptionId::Ponder, "Ponder", 1, "false", "check"},
    {OptionId::Log, "Log", 1, "false", "check"},
    {OptionId::LogFile, "LogFile", 1, "tovel.log", "string"},
    {OptionId::NormalRatio, "Normal Ratio", 0, "100", "spin min 0 max 400"},
    {OptionId::PonderRatio, "Ponder Ratio", 0, "125", "spin min 0 max 400"},
    {OptionId::AspirationSearch, "Aspiration Search", 0, "false", "check"},
    {OptionId::AspirationWindow, "Aspiration Window", 0, "50", "spin min 1 max 300"},
    {OptionId::CompletePV, "Complete PV", 0, "true", "check"},
    {OptionId::EnhancedTranspositionCutoff, "Enhanced Transposition Cutoff", 1, "true", "check"},
    {OptionId::NullMove, "NullMove", 1, "Fail High", "combo var Always var Fail High var Never"},
    {OptionId::NullMoveReduction, "NullMove Reduction", 1, "3", "spin min 1 max 3"},
    {OptionId::InternalIterativeDeepening, "Internal Iterative Deepening", 0, "true", "check"},
    {OptionId::CheckExtension, "Check Extension", 0, "Check", "combo var Check var Evasion var None"},
    {OptionId::SingleReplyExtension, "SingleReply Extension", 1, "true", "check"},
    {OptionId::PawnPushExtension, "PawnPush Extension", 1, "false", "check"},
    {OptionId::ChecksInQuiescence, "Checks in Quiescence", 1, "Always", "combo var Always var After NullMove var Never"},
    {OptionId::Pawn, "Pawn", 1, "100", "spin min 0 max 1200"},
    {OptionId::PawnEndgame, "Pawn (Endgame)", 1, "100", "spin min 0 max 1200"},
    {OptionId::Knight, "Knight", 1, "312", "spin min 0 max 1200"},
    {OptionId::KnightEndgame, "Knight (Endgame)", 1, "312", "spin min 0 max 1200"},
    {OptionId::Bishop, "Bishop", 1, "315", "spin min 0 max 1200"},
    {OptionId::BishopEndgame, "Bishop (Endgame)", 1, "320", "spin min 0 max 1200"},
    {OptionId::Rook, "Rook", 1, "500", "spin min 0 max 1200"},
    {OptionId::RookEndgame, "Rook (Endgame)", 1, "525", "spin min 0 max 1200"},
    {OptionId::Queen, "Queen", 1, "1000", "spin min 0 max 1200"},
    {OptionId::QueenEndgame, "Queen (Endgame)", 1, "980", "spin min 0 max 1200"},
    {OptionId::BishopPair, "Bishop Pair", 1, "20", "spin min 0 max 100"},
    {OptionId::BishopPairEndgame, "Bishop Pair (Endgame)", 1, "40", "spin min 0 max 100"},
    {OptionId::MultiPV, "MultiPV", 1, "1", "spin min 1 max 64"},
    {OptionId::Threads, "Threads", 1, "1", "spin min 1 max 64"},
    {OptionId::UCIChess960, "UCI_Chess960", 1, "false", "check"},
    // Endgame tables; listed only by a build with a table prober.
    {OptionId::SyzygyPath, "SyzygyPath", OPTION_WITH_PROBER, "<empty>", "string"},
    {OptionId::SyzygyProbeDepth, "SyzygyProbeDepth", OPTION_WITH_PROBER, "1", "spin min 1 max 100"},
    {OptionId::Syzygy50MoveRule, "Syzygy50MoveRule", OPTION_WITH_PROBER, "true", "check"},
    {OptionId::SyzygyProbeLimit, "SyzygyProbeLimit", OPTION_WITH_PROBER, "7", "spin min 0 max 7"},
    {OptionId::PawnCorrection, "Pawn Correction", 0, "false", "check"},
    {OptionId::TradeBonus, "Trade Bonus", 0, "false", "check"},
    {OptionId::TradePawn, "Trade Pawn", 0, "4", "spin min 0 max 100"},
    {OptionId::TradeKnight, "Trade Knight", 0, "2", "spin min 0 max 100"},
    {OptionId::TradeBishop, "Trade Bishop", 0, "2", "spin min 0 max 100"},
    {OptionId::TradeRook, "Trade Rook", 0, "5", "spin min 0 max 100"},
    {OptionId::TradeQueen, "Trade Queen", 0, "10", "spin min 0 max 100"},
    {OptionId::DrawishMaterial, "Drawish Material", 0, "true", "check"},
    {OptionId::PawnFile, "Pawn File", 0, "5", "spin min 0 max 10"},
    {OptionId::KnightCentre, "Knight Centre", 0, "5", "spin min 0 max 10"},
    {OptionId::KnightCentreEndgame, "Knight Centre (Endgame)", 0, "5", "spin min 0 max 10"},
    {OptionId::KnightRank, "Knight Rank", 0, "5", "spin min 0 max 10"},
    {OptionId::KnightBackRank, "Knight Back Rank", 0, "0", "spin min 0 max 50"},
    {OptionId::BishopCentre, "Bishop Centre", 0, "2", "spin min 0 max 10"},
    {OptionId::BishopCentreEndgame, "Bishop Centre (Endgame)", 0, "3", "spin min 0 max 10"},
    {OptionId::BishopBackRank, "Bishop Back Rank", 0, "10", "spin min 0 max 50"},
    {OptionId::BishopDiagonal, "Bishop Diagonal", 0, "4", "spin min 0 max 10"},
    {OptionId::RookFile, "Rook File", 0, "3", "spin min 0 max 10"},
    {OptionId::QueenCentre, "Queen Centre", 0, "0", "spin min 0 max 10"},
    {OptionId::QueenCentreEndgame, "Queen Centre (Endgame)", 0, "4", "spin min 0 max 10"},
    {OptionId::QueenBackRank, "Queen Back Rank", 0, "5", "spin min 0 max 50"},
    {OptionId::KingCentreEndgame, "King Centre (Endgame)", 0, "12", "spin min 0 max 20"},
    {OptionId::KingFile, "King File", 0, "10", "spin min 0 max 20"},
    {OptionId::KingRank, "King Rank", 0, "10", "spin min 0 max 50"},
    {OptionId::DoubledPawn, "Doubled Pawn", 0, "10", "spin min 0 max 50"},
    {OptionId::DoubledPawnEndgame, "Doubled Pawn (Endgame)", 0, "20", "spin min 0 max 50"},
    {OptionId::OppositColourBishop, "Opposit Colour Bishop", 0, "false", "check"},
    {OptionId::MoveUnits, "Move Units", 0, "1", "spin min 0 max 10"},
    {OptionId::AttackUnits, "Attack Units", 0, "1", "spin min 0 max 10"},
    {OptionId::KnightMobility, "Knight Mobility", 0, "4", "spin min 0 max 10"},
    {OptionId::KnightMobilityEndgame, "Knight Mobility (Endgame)", 0, "4", "spin min 0 max 10"},
    {OptionId::BishopMobility, "Bishop Mobility", 0, "5", "spin min 0 max 10"},
    {OptionId::BishopMobilityEndgame, "Bishop Mobility (Endgame)", 0, "5", "spin min 0 max 10"},
    {OptionId::RookMobility, "Rook Mobility", 0, "2", "spin min 0 max 10"},
    {OptionId::RookMobilityEndgame, "Rook Mobility (Endgame)", 0, "4", "spin min 0 max 10"},
    {OptionId::QueenMobility, "Queen Mobility", 0, "1", "spin min 0 max 10"},
    {OptionId::QueenMobilityEndgame, "Queen Mobility (Endgame)", 0, "2", "spin min 0 max 10"},
    {OptionId::KingOnOpenLine, "King on Open Line", 0, "5", "spin min 0 max 10"},  // stored, read by nothing
    {OptionId::RookOn7th, "Rook on 7th", 0, "20", "spin min 0 max 100"},
    {OptionId::RookOn7thEndgame, "Rook on 7th (Endgame)", 0, "40", "spin min 0 max 100"},
    {OptionId::QueenOn7th, "Queen on 7th", 0, "10", "spin min 0 max 100"},
    {OptionId::QueenOn7thEndgame, "Queen on 7th (Endgame)", 0, "20", "spin min 0 max 100"},
    {OptionId::TrappedBishop, "Trapped Bishop", 0, "100", "spin min 0 max 200"},
    {OptionId::UCIShowWDL, "UCI_ShowWDL", 1, "false", "check"},
    {OptionId::MoveOverhead, "Move Overhead", 1, "1000", "spin min 0 max 5000"},
    {OptionId::UCILimitStrength, "UCI_LimitStrength", 1, "false", "check"},
    {OptionId::UCIElo, "UCI_Elo", 1, "1500", "spin min 1350 max 1800"},
    {OptionId::SkillLevel, "Skill Level", 1, "20", "spin min 0 max 20"},
    {OptionId::Count, nullptr, 0, nullptr, nullptr},
}};
// clang-format on

// Row i is the row of OptionId i, and the null row ends the table exactly after the last id.
static constexpr bool option_rows_follow_ids() {
    // A row inserted out of step with the enum fails here: if rows 3 and 4 were swapped, row 3
    // would carry id 4. The null name test keeps the terminator from appearing early, which would
    // hide the later rows from options_lookup.
    for (int i = 0; i < OPTION_COUNT; i++)
        if ((int)DEFAULT_ROWS.rows[i].id != i || DEFAULT_ROWS.rows[i].name == nullptr) return false;
    return DEFAULT_ROWS.rows[OPTION_COUNT].name == nullptr;
}
// A mismatch stops the build, so the functions below can index by id without searching for the
// row.
static_assert(option_rows_follow_ids(), "each row is tagged with the OptionId of its place");

const OptionEntry *const OPTION_TABLE = DEFAULT_ROWS.rows;

// Aliases, formed at compile time from the names.
constexpr int OPTION_ALIAS_CAP = 48;  // longest alias + its terminating zero, with room

namespace {

// Indexed like the rows, so the alias of an option is found by its id alone.
struct OptionAliases {
    char text[OPTION_COUNT][OPTION_ALIAS_CAP];  // empty for a row that is no spin
};

}  // namespace

// The blank is part of the prefix, so a longer word beginning with "spin" does not count. A
// shorter text is not overrun, since its terminating zero differs from the expected character and
// ends the loop.
static constexpr int options_is_spin(const char *uci_type) {
    const char *spin = "spin ";
    for (int i = 0; spin[i] != '\0'; i++)
        if (uci_type[i] != spin[i]) return 0;
    return 1;
}

// Plain ASCII ranges, independent of the locale and usable in a constant expression, which the C
// library's character functions are not.
static constexpr int options_is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

static constexpr char options_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

static constexpr char options_upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// The loop ends at the end of a or at the first difference. If b ends first, its zero differs from
// the letter in a, so b is not read past its end. Both must be at their end for a match: "Hash"
// and "Hash Size" stop at the blank and differ.
static constexpr int options_equal_nocase(const char *a, const char *b) {
    for (; *a != '\0' && options_lower(*a) == options_lower(*b); a++, b++) {
    }
    return *a == '\0' && *b == '\0';
}

// Words are the runs of letters and digits; each keeps its letters but begins with a capital.
static constexpr OptionAliases options_aliases_build() {
    // The braces zero every text, so a row skipped below keeps an empty alias, which the other
    // functions take as "no alias".
    OptionAliases aliases{};
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionEntry &row = DEFAULT_ROWS.rows[i];
        if (!options_is_spin(row.uci_type)) continue;
        char *out = aliases.text[i];
        int length = 0, word_start = 1;
        // One byte is kept for the terminating zero. A name too long for the buffer stops at 47
        // characters, a length options_aliases_unique refuses, so a cut alias cannot get past the
        // build.
        for (const char *c = row.name; *c != '\0' && length < OPTION_ALIAS_CAP - 1; c++) {
            if (!options_is_word_char(*c)) {
                // Blanks and brackets are dropped but start a new word: "Pawn (Endgame)" becomes
                // "PawnEndgame" and "Rook on 7th" becomes "RookOn7th".
                word_start = 1;
                continue;
            }
            // Only the first character of a word is raised; the rest stay as written, so "MultiPV"
            // keeps its capitals. A digit passes through options_upper unchanged.
            out[length++] = word_start ? options_upper(*c) : *c;
            word_start = 0;
        }
        out[length] = '\0';
    }
    return aliases;
}

// A compile-time constant, so the aliases are ready before any start-up code runs and can be
// tested by the static_assert below.
static constexpr OptionAliases OPTION_ALIASES = options_aliases_build();

// Every spin has an alias that fits, and a name or alias, ignoring case, picks one row only.
static constexpr bool options_aliases_unique() {
    for (int i = 0; i < OPTION_COUNT; i++) {
        const char *alias = OPTION_ALIASES.text[i];
        const int spin = options_is_spin(DEFAULT_ROWS.rows[i].uci_type);
        int length = 0;
        while (alias[length] != '\0') length++;
        // The first test wants an alias for a spin and none for any other row. The second refuses
        // a length of 47, which could be either an exact fit or a cut name.
        if (spin != (length > 0) || length >= OPTION_ALIAS_CAP - 1) return false;
        for (int j = 0; j < OPTION_COUNT; j++) {
            // A row may match itself: the alias of "Hash" is "Hash" again.
            if (j == i) continue;
            const char *other_name = DEFAULT_ROWS.rows[j].name, *other_alias = OPTION_ALIASES.text[j];
            if (options_equal_nocase(DEFAULT_ROWS.rows[i].name, other_name)) return false;
            // Each ordered pair is visited, so this one test covers the alias of i against the
            // name of j and, when the loops reach the pair the other way round, the reverse.
            if (spin && options_equal_nocase(alias, other_name)) return false;
            // The alias of a spin is not empty by now, so it cannot match the empty text of a row
            // without one.
            if (spin && options_equal_nocase(alias, other_alias)) return false;
        }
    }
    return true;
}
static_assert(options_aliases_unique(), "a name or an alias that matches two rows");

// The result points into the constant table and needs no freeing; nullptr means the option is not
// a spin.
const char *options_alias(OptionId id) {
    // Count is excluded because it belongs to the terminating row, which has no alias and no
    // stored text.
    assert(id >= OptionId{} && id < OptionId::Count);
    const char *alias = OPTION_ALIASES.text[(int)id];
    return *alias != '\0' ? alias : nullptr;
}

// The spins that tuning leaves alone.
static constexpr OptionId UNTUNED_SPINS[] = {OptionId::Hash,
                                             OptionId::MultiPV,
                                             OptionId::Threads,
                                             OptionId::SyzygyProbeDepth,
                                             OptionId::SyzygyProbeLimit,
                                             OptionId::MoveOverhead,
                                             OptionId::UCIElo,
                                             OptionId::SkillLevel};

// A new spin is tunable unless it is added to UNTUNED_SPINS. Checks, combos, strings and buttons
// have no alias and so give 0.
int options_tunable(OptionId id) {
    for (OptionId untuned : UNTUNED_SPINS)
        if (id == untuned) return 0;
    return options_alias(id) != nullptr;
}

// The bounds are parsed from the row's type text: "spin min 1 max 1024" gives 1 and 1024. For an
// option that is not a spin the result is 0 and min and max are left untouched.
int options_spin_bounds(OptionId id, int *min, int *max) {
    assert(id >= OptionId{} && id < OptionId::Count);
    const char *type = OPTION_TABLE[(int)id].uci_type;
    return options_is_spin(type) && sscanf(type, "spin min %d max %d", min, max) == 2;
}

// Goes through every row, whatever its flag, and replaces any value set before.
void options_load_defaults(OptionValues *values) {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++)
        options_assign(values, row->id, row->default_text);
}

// Tries the name and then the alias of a row before going on to the next. The order cannot change
// the result, since no text matches two rows. The pointer returned is into the constant table, and
// nullptr means an unknown name.
const OptionEntry *options_lookup(const char *name) {
    for (const OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++) {
        if (text_equal_nocase(row->name, name)) return row;
        const char *alias = OPTION_ALIASES.text[(int)row->id];
        if (*alias != '\0' && text_equal_nocase(alias, name)) return row;
    }
    return nullptr;
}

// An unknown name changes nothing and returns 0. The value is stored as text, without consulting
// the range or choices in uci_type. The call below takes an OptionId, so it selects the other
// overload and does not recurse.
int options_assign(OptionValues *values, const char *name, const char *value) {
    const OptionEntry *row = options_lookup(name);
    if (row == nullptr) return 0;
    options_assign(values, row->id, value);
    return 1;
}

void options_assign(OptionValues *values, OptionId id, const char *value) {
    assert(id >= OptionId{} && id < OptionId::Count);
    text_assign(&values->text[(int)id], value);
}

// A null text means that the option was never given a value in this OptionValues, so readers see
// the default even before options_load_defaults has run. The caller does not own the result.
const char *options_value(const OptionValues *values, OptionId id) {
    assert(id >= OptionId{} && id < OptionId::Count);
    const char *text = values->text[(int)id];
    return text != nullptr ? text : OPTION_TABLE[(int)id].default_text;
}

// Any text other than the three accepted words reads as 0, so "on" or "2" does not switch an
// option on.
int options_flag(const OptionValues *values, OptionId id) {
    const char *value = options_value(values, id);
    return text_equal_nocase(value, "true") || text_equal_nocase(value, "yes") || text_equal_nocase(value, "1") ? 1 : 0;
}

// Reads leading blanks, one sign and then digits, stopping at the first other character: "12abc"
// gives 12, and a text without digits gives 0. The bounds of a spin are not applied here.
int options_number(const OptionValues *values, OptionId id) {
    const char *text = options_value(values, id);
    while (*text == ' ' || *text == '\t') text++;
    int negative = 0;
    // The sign is stepped over in both cases, but only '-' sets negative.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulate as a negative figure so that INT_MIN is reachable; saturate beyond.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        // Each digit is subtracted: "-40" runs through -4 to -40. The 64-bit type holds the step
        // before the clamp, at worst INT32_MIN times 10 less 9.
        value = value * 10 - (*text - '0');
        if (value < INT32_MIN) {
            value = INT32_MIN;
            // A positive number is already known to saturate, so the rest can be skipped. A
            // negative one reads on, and each further digit is clamped to INT32_MIN again.
            if (!negative) break;
        }
    }
    // "2147483648" arrives as exactly INT32_MIN without having been clamped, and its negation does
    // not fit an int; the comparison turns it into INT32_MAX. Smaller figures just change sign,
    // -40 giving 40.
    if (!negative) value = value <= -(int64_t)INT32_MAX ? INT32_MAX : -value;
    return (int)value;
}
