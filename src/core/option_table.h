#pragma once
// The engine's UCI options: one static table of text values. The protocol lists the announced
// rows in reply to "uci" and may change any row through "setoption"; the evaluation, the search
// and the log read values through the typed readers below at the moment their settings take
// effect (once at initialisation, per search, or per line for the log). The table sits in core,
// below every reader, and knows nothing of the protocol: it only stores and converts texts.

// One named value per row, in table order: a reader names its row by id, so that a misspelt
// option does not compile. Each name is the row's name with its words joined, each begun with a
// capital, and punctuation dropped ("Bishop Pair (Endgame)" is BishopPairEndgame).
enum class OptionId : int {
    Hash,
    ClearHash,
    Ponder,
    Log,
    LogFile,
    NormalRatio,
    PonderRatio,
    AspirationSearch,
    AspirationWindow,
    CompletePV,
    EnhancedTranspositionCutoff,
    NullMove,
    NullMoveReduction,
    InternalIterativeDeepening,
    CheckExtension,
    SingleReplyExtension,
    PawnPushExtension,
    ChecksInQuiescence,
    Pawn,
    PawnEndgame,
    Knight,
    KnightEndgame,
    Bishop,
    BishopEndgame,
    Rook,
    RookEndgame,
    Queen,
    QueenEndgame,
    BishopPair,
    BishopPairEndgame,
    MultiPV,
    Threads,
    UCIChess960,
    SyzygyPath,
    SyzygyProbeDepth,
    Syzygy50MoveRule,
    SyzygyProbeLimit,
    PawnCorrection,
    TradeBonus,
    TradePawn,
    TradeKnight,
    TradeBishop,
    TradeRook,
    TradeQueen,
    DrawishMaterial,
    PawnFile,
    KnightCentre,
    KnightCentreEndgame,
    KnightRank,
    KnightBackRank,
    BishopCentre,
    BishopCentreEndgame,
    BishopBackRank,
    BishopDiagonal,
    RookFile,
    QueenCentre,
    QueenCentreEndgame,
    QueenBackRank,
    KingCentreEndgame,
    KingFile,
    KingRank,
    DoubledPawn,
    DoubledPawnEndgame,
    OppositColourBishop,
    MoveUnits,
    AttackUnits,
    KnightMobility,
    KnightMobilityEndgame,
    BishopMobility,
    BishopMobilityEndgame,
    RookMobility,
    RookMobilityEndgame,
    QueenMobility,
    QueenMobilityEndgame,
    KingOnOpenLine,
    RookOn7th,
    RookOn7thEndgame,
    QueenOn7th,
    QueenOn7thEndgame,
    TrappedBishop,
    UCIShowWDL,
    MoveOverhead,
    UCILimitStrength,
    UCIElo,
    SkillLevel,
    Count
};

constexpr int OPTION_COUNT = (int)OptionId::Count;

// How a row is listed in reply to "uci".
constexpr int OPTION_HIDDEN = 0;       // settable, never listed
constexpr int OPTION_LISTED = 1;       // listed
constexpr int OPTION_WITH_PROBER = 2;  // listed by a build with an endgame-table prober

struct OptionEntry {
    OptionId id;               // the row's position in the table
    const char *name;          // UCI option name; null ends the table
    int announced;             // OPTION_HIDDEN, OPTION_LISTED or OPTION_WITH_PROBER
    const char *default_text;  // the value before any "setoption"
    const char *uci_type;      // the text after "type", bounds and choices included
};

// The options' current values, one text per row: an engine's own settings. A null text reads
// as the row's default.
struct OptionValues {
    char *text[OPTION_COUNT];  // heap copies, owned by the record
};

// The OPTION_COUNT rows in listing order, then one all-null row. A new row is one line in
// option_table.cpp and one OptionId at the same place: its position in the table is its
// position in the "uci" listing.
extern const OptionEntry *const OPTION_TABLE;

// Copies every row's default into its current value.
void options_load_defaults(OptionValues *values);

// The row whose name or alias (below) equals name ignoring ASCII case (whole texts); null when
// none does.
const OptionEntry *options_lookup(const char *name);

// The alias of a spin row, for tuners that cannot send names with blanks: the name's words
// (its runs of letters and digits) joined, each begun with a capital, and everything else
// dropped: "Bishop Pair (Endgame)" is BishopPairEndgame, "Rook on 7th" RookOn7th. A name with
// nothing to drop ("Hash") is its own alias. Null for a row that is no spin. The build checks
// that no alias equals, ignoring case, another row's name or alias.
const char *options_alias(OptionId id);
// 1 for a spin row that weighs the play: every spin but the ones that size resources, shape
// the output or set the clock and the playing level (Hash, MultiPV, Threads, the endgame-table
// limits, Move Overhead, UCI_Elo and Skill Level). These are the rows a
// tuning build lists by alias and a tuner is offered.
int options_tunable(OptionId id);
// A spin row's bounds, from its type text; 0 (and nothing stored) for any other row.
int options_spin_bounds(OptionId id, int *min, int *max);

// Stores a copy of value, unchecked, in the row named (or aliased) name. Returns 0 (and
// changes nothing) when no row has that name.
int options_assign(OptionValues *values, const char *name, const char *value);
// Stores a copy of value, unchecked, in row id.
void options_assign(OptionValues *values, OptionId id, const char *value);

// Readers of row id.
const char *options_value(const OptionValues *values, OptionId id);
// 1 for "true", "yes" or "1" in any case; 0 for every other text.
int options_flag(const OptionValues *values, OptionId id);
// The leading decimal integer (blanks skipped, optional sign; 0 when there are no digits),
// saturated to the int range.
int options_number(const OptionValues *values, OptionId id);
