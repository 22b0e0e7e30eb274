#pragma once
// The engine's UCI options: one static table of text values. The protocol lists the announced
// rows in reply to "uci" and may change any row through "setoption"; the evaluation, the search
// and the log read values through the typed readers below at the moment their settings take
// effect (once at initialisation, per search, or per line for the log). The table sits in core,
// below every reader, and knows nothing of the protocol: it only stores and converts texts.

struct OptionEntry {
    const char *name;          // UCI option name; null ends the table
    int announced;             // 1: listed in reply to "uci"; 0: hidden but settable
    const char *default_text;  // the value before any "setoption"
    const char *uci_type;      // the text after "type", bounds and choices included
    char *current;             // heap copy of the current value, owned by the row
};

// The rows in listing order, then one all-null row. A new row is one line in option_table.cpp:
// its position in the table is its position in the "uci" listing.
extern OptionEntry OPTION_TABLE[];

// Copies every row's default into its current value.
void options_load_defaults();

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
