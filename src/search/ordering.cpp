#include "search/ordering.h"

#include <cassert>
#include <cstring>

#include "core/attack.h"
#include "core/square.h"

// Kind index: pawn 0, knight 1, bishop 2, rook 3, queen 4, king 5.
static inline int kind_index(int piece) { return piece_index(piece) >> 1; }

void order_reset(OrderTables *order) { std::memset(order, 0, sizeof *order); }

static inline int history_slot(const Board *board, Move move) {
    return piece_index(move_mover(board, move)) * 64 + (move & 63);
}

void order_reward(OrderTables *order, const Board *board, Move move, int depth, int ply) {
    if (move_is_tactical(board, move)) return;
    Move *killers = order->killers[ply];
    if (move != killers[0]) {
        killers[1] = killers[0];
        killers[0] = move;
    }
    const int slot = history_slot(board, move);
    order->history[slot] = (uint16_t)(order->history[slot] + depth * depth);
    if (order->history[slot] > HISTORY_LIMIT) {
        for (int i = 0; i < HISTORY_SIZE; i++) order->history[i] >>= 1;
    }
}

int order_capture_rank(const Board *board, Move move) {
    if (move_is_en_passant(move)) return 5;
    const int victim = board->cells[move_target(move)];
    if (victim != Empty) return kind_index(victim) * 6 - kind_index(move_mover(board, move)) + 5;
    // Promotion field 0..3 is knight..queen, kind index 1..4.
    return move_promotion_field(move) + 1 - 5;
}

int order_score_move(const OrderTables *order, const Board *board, Move move, int ply, Move hash_move) {
    if (move == hash_move) return ORDER_HASH_MOVE;
    if (move_is_tactical(board, move)) return order_capture_rank(board, move);
    if (move == order->killers[ply][0]) return ORDER_KILLER_0;
    if (move == order->killers[ply][1]) return ORDER_KILLER_1;
    return ORDER_HISTORY_BASE + order->history[history_slot(board, move)];
}

void order_score_list(const OrderTables *order, const Board *board, MoveList *list, int ply, Move hash_move) {
    if (list->count < 2) return;
    for (int i = 0; i < list->count; i++)
        list->values[i] = (int16_t)order_score_move(order, board, list->moves[i], ply, hash_move);
}

void order_score_tactical(const Board *board, MoveList *list) {
    if (list->count < 2) return;
    for (int i = 0; i < list->count; i++) {
        assert(move_is_tactical(board, list->moves[i]));
        list->values[i] = (int16_t)order_capture_rank(board, list->moves[i]);
    }
}

int order_capture_wins(const Board *board, Move move) {
    if (move_is_en_passant(move)) return 1;
    const int victim = board->cells[move_target(move)];
    if (victim == Empty) return 0;
    return EXCHANGE_VALUES[piece_index(victim)] >= EXCHANGE_VALUES[piece_index(move_mover(board, move))];
}

// ---- Static exchange evaluation ----

// One colour's attackers of the target square: at most the two pawns beside it and every
// entry of the piece list, each square once (an x-ray only adds a slider that was blocked).
// Sized for the Board's list capacity, not for legal chess, so that no FEN can overflow it.
struct AttackerList {
    int count;
    int squares[2 + PIECE_LIST_CAPACITY];
};

static inline void attackers_push(AttackerList *list, int sq) { list->squares[list->count++] = sq; }

static void exchange_attackers(const Board *board, int colour, int target, AttackerList *list) {
    list->count = 0;
    if (colour == White) {
        if (board->cells[target - 17] == WhitePawn) attackers_push(list, target - 17);
        if (board->cells[target - 15] == WhitePawn) attackers_push(list, target - 15);
    } else {
        if (board->cells[target + 15] == BlackPawn) attackers_push(list, target + 15);
        if (board->cells[target + 17] == BlackPawn) attackers_push(list, target + 17);
    }
    for (int i = 0; i < board->piece_list_len[colour]; i++) {
        const int sq = board->piece_list[colour][i];
        const int piece = board->cells[sq];
        // The table test first: most pieces do not even stand on a line to the target.
        if ((piece & attack_bits(target - sq)) && attack_piece_reaches(board, piece, sq, target))
            attackers_push(list, sq);
    }
}

static inline void attackers_remove_at(AttackerList *list, int i) { list->squares[i] = list->squares[--list->count]; }

// A slider behind the vacated square S, on the line through S and the target, joins the
// list of its own colour. Squares vacated earlier still hold their pieces on the board.
static void exchange_add_xray(AttackerList lists[2], const Board *board, int vacated, int target) {
    const int step = attack_slider_step(target - vacated);
    if (step == 0) return;
    int sq = vacated - step;
    while (board->cells[sq] == Empty) sq -= step;
    const int piece = board->cells[sq];
    if (piece & attack_slider_bits(step)) attackers_push(&lists[piece_colour(piece)], sq);
}

// Cheapest kind first, the earliest in list order among equals; 0 when the list is empty.
static int exchange_pop_cheapest(const Board *board, AttackerList *list) {
    if (list->count == 0) return 0;
    int best = 0;
    int best_kind = kind_index(board->cells[list->squares[0]]);
    for (int i = 1; i < list->count; i++) {
        const int kind = kind_index(board->cells[list->squares[i]]);
        if (kind < best_kind) {
            best = i;
            best_kind = kind;
        }
    }
    const int sq = list->squares[best];
    attackers_remove_at(list, best);
    return sq;
}

// What colour gains by capturing the piece worth on_target on the target square, given
// that it may stop capturing.
static int exchange_reply(AttackerList lists[2], const Board *board, int colour, int target, int on_target) {
    const int sq = exchange_pop_cheapest(board, &lists[colour]);
    if (sq == 0) return 0;
    exchange_add_xray(lists, board, sq, target);
    // The king was captured: the last capture was illegal.
    if (on_target == EXCHANGE_KING) return EXCHANGE_KING;
    int gain = on_target;
    int value = EXCHANGE_VALUES[piece_index(board->cells[sq])];
    if (value == EXCHANGE_PAWN && LAST_RANK_SQUARE[target]) {  // a capture that promotes
        gain += EXCHANGE_QUEEN - EXCHANGE_PAWN;
        value = EXCHANGE_QUEEN;
    }
    const int r = gain - exchange_reply(lists, board, colour_other(colour), target, value);
    return r > 0 ? r : 0;
}

// The slider that a vacated square uncovers towards the target, or Empty.
static int exchange_xray_piece(const Board *board, int vacated, int target) {
    const int step = attack_slider_step(target - vacated);
    if (step == 0) return Empty;
    int sq = vacated - step;
    while (board->cells[sq] == Empty) sq -= step;
    const int piece = board->cells[sq];
    return (piece & attack_slider_bits(step)) ? piece : Empty;
}

int exchange_eval(const Board *board, Move move) {
    const int from = move_origin(move);
    const int target = move_target(move);
    const int us = board->side;
    const int them = colour_other(us);
    const int mover = move_is_promotion(move) ? move_promotion_piece(board, move) : board->cells[from];
    const int victim = board->cells[target];
    int gain = victim == Empty ? 0 : EXCHANGE_VALUES[piece_index(victim)];
    if (move_is_promotion(move)) gain += EXCHANGE_VALUES[piece_index(mover)] - EXCHANGE_PAWN;
    if (move_is_en_passant(move)) gain += EXCHANGE_PAWN;

    AttackerList lists[2];
    exchange_attackers(board, them, target, &lists[them]);
    // Nobody can answer: the exchange ends with the first capture. Most quiet checks and
    // safe captures stop here, before the mover's own attackers are gathered.
    if (lists[them].count == 0 && !move_is_en_passant(move)) {
        const int uncovered = exchange_xray_piece(board, from, target);
        if (uncovered == Empty || !piece_has_colour(uncovered, them)) return gain;
    }
    exchange_attackers(board, us, target, &lists[us]);

    AttackerList *own = &lists[us];
    for (int i = 0; i < own->count; i++) {
        if (own->squares[i] == from) {
            attackers_remove_at(own, i);
            break;
        }
    }
    exchange_add_xray(lists, board, from, target);
    if (move_is_en_passant(move)) exchange_add_xray(lists, board, sq_ep_partner(target), target);
    return gain - exchange_reply(lists, board, them, target, EXCHANGE_VALUES[piece_index(mover)]);
}
