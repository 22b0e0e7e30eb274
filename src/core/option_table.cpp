#include "core/option_table.h"

#include <cassert>
#include <cstdint>

#include "platform/text.h"

namespace {

// The rows as the build gives them; the table the engine changes is a copy.
struct OptionRows {
    OptionEntry rows[OPTION_COUNT + 1];
};

}  // namespace

// clang-format off
static constexpr OptionRows DEFAULT_ROWS = {{
    {OptionId::Hash, "Hash", 1, "16", "spin min 1 max 1024", nullptr},
    {OptionId::ClearHash, "Clear Hash", 1, "", "button", nullptr},  // a button: pressed, holds no value
    {OptionId::Ponder, "Ponder", 1, "false", "check", nullptr},
    {OptionId::Log, "Log", 1, "false", "check", nullptr},
    {OptionId::LogFile, "LogFile", 1, "tovel.log", "string", nullptr},
    {OptionId::NormalRatio, "Normal Ratio", 0, "100", "spin min 0 max 400", nullptr},
    {OptionId::PonderRatio, "Ponder Ratio", 0, "125", "spin min 0 max 400", nullptr},
    {OptionId::AspirationSearch, "Aspiration Search", 0, "false", "check", nullptr},
    {OptionId::AspirationWindow, "Aspiration Window", 0, "50", "spin min 1 max 300", nullptr},
    {OptionId::CompletePV, "Complete PV", 0, "true", "check", nullptr},
    {OptionId::EnhancedTranspositionCutoff, "Enhanced Transposition Cutoff", 1, "true", "check", nullptr},
    {OptionId::NullMove, "NullMove", 1, "Fail High", "combo var Always var Fail High var Never", nullptr},
    {OptionId::NullMoveReduction, "NullMove Reduction", 1, "3", "spin min 1 max 3", nullptr},
    {OptionId::InternalIterativeDeepening, "Internal Iterative Deepening", 0, "true", "check", nullptr},
    {OptionId::CheckExtension, "Check Extension", 0, "Check", "combo var Check var Evasion var None", nullptr},
    {OptionId::SingleReplyExtension, "SingleReply Extension", 1, "true", "check", nullptr},
    {OptionId::PawnPushExtension, "PawnPush Extension", 1, "false", "check", nullptr},
    {OptionId::ChecksInQuiescence, "Checks in Quiescence", 1, "Always", "combo var Always var After NullMove var Never", nullptr},
    {OptionId::Pawn, "Pawn", 1, "100", "spin min 0 max 1200", nullptr},
    {OptionId::PawnEndgame, "Pawn (Endgame)", 1, "100", "spin min 0 max 1200", nullptr},
    {OptionId::Knight, "Knight", 1, "312", "spin min 0 max 1200", nullptr},
    {OptionId::KnightEndgame, "Knight (Endgame)", 1, "312", "spin min 0 max 1200", nullptr},
    {OptionId::Bishop, "Bishop", 1, "315", "spin min 0 max 1200", nullptr},
    {OptionId::BishopEndgame, "Bishop (Endgame)", 1, "320", "spin min 0 max 1200", nullptr},
    {OptionId::Rook, "Rook", 1, "500", "spin min 0 max 1200", nullptr},
    {OptionId::RookEndgame, "Rook (Endgame)", 1, "525", "spin min 0 max 1200", nullptr},
    {OptionId::Queen, "Queen", 1, "1000", "spin min 0 max 1200", nullptr},
    {OptionId::QueenEndgame, "Queen (Endgame)", 1, "980", "spin min 0 max 1200", nullptr},
    {OptionId::BishopPair, "Bishop Pair", 1, "20", "spin min 0 max 100", nullptr},
    {OptionId::BishopPairEndgame, "Bishop Pair (Endgame)", 1, "40", "spin min 0 max 100", nullptr},
    {OptionId::MultiPV, "MultiPV", 1, "1", "spin min 1 max 64", nullptr},
    {OptionId::Threads, "Threads", 1, "1", "spin min 1 max 64", nullptr},
    {OptionId::UCIChess960, "UCI_Chess960", 1, "false", "check", nullptr},
    // Endgame tables; listed only by a build with a table prober.
    {OptionId::SyzygyPath, "SyzygyPath", 1, "<empty>", "string", nullptr},
    {OptionId::SyzygyProbeDepth, "SyzygyProbeDepth", 1, "1", "spin min 1 max 100", nullptr},
    {OptionId::Syzygy50MoveRule, "Syzygy50MoveRule", 1, "true", "check", nullptr},
    {OptionId::SyzygyProbeLimit, "SyzygyProbeLimit", 1, "7", "spin min 0 max 7", nullptr},
    {OptionId::PawnCorrection, "Pawn Correction", 0, "false", "check", nullptr},
    {OptionId::TradeBonus, "Trade Bonus", 0, "false", "check", nullptr},
    {OptionId::TradePawn, "Trade Pawn", 0, "4", "spin min 0 max 100", nullptr},
    {OptionId::TradeKnight, "Trade Knight", 0, "2", "spin min 0 max 100", nullptr},
    {OptionId::TradeBishop, "Trade Bishop", 0, "2", "spin min 0 max 100", nullptr},
    {OptionId::TradeRook, "Trade Rook", 0, "5", "spin min 0 max 100", nullptr},
    {OptionId::TradeQueen, "Trade Queen", 0, "10", "spin min 0 max 100", nullptr},
    {OptionId::DrawishMaterial, "Drawish Material", 0, "true", "check", nullptr},
    {OptionId::PawnFile, "Pawn File", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::KnightCentre, "Knight Centre", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::KnightCentreEndgame, "Knight Centre (Endgame)", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::KnightRank, "Knight Rank", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::KnightBackRank, "Knight Back Rank", 0, "0", "spin min 0 max 50", nullptr},
    {OptionId::BishopCentre, "Bishop Centre", 0, "2", "spin min 0 max 10", nullptr},
    {OptionId::BishopCentreEndgame, "Bishop Centre (Endgame)", 0, "3", "spin min 0 max 10", nullptr},
    {OptionId::BishopBackRank, "Bishop Back Rank", 0, "10", "spin min 0 max 50", nullptr},
    {OptionId::BishopDiagonal, "Bishop Diagonal", 0, "4", "spin min 0 max 10", nullptr},
    {OptionId::RookFile, "Rook File", 0, "3", "spin min 0 max 10", nullptr},
    {OptionId::QueenCentre, "Queen Centre", 0, "0", "spin min 0 max 10", nullptr},
    {OptionId::QueenCentreEndgame, "Queen Centre (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {OptionId::QueenBackRank, "Queen Back Rank", 0, "5", "spin min 0 max 50", nullptr},
    {OptionId::KingCentreEndgame, "King Centre (Endgame)", 0, "12", "spin min 0 max 20", nullptr},
    {OptionId::KingFile, "King File", 0, "10", "spin min 0 max 20", nullptr},
    {OptionId::KingRank, "King Rank", 0, "10", "spin min 0 max 50", nullptr},
    {OptionId::DoubledPawn, "Doubled Pawn", 0, "10", "spin min 0 max 50", nullptr},
    {OptionId::DoubledPawnEndgame, "Doubled Pawn (Endgame)", 0, "20", "spin min 0 max 50", nullptr},
    {OptionId::OppositColourBishop, "Opposit Colour Bishop", 0, "false", "check", nullptr},
    {OptionId::MoveUnits, "Move Units", 0, "1", "spin min 0 max 10", nullptr},
    {OptionId::AttackUnits, "Attack Units", 0, "1", "spin min 0 max 10", nullptr},
    {OptionId::KnightMobility, "Knight Mobility", 0, "4", "spin min 0 max 10", nullptr},
    {OptionId::KnightMobilityEndgame, "Knight Mobility (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {OptionId::BishopMobility, "Bishop Mobility", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::BishopMobilityEndgame, "Bishop Mobility (Endgame)", 0, "5", "spin min 0 max 10", nullptr},
    {OptionId::RookMobility, "Rook Mobility", 0, "2", "spin min 0 max 10", nullptr},
    {OptionId::RookMobilityEndgame, "Rook Mobility (Endgame)", 0, "4", "spin min 0 max 10", nullptr},
    {OptionId::QueenMobility, "Queen Mobility", 0, "1", "spin min 0 max 10", nullptr},
    {OptionId::QueenMobilityEndgame, "Queen Mobility (Endgame)", 0, "2", "spin min 0 max 10", nullptr},
    {OptionId::KingOnOpenLine, "King on Open Line", 0, "5", "spin min 0 max 10", nullptr},  // stored, read by nothing
    {OptionId::RookOn7th, "Rook on 7th", 0, "20", "spin min 0 max 100", nullptr},
    {OptionId::RookOn7thEndgame, "Rook on 7th (Endgame)", 0, "40", "spin min 0 max 100", nullptr},
    {OptionId::QueenOn7th, "Queen on 7th", 0, "10", "spin min 0 max 100", nullptr},
    {OptionId::QueenOn7thEndgame, "Queen on 7th (Endgame)", 0, "20", "spin min 0 max 100", nullptr},
    {OptionId::TrappedBishop, "Trapped Bishop", 0, "100", "spin min 0 max 200", nullptr},
    {OptionId::Count, nullptr, 0, nullptr, nullptr, nullptr},
}};
// clang-format on

// Row i is the row of OptionId i, and the null row ends the table exactly after the last id.
static constexpr bool option_rows_follow_ids() {
    for (int i = 0; i < OPTION_COUNT; i++)
        if ((int)DEFAULT_ROWS.rows[i].id != i || DEFAULT_ROWS.rows[i].name == nullptr) return false;
    return DEFAULT_ROWS.rows[OPTION_COUNT].name == nullptr;
}
static_assert(option_rows_follow_ids(), "each row is tagged with the OptionId of its place");

static OptionRows option_rows = DEFAULT_ROWS;
OptionEntry *const OPTION_TABLE = option_rows.rows;

void options_load_defaults() {
    for (OptionEntry *row = OPTION_TABLE; row->name != nullptr; row++) options_assign(row->id, row->default_text);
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

void options_assign(OptionId id, const char *value) {
    assert(id >= OptionId{} && id < OptionId::Count);
    text_assign(&OPTION_TABLE[(int)id].current, value);
}

const char *options_value(OptionId id) {
    assert(id >= OptionId{} && id < OptionId::Count);
    const OptionEntry *row = &OPTION_TABLE[(int)id];
    return row->current != nullptr ? row->current : row->default_text;
}

int options_flag(OptionId id) {
    const char *value = options_value(id);
    return text_equal_nocase(value, "true") || text_equal_nocase(value, "yes") || text_equal_nocase(value, "1") ? 1 : 0;
}

int options_number(OptionId id) {
    const char *text = options_value(id);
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
