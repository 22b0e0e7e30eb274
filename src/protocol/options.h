#pragma once
// The engine's UCI options: one static table of text values. "uci" lists the announced rows,
// "setoption" may change any row, and the other modules read values through the typed readers
// below at the moment their settings take effect (once at initialisation, per search, or per
// line for the log).

struct OptionEntry {
    const char *name;          // UCI option name; null ends the table
    int announced;             // 1: listed in reply to "uci"; 0: hidden but settable
    const char *default_text;  // the value before any "setoption"
    const char *uci_type;      // the text after "type", bounds and choices included
    char *current;             // heap copy of the current value, owned by the row
};

constexpr int OPTION_COUNT = 72;

// The 72 rows in listing order, then one all-null row.
extern OptionEntry OPTION_TABLE[OPTION_COUNT + 1];

// Copies every row's default into its current value.
void options_load_defaults();

// Sends "option name %s type %s default %s" for every announced row, with the current value.
void options_announce();

// The row whose name equals name ignoring ASCII case (whole texts); null when none does.
OptionEntry *options_lookup(const char *name);

// Stores a copy of value, unchecked, in the row named name. Returns 0 (and changes nothing)
// when no row has that name.
int options_assign(const char *name, const char *value);

// Readers; name must be the name of a row, spelled as in the table.
const char *options_value(const char *name);
// 1 for "true", "yes" or "1" in any case; 0 for every other text.
int options_flag(const char *name);
// The leading decimal integer (blanks skipped, optional sign; 0 when there are no digits),
// saturated to the int range.
int options_number(const char *name);
