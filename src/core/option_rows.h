#pragma once
// The engine's UCI options. TOVEL_OPTION_ROWS below is the one list of them: the ids, the rows
// of OPTION_ROWS and the "uci" listing all come from it, in its order. Each row says its kind
// (check, spin with bounds, combo with choices, string, button) and its default as data; an
// engine's values are held typed in its OptionValues, parsed once when they are set. The
// evaluation, the search and the log read them through the typed readers below at the moment
// their settings take effect (once at initialisation, per search, or per line for the log).
// The table sits in core, below every reader, and knows nothing of the protocol: the checks
// and messages of "setoption" live in protocol/options.cpp.

enum class OptionKind : int { Check, Spin, Combo, String, Button };

// What a spin row weighs, which says whether a tuner may move it: Setting sizes resources,
// shapes the output or sets the clock and the playing level (never tuned); Eval and Search
// change the search's tree, Time the time a search is given; Unread is stored and read by
// nothing.
enum class OptionUse : int { Setting, Eval, Search, Time, Unread };

// How a row is listed in reply to "uci".
constexpr int OPTION_HIDDEN = 0;       // settable, never listed
constexpr int OPTION_LISTED = 1;       // listed
constexpr int OPTION_WITH_PROBER = 2;  // listed by a build with an endgame-table prober

// The rows in listing order. Each row's id is its name with its words joined, each begun with a
// capital, and punctuation dropped ("Bishop Pair (Endgame)" is BishopPairEndgame): a reader
// names its row by id, so that a misspelt option does not compile.
//   CHECK(id, name, listed, default true or false)
//   SPIN(id, name, listed, default, min, max, use)
//   COMBO(id, name, listed, default, choice...)
//   STRING(id, name, listed, default)
//   BUTTON(id, name, listed)
// clang-format off
#define TOVEL_OPTION_ROWS(CHECK, SPIN, COMBO, STRING, BUTTON) \
    SPIN(Hash, "Hash", LISTED, 16, 1, 1024, Setting) \
    BUTTON(ClearHash, "Clear Hash", LISTED) \
    CHECK(Ponder, "Ponder", LISTED, false) \
    CHECK(Log, "Log", LISTED, false) \
    STRING(LogFile, "LogFile", LISTED, "tovel.log") \
    SPIN(NormalRatio, "Normal Ratio", HIDDEN, 100, 0, 400, Time) \
    SPIN(PonderRatio, "Ponder Ratio", HIDDEN, 125, 0, 400, Time) \
    CHECK(AspirationSearch, "Aspiration Search", HIDDEN, false) \
    SPIN(AspirationWindow, "Aspiration Window", HIDDEN, 50, 1, 300, Search) \
    CHECK(CompletePV, "Complete PV", HIDDEN, true) \
    CHECK(EnhancedTranspositionCutoff, "Enhanced Transposition Cutoff", LISTED, true) \
    COMBO(NullMove, "NullMove", LISTED, "Fail High", "Always", "Fail High", "Never") \
    SPIN(NullMoveReduction, "NullMove Reduction", LISTED, 3, 1, 3, Search) \
    CHECK(InternalIterativeDeepening, "Internal Iterative Deepening", HIDDEN, true) \
    COMBO(CheckExtension, "Check Extension", HIDDEN, "Check", "Check", "Evasion", "None") \
    CHECK(SingleReplyExtension, "SingleReply Extension", LISTED, true) \
    CHECK(PawnPushExtension, "PawnPush Extension", LISTED, false) \
    COMBO(ChecksInQuiescence, "Checks in Quiescence", LISTED, "Always", "Always", "After NullMove", "Never") \
    SPIN(Pawn, "Pawn", LISTED, 100, 0, 1200, Eval) \
    SPIN(PawnEndgame, "Pawn (Endgame)", LISTED, 100, 0, 1200, Eval) \
    SPIN(Knight, "Knight", LISTED, 312, 0, 1200, Eval) \
    SPIN(KnightEndgame, "Knight (Endgame)", LISTED, 312, 0, 1200, Eval) \
    SPIN(Bishop, "Bishop", LISTED, 315, 0, 1200, Eval) \
    SPIN(BishopEndgame, "Bishop (Endgame)", LISTED, 320, 0, 1200, Eval) \
    SPIN(Rook, "Rook", LISTED, 500, 0, 1200, Eval) \
    SPIN(RookEndgame, "Rook (Endgame)", LISTED, 525, 0, 1200, Eval) \
    SPIN(Queen, "Queen", LISTED, 1000, 0, 1200, Eval) \
    SPIN(QueenEndgame, "Queen (Endgame)", LISTED, 980, 0, 1200, Eval) \
    SPIN(BishopPair, "Bishop Pair", LISTED, 20, 0, 100, Eval) \
    SPIN(BishopPairEndgame, "Bishop Pair (Endgame)", LISTED, 40, 0, 100, Eval) \
    SPIN(MultiPV, "MultiPV", LISTED, 1, 1, 64, Setting) \
    SPIN(Threads, "Threads", LISTED, 1, 1, 64, Setting) \
    CHECK(UCIChess960, "UCI_Chess960", LISTED, false) \
    STRING(SyzygyPath, "SyzygyPath", WITH_PROBER, "<empty>") \
    SPIN(SyzygyProbeDepth, "SyzygyProbeDepth", WITH_PROBER, 1, 1, 100, Setting) \
    CHECK(Syzygy50MoveRule, "Syzygy50MoveRule", WITH_PROBER, true) \
    SPIN(SyzygyProbeLimit, "SyzygyProbeLimit", WITH_PROBER, 7, 0, 7, Setting) \
    CHECK(PawnCorrection, "Pawn Correction", HIDDEN, false) \
    CHECK(TradeBonus, "Trade Bonus", HIDDEN, false) \
    SPIN(TradePawn, "Trade Pawn", HIDDEN, 4, 0, 100, Eval) \
    SPIN(TradeKnight, "Trade Knight", HIDDEN, 2, 0, 100, Eval) \
    SPIN(TradeBishop, "Trade Bishop", HIDDEN, 2, 0, 100, Eval) \
    SPIN(TradeRook, "Trade Rook", HIDDEN, 5, 0, 100, Eval) \
    SPIN(TradeQueen, "Trade Queen", HIDDEN, 10, 0, 100, Eval) \
    CHECK(DrawishMaterial, "Drawish Material", HIDDEN, true) \
    SPIN(PawnFile, "Pawn File", HIDDEN, 5, 0, 10, Eval) \
    SPIN(KnightCentre, "Knight Centre", HIDDEN, 5, 0, 10, Eval) \
    SPIN(KnightCentreEndgame, "Knight Centre (Endgame)", HIDDEN, 5, 0, 10, Eval) \
    SPIN(KnightRank, "Knight Rank", HIDDEN, 5, 0, 10, Eval) \
    SPIN(KnightBackRank, "Knight Back Rank", HIDDEN, 0, 0, 50, Eval) \
    SPIN(BishopCentre, "Bishop Centre", HIDDEN, 2, 0, 10, Eval) \
    SPIN(BishopCentreEndgame, "Bishop Centre (Endgame)", HIDDEN, 3, 0, 10, Eval) \
    SPIN(BishopBackRank, "Bishop Back Rank", HIDDEN, 10, 0, 50, Eval) \
    SPIN(BishopDiagonal, "Bishop Diagonal", HIDDEN, 4, 0, 10, Eval) \
    SPIN(RookFile, "Rook File", HIDDEN, 3, 0, 10, Eval) \
    SPIN(QueenCentre, "Queen Centre", HIDDEN, 0, 0, 10, Eval) \
    SPIN(QueenCentreEndgame, "Queen Centre (Endgame)", HIDDEN, 4, 0, 10, Eval) \
    SPIN(QueenBackRank, "Queen Back Rank", HIDDEN, 5, 0, 50, Eval) \
    SPIN(KingCentreEndgame, "King Centre (Endgame)", HIDDEN, 12, 0, 20, Eval) \
    SPIN(KingFile, "King File", HIDDEN, 10, 0, 20, Eval) \
    SPIN(KingRank, "King Rank", HIDDEN, 10, 0, 50, Eval) \
    SPIN(DoubledPawn, "Doubled Pawn", HIDDEN, 10, 0, 50, Eval) \
    SPIN(DoubledPawnEndgame, "Doubled Pawn (Endgame)", HIDDEN, 20, 0, 50, Eval) \
    CHECK(OppositColourBishop, "Opposit Colour Bishop", HIDDEN, false) \
    SPIN(MoveUnits, "Move Units", HIDDEN, 1, 0, 10, Eval) \
    SPIN(AttackUnits, "Attack Units", HIDDEN, 1, 0, 10, Eval) \
    SPIN(KnightMobility, "Knight Mobility", HIDDEN, 4, 0, 10, Eval) \
    SPIN(KnightMobilityEndgame, "Knight Mobility (Endgame)", HIDDEN, 4, 0, 10, Eval) \
    SPIN(BishopMobility, "Bishop Mobility", HIDDEN, 5, 0, 10, Eval) \
    SPIN(BishopMobilityEndgame, "Bishop Mobility (Endgame)", HIDDEN, 5, 0, 10, Eval) \
    SPIN(RookMobility, "Rook Mobility", HIDDEN, 2, 0, 10, Eval) \
    SPIN(RookMobilityEndgame, "Rook Mobility (Endgame)", HIDDEN, 4, 0, 10, Eval) \
    SPIN(QueenMobility, "Queen Mobility", HIDDEN, 1, 0, 10, Eval) \
    SPIN(QueenMobilityEndgame, "Queen Mobility (Endgame)", HIDDEN, 2, 0, 10, Eval) \
    SPIN(KingOnOpenLine, "King on Open Line", HIDDEN, 5, 0, 10, Unread) \
    SPIN(RookOn7th, "Rook on 7th", HIDDEN, 20, 0, 100, Eval) \
    SPIN(RookOn7thEndgame, "Rook on 7th (Endgame)", HIDDEN, 40, 0, 100, Eval) \
    SPIN(QueenOn7th, "Queen on 7th", HIDDEN, 10, 0, 100, Eval) \
    SPIN(QueenOn7thEndgame, "Queen on 7th (Endgame)", HIDDEN, 20, 0, 100, Eval) \
    SPIN(TrappedBishop, "Trapped Bishop", HIDDEN, 100, 0, 200, Eval) \
    CHECK(UCIShowWDL, "UCI_ShowWDL", LISTED, false) \
    SPIN(MoveOverhead, "Move Overhead", LISTED, 1000, 0, 5000, Setting) \
    CHECK(UCILimitStrength, "UCI_LimitStrength", LISTED, false) \
    SPIN(UCIElo, "UCI_Elo", LISTED, 1500, 1350, 1800, Setting) \
    SPIN(SkillLevel, "Skill Level", LISTED, 20, 0, 20, Setting)
// clang-format on

#define TOVEL_OPTION_ID(id, ...) id,
enum class OptionId : int {
    TOVEL_OPTION_ROWS(TOVEL_OPTION_ID, TOVEL_OPTION_ID, TOVEL_OPTION_ID, TOVEL_OPTION_ID, TOVEL_OPTION_ID) Count
};
#undef TOVEL_OPTION_ID

constexpr int OPTION_COUNT = (int)OptionId::Count;
constexpr int OPTION_CHOICE_CAP = 4;  // the most choices a combo has, and a null after them

struct OptionEntry {
    OptionId id;       // the row's position in the table
    const char *name;  // UCI option name; null ends the table
    int announced;     // OPTION_HIDDEN, OPTION_LISTED or OPTION_WITH_PROBER
    OptionKind kind;
    int default_number;                      // a spin's default, a check's (1 true, 0 false), a combo's choice index
    int min, max;                            // a spin's declared bounds
    OptionUse use;                           // a spin's; Setting for every other row
    const char *choices[OPTION_CHOICE_CAP];  // a combo's, in listing order, then nulls
    const char *default_text;                // a string's default; null for every other row
};

// The options' current values, typed: an engine's own settings.
struct OptionValues {
    int number[OPTION_COUNT];  // a spin's value, a check's 1 or 0, a combo's choice index
    char *text[OPTION_COUNT];  // a string's text (a heap copy owned by the record); null elsewhere
};

// The OPTION_COUNT rows in listing order, then one all-null row.
extern const OptionEntry *const OPTION_ROWS;

static inline const OptionEntry *options_row(OptionId id) { return &OPTION_ROWS[(int)id]; }

// Stores every row's default.
void options_load_defaults(OptionValues *values);
// Frees the strings values holds (they read as their defaults after).
void options_release(OptionValues *values);

// The row whose name or alias (below) equals name ignoring ASCII case (whole texts); null when
// none does.
const OptionEntry *options_lookup(const char *name);

// The alias of a check, spin or combo row, for tuners that cannot send names with blanks: the
// name's words (its runs of letters and digits) joined, each begun with a capital, and
// everything else dropped: "Bishop Pair (Endgame)" is BishopPairEndgame, "Rook on 7th"
// RookOn7th, "Trade Bonus" TradeBonus. A name with nothing to drop ("Hash") is its own alias.
// Null for a string or a button. The build checks that no alias equals, ignoring case,
// another row's name or alias.
const char *options_alias(OptionId id);
// 1 for a spin row whose use is Eval, Search or Time: the rows a tuning build lists by alias
// and a tuner is offered.
int options_tunable(OptionId id);
// The switch a spin waits for: 1, with the check or combo row and the value (number) it must
// hold for the spin to be read, when the spin is read only under that switch ("Trade Pawn"
// under "Trade Bonus" true); 0 for a spin read whatever the other rows hold.
int options_switch(OptionId id, OptionId *switch_row, int *switch_value);

// Stores text in the row named (or aliased) name, parsed as options_assign below does.
// Returns 0 (and changes nothing) when no row has that name.
int options_assign(OptionValues *values, const char *name, const char *text);
// Stores text in row id, parsed once for its kind and not checked against its bounds: a spin
// takes the leading decimal integer (blanks skipped, optional sign; 0 when there are no
// digits), saturated to the int range; a check is 1 for "true", "yes" or "1" in any case and 0
// for every other text; a combo takes the choice equal to text ignoring case, and its default
// for any other text; a string keeps a copy; a button stores nothing. protocol/options.cpp
// checks a client's values before they come here.
void options_assign(OptionValues *values, OptionId id, const char *text);
// Stores number, as it is, in a spin, check or combo row (a combo's choice index, within its
// choices).
void options_set_number(OptionValues *values, OptionId id, int number);

// Readers of row id, each for its kind.
int options_flag(const OptionValues *values, OptionId id);    // a check: 1 or 0
int options_number(const OptionValues *values, OptionId id);  // a spin
int options_choice(const OptionValues *values, OptionId id);  // a combo: its choice's index
// A string's text, or a combo's choice.
const char *options_value(const OptionValues *values, OptionId id);
// Any row's value as text ("true", "42", "Fail High", a string's own text; empty for a button)
// into out (size bytes, cut to fit). Returns out.
const char *options_write_value(const OptionValues *values, OptionId id, char *out, int size);
