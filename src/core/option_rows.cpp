/*
 * Expands the option list into a constant table, checks that table while compiling, and converts
 * between option text and the numbers or strings held in an OptionValues. A second compile-time
 * table, derived from the row names, holds the aliases that name lookup also accepts. Text enters
 * through options_assign, which parses it once according to the row's kind; the typed readers then
 * return the stored result without parsing again. An OptionId serves as the index into the rows,
 * the aliases and both value arrays, so the order of the rows must match the enum. Defaults have
 * to be loaded before the numbers are read.
 */
#include "core/option_rows.h"

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "platform/memory.h"
#include "platform/text.h"

namespace {

// The rows, fixed at build time; the values an engine gives them live in its OptionValues.
struct OptionRows {
    // The extra element is the terminator with a null name, on which the loops over OPTION_ROWS
    // stop.
    OptionEntry rows[OPTION_COUNT + 1];
};

}  // namespace

// Case-sensitive comparison usable in constant expressions. The loop stops at the first difference
// or at the end of a, so the final test succeeds only when both texts end together: "Check"
// against "Checks" compares a zero with 's' and gives 0.
static constexpr int options_equal(const char *a, const char *b) {
    for (; *a != '\0' && *a == *b; a++, b++) {
    }
    return *a == *b;
}

// The index of a combo's default among its choices; -1 (refused below) when it is none.
template <typename... Choices>
static constexpr int options_choice_of(const char *choice, Choices... choices) {
    // Gathers the argument pack into an array so that it can be searched by index. For NullMove,
    // "Fail High" among "Always", "Fail High", "Never" gives 1.
    const char *list[] = {choices...};
    for (int i = 0; i < (int)sizeof...(choices); i++)
        if (options_equal(list[i], choice)) return i;
    return -1;
}

#define TOVEL_OPTION_CHECK(id, name, listed, value) \
    {OptionId::id, name, OPTION_##listed, OptionKind::Check, value ? 1 : 0, 0, 1, OptionUse::Setting, {}, nullptr},
#define TOVEL_OPTION_SPIN(id, name, listed, value, min, max, use) \
    {OptionId::id, name, OPTION_##listed, OptionKind::Spin, value, min, max, OptionUse::use, {}, nullptr},
// The choices are expanded twice, once to find the default's index and once to fill the choices
// array, whose remaining elements become null.
#define TOVEL_OPTION_COMBO(id, name, listed, value, ...) \
    {                                                    \
        OptionId::id,                                    \
        name,                                            \
        OPTION_##listed,                                 \
        OptionKind::Combo,                               \
        options_choice_of(value, __VA_ARGS__),           \
        0,                                               \
        0,                                               \
        OptionUse::Setting,                              \
        {__VA_ARGS__},                                   \
        nullptr},
#define TOVEL_OPTION_STRING(id, name, listed, value) \
    {OptionId::id, name, OPTION_##listed, OptionKind::String, 0, 0, 0, OptionUse::Setting, {}, value},
#define TOVEL_OPTION_BUTTON(id, name, listed) \
    {OptionId::id, name, OPTION_##listed, OptionKind::Button, 0, 0, 0, OptionUse::Setting, {}, nullptr},

// Every row macro ends with its own comma, so the terminator row follows the expanded list
// directly.
static constexpr OptionRows DEFAULT_ROWS = {{
    TOVEL_OPTION_ROWS(TOVEL_OPTION_CHECK, TOVEL_OPTION_SPIN, TOVEL_OPTION_COMBO, TOVEL_OPTION_STRING,
                      TOVEL_OPTION_BUTTON){
        OptionId::Count, nullptr, 0, OptionKind::Button, 0, 0, 0, OptionUse::Setting, {}, nullptr},
}};

#undef TOVEL_OPTION_CHECK
#undef TOVEL_OPTION_SPIN
#undef TOVEL_OPTION_COMBO
#undef TOVEL_OPTION_STRING
#undef TOVEL_OPTION_BUTTON

// Each row is tagged with the id of its place; a spin's default lies within its bounds; a
// combo's default is one of its choices, which leave a null after the last.
static constexpr bool option_rows_sound() {
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionEntry &row = DEFAULT_ROWS.rows[i];
        if ((int)row.id != i || row.name == nullptr) return false;
        if (row.kind == OptionKind::Spin && (row.default_number < row.min || row.default_number > row.max))
            return false;
        // With a capacity of 4, a combo must have two or three choices: the last slot has to stay
        // null because loops over the choices stop there.
        if (row.kind == OptionKind::Combo &&
            (row.default_number < 0 || row.choices[OPTION_CHOICE_CAP - 1] != nullptr || row.choices[1] == nullptr))
            return false;
        // Only spins may carry another use, so a row of a different kind can't be classed as
        // tunable by mistake.
        if (row.kind != OptionKind::Spin && row.use != OptionUse::Setting) return false;
    }
    return DEFAULT_ROWS.rows[OPTION_COUNT].name == nullptr;
}
static_assert(option_rows_sound(), "an option row that contradicts itself");

const OptionEntry *const OPTION_ROWS = DEFAULT_ROWS.rows;

// The switches some spins wait for: the spin is read only while the switch holds the value.
struct OptionSwitch {
    // The value is compared in the switch row's stored form: 1 or 0 for a check, a choice index
    // for a combo.
    OptionId spin, switch_row;
    int value;
};

// NormalRatio and PonderRatio wait for opposite values of the same check, so exactly one of them
// applies at a time.
static constexpr OptionSwitch OPTION_SWITCHES[] = {
    {OptionId::NormalRatio, OptionId::Ponder, 0},
    {OptionId::PonderRatio, OptionId::Ponder, 1},
    {OptionId::AspirationWindow, OptionId::AspirationSearch, 1},
    {OptionId::TradePawn, OptionId::TradeBonus, 1},
    {OptionId::TradeKnight, OptionId::TradeBonus, 1},
    {OptionId::TradeBishop, OptionId::TradeBonus, 1},
    {OptionId::TradeRook, OptionId::TradeBonus, 1},
    {OptionId::TradeQueen, OptionId::TradeBonus, 1},
};

// Scans the short list for the spin. TradePawn yields TradeBonus and 1; for an id that isn't
// listed both outputs are left untouched, so callers must test the result before using them.
int options_switch(OptionId id, OptionId *switch_row, int *switch_value) {
    for (const OptionSwitch &s : OPTION_SWITCHES)
        if (s.spin == id) {
            *switch_row = s.switch_row;
            *switch_value = s.value;
            return 1;
        }
    return 0;
}

// Aliases, formed at compile time from the names.
constexpr int OPTION_ALIAS_CAP = 48;  // longest alias + its terminating zero, with room

namespace {

struct OptionAliases {
    char text[OPTION_COUNT][OPTION_ALIAS_CAP];  // empty for a string or a button
};

}  // namespace

// The one place that decides which kinds get an alias; both the builder and the uniqueness check
// rely on it.
static constexpr int options_has_alias(OptionKind kind) {
    return kind == OptionKind::Check || kind == OptionKind::Spin || kind == OptionKind::Combo;
}

static constexpr int options_is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

static constexpr char options_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

static constexpr char options_upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// Compile-time counterpart of the comparison used by options_lookup, folding ASCII letters only.
// Both texts must be used up, so a mere prefix doesn't match.
static constexpr int options_equal_nocase(const char *a, const char *b) {
    for (; *a != '\0' && options_lower(*a) == options_lower(*b); a++, b++) {
    }
    return *a == '\0' && *b == '\0';
}

// Words are the runs of letters and digits; each keeps its letters but begins with a capital.
static constexpr OptionAliases options_aliases_build() {
    // Zero-initialised, so the rows skipped below keep an empty alias, which the readers take to
    // mean none.
    OptionAliases aliases{};
    for (int i = 0; i < OPTION_COUNT; i++) {
        const OptionEntry &row = DEFAULT_ROWS.rows[i];
        if (!options_has_alias(row.kind)) continue;
        char *out = aliases.text[i];
        int length = 0, word_start = 1;
        // Stops one short of the capacity to leave room for the terminating zero; a longer alias
        // is cut here and then refused by options_aliases_unique.
        for (const char *c = row.name; *c != '\0' && length < OPTION_ALIAS_CAP - 1; c++) {
            if (!options_is_word_char(*c)) {
                word_start = 1;
                continue;
            }
            // Only the first character of a word is changed, so capitals inside it survive:
            // "NullMove Reduction" becomes NullMoveReduction, and "Rook on 7th (Endgame)" becomes
            // RookOn7thEndgame.
            out[length++] = word_start ? options_upper(*c) : *c;
            word_start = 0;
        }
        out[length] = '\0';
    }
    return aliases;
}

static constexpr OptionAliases OPTION_ALIASES = options_aliases_build();

// Every check, spin and combo has an alias that fits, and a name or alias, ignoring case, picks
// one row only.
static constexpr bool options_aliases_unique() {
    for (int i = 0; i < OPTION_COUNT; i++) {
        const char *alias = OPTION_ALIASES.text[i];
        const int aliased = options_has_alias(DEFAULT_ROWS.rows[i].kind);
        int length = 0;
        while (alias[length] != '\0') length++;
        // A length of 47 is refused too, since a full buffer can't be told from an alias that was
        // cut; the longest accepted is 46 characters.
        if (aliased != (length > 0) || length >= OPTION_ALIAS_CAP - 1) return false;
        for (int j = 0; j < OPTION_COUNT; j++) {
            // A row may match itself: the alias of "Hash" equals its own name.
            if (j == i) continue;
            const char *other_name = DEFAULT_ROWS.rows[j].name, *other_alias = OPTION_ALIASES.text[j];
            if (options_equal_nocase(DEFAULT_ROWS.rows[i].name, other_name)) return false;
            if (aliased && options_equal_nocase(alias, other_name)) return false;
            if (aliased && options_equal_nocase(alias, other_alias)) return false;
        }
    }
    return true;
}
static_assert(options_aliases_unique(), "a name or an alias that matches two rows");

// Every switch is a check or combo that a tunable spin waits for, with a value it can hold.
static constexpr bool options_switches_sound() {
    for (const OptionSwitch &s : OPTION_SWITCHES) {
        const OptionEntry &spin = DEFAULT_ROWS.rows[(int)s.spin], &row = DEFAULT_ROWS.rows[(int)s.switch_row];
        if (spin.kind != OptionKind::Spin || spin.use == OptionUse::Setting || spin.use == OptionUse::Unread)
            return false;
        if (row.kind == OptionKind::Check && (s.value == 0 || s.value == 1)) continue;
        // The range test must come before the choices lookup, which would otherwise read outside
        // the array.
        if (row.kind != OptionKind::Combo || s.value < 0 || s.value >= OPTION_CHOICE_CAP ||
            row.choices[s.value] == nullptr)
            return false;
    }
    return true;
}
static_assert(options_switches_sound(), "a switch that no tunable spin can wait for");

static void options_check_id(OptionId id) {
    // Admits the ids from the first row up to, but not including, Count, which would index past
    // the value arrays. The cast below keeps the parameter used when assertions are compiled out.
    assert(id >= OptionId{} && id < OptionId::Count);
    (void)id;
}

const char *options_alias(OptionId id) {
    options_check_id(id);
    const char *alias = OPTION_ALIASES.text[(int)id];
    return *alias != '\0' ? alias : nullptr;
}

// NormalRatio (Time) gives 1, while Hash (Setting) and KingOnOpenLine (Unread) give 0.
int options_tunable(OptionId id) {
    const OptionEntry *row = options_row(id);
    return row->kind == OptionKind::Spin &&
           (row->use == OptionUse::Eval || row->use == OptionUse::Search || row->use == OptionUse::Time);
}

void options_load_defaults(OptionValues *values) {
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) {
        // Strings and buttons store 0 here, a number that their readers don't use.
        values->number[(int)row->id] = row->default_number;
        if (row->kind == OptionKind::String) text_assign(&values->text[(int)row->id], row->default_text);
    }
}

void options_release(OptionValues *values) {
    // Iterates by reference so that the null is written into the record itself; options_value then
    // falls back to the row's default text instead of reading freed memory.
    for (char *&text : values->text) {
        memory_free(text);
        text = nullptr;
    }
}

const OptionEntry *options_lookup(const char *name) {
    for (const OptionEntry *row = OPTION_ROWS; row->name != nullptr; row++) {
        if (text_equal_nocase(row->name, name)) return row;
        const char *alias = OPTION_ALIASES.text[(int)row->id];
        // The empty test keeps an empty name from matching a string or button row, whose alias is
        // empty.
        if (*alias != '\0' && text_equal_nocase(alias, name)) return row;
    }
    return nullptr;
}

int options_assign(OptionValues *values, const char *name, const char *text) {
    const OptionEntry *row = options_lookup(name);
    if (row == nullptr) return 0;
    // Passing an OptionId selects the overload that parses by kind.
    options_assign(values, row->id, text);
    return 1;
}

// The leading decimal integer (blanks skipped, optional sign; 0 when there are no digits),
// saturated to the int range.
static int options_parse_number(const char *text) {
    while (*text == ' ' || *text == '\t') text++;
    int negative = 0;
    // Steps over either sign but records only a minus.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulate as a negative figure so that INT_MIN is reachable; saturate beyond.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 - (*text - '0');
        // Clamping after each digit keeps the next multiplication by ten well within 64 bits,
        // however long the digit run is.
        if (value < INT32_MIN) {
            value = INT32_MIN;
            if (!negative) break;
        }
    }
    // Flips the sign for positive input. "12" accumulates to -12 and returns 12; "2147483648"
    // accumulates to INT32_MIN, which has no positive int counterpart, and returns INT32_MAX.
    if (!negative) value = value <= -(int64_t)INT32_MAX ? INT32_MAX : -value;
    return (int)value;
}

void options_assign(OptionValues *values, OptionId id, const char *text) {
    options_check_id(id);
    const OptionEntry *row = options_row(id);
    int *number = &values->number[(int)id];
    switch (row->kind) {
    case OptionKind::Check:
        *number = text_equal_nocase(text, "true") || text_equal_nocase(text, "yes") || text_equal_nocase(text, "1");
        break;
    case OptionKind::Spin: *number = options_parse_number(text); break;
    case OptionKind::Combo:
        *number = row->default_number;
        for (int i = 0; i < OPTION_CHOICE_CAP && row->choices[i] != nullptr; i++)
            if (text_equal_nocase(text, row->choices[i])) *number = i;
        break;
    case OptionKind::String: text_assign(&values->text[(int)id], text); break;
    case OptionKind::Button: break;
    }
}

void options_set_number(OptionValues *values, OptionId id, int number) {
    options_check_id(id);
    // These assertions keep a combo's number usable as an index into its choices, which
    // options_value relies on. A spin's bounds aren't checked here.
    assert(options_row(id)->kind != OptionKind::String && options_row(id)->kind != OptionKind::Button);
    assert(options_row(id)->kind != OptionKind::Check || number == 0 || number == 1);
    assert(options_row(id)->kind != OptionKind::Combo ||
           (number >= 0 && number < OPTION_CHOICE_CAP && options_row(id)->choices[number] != nullptr));
    values->number[(int)id] = number;
}

int options_flag(const OptionValues *values, OptionId id) {
    options_check_id(id);
    assert(options_row(id)->kind == OptionKind::Check);
    return values->number[(int)id];
}

int options_number(const OptionValues *values, OptionId id) {
    options_check_id(id);
    assert(options_row(id)->kind == OptionKind::Spin);
    return values->number[(int)id];
}

int options_choice(const OptionValues *values, OptionId id) {
    options_check_id(id);
    assert(options_row(id)->kind == OptionKind::Combo);
    return values->number[(int)id];
}

const char *options_value(const OptionValues *values, OptionId id) {
    options_check_id(id);
    const OptionEntry *row = options_row(id);
    assert(row->kind == OptionKind::String || row->kind == OptionKind::Combo);
    // Indexes the choices directly, so the stored number must be a valid choice index.
    if (row->kind == OptionKind::Combo) return row->choices[values->number[(int)id]];
    const char *text = values->text[(int)id];
    // A null text, as left by options_release, reads as the default. The pointer returned
    // otherwise belongs to the record and doesn't outlive its release.
    return text != nullptr ? text : row->default_text;
}

// Each branch goes through snprintf, which cuts the text to size - 1 characters and terminates it,
// so size must be at least 1 for out to hold a string.
const char *options_write_value(const OptionValues *values, OptionId id, char *out, int size) {
    options_check_id(id);
    const OptionEntry *row = options_row(id);
    const int number = values->number[(int)id];
    switch (row->kind) {
    case OptionKind::Check: snprintf(out, (size_t)size, "%s", number ? "true" : "false"); break;
    case OptionKind::Spin: snprintf(out, (size_t)size, "%d", number); break;
    case OptionKind::Combo:
    case OptionKind::String: snprintf(out, (size_t)size, "%s", options_value(values, id)); break;
    case OptionKind::Button: snprintf(out, (size_t)size, "%s", ""); break;
    }
    return out;
}
