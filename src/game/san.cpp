/*
 * Translates between move text and Move values by leaning on the legal move list, so no chess rule
 * is checked here. Reading strips the suffixes, takes the text apart from both ends into piece,
 * origin, destination and promotion, then keeps the one legal move that agrees with each part
 * given. Writing goes the other way and counts rival pieces in the same kind of list to choose the
 * origin letters. It also plays the move on the caller's board to find the check mark, and takes
 * it back before returning.
 */
#include "game/san.h"

#include <cstring>

#include "movegen/game_end.h"
#include "movegen/generate.h"
#include "movegen/make_move.h"

// Longest SAN text read: a piece, two origin characters, the capture, the destination, a
// promotion with '=', "e.p.", marks; anything longer is unreadable.
constexpr int SAN_READ_MAX = 24;

const char *san_error_text(SanError error) {
    switch (error) {
    case SanError::None: return "no error";
    case SanError::Unreadable: return "not a move in standard algebraic notation";
    case SanError::Illegal: return "no legal move fits it";
    case SanError::Ambiguous: return "more than one legal move fits it";
    }
    return "";
}

// Colour is not compared: the caller passes only origins of legal moves, which hold the mover's
// own pieces. The default case serves 'P'.
static int kind_letter_matches(Piece piece, char letter) {
    switch (letter) {
    case 'N': return piece_is_knight(piece);
    case 'B': return piece_is_bishop(piece);
    case 'R': return piece_is_rook(piece);
    case 'Q': return piece_is_queen(piece);
    case 'K': return piece_is_king(piece);
    default: return piece_is_pawn(piece);
    }
}

static char kind_letter(Piece piece) {
    if (piece_is_knight(piece)) return 'N';
    if (piece_is_bishop(piece)) return 'B';
    if (piece_is_rook(piece)) return 'R';
    if (piece_is_queen(piece)) return 'Q';
    if (piece_is_king(piece)) return 'K';
    return 'P';
}

// The 0 for other moves lets san_read compare it directly with its own "no promotion" value.
static char promotion_letter(Move move) {
    static const char letters[4] = {'N', 'B', 'R', 'Q'};
    return move_is_promotion(move) ? letters[move_promotion_field(move)] : 0;
}

int san_annotation_nag(const char *text) {
    static const char *const marks[] = {"!!", "??", "!?", "?!", "!", "?"};
    static const int nags[] = {3, 4, 5, 6, 1, 2};
    const size_t length = strlen(text);
    for (int i = 0; i < 6; i++) {
        const size_t mark = strlen(marks[i]);
        // The mark must follow some other character, and that character may not be a mark itself.
        // "Nf3!?" gives 5, since '3' precedes "!?", while a bare "!" or a run such as "e4!!!"
        // gives 0.
        if (length > mark && strcmp(text + length - mark, marks[i]) == 0 && !strchr("!?", text[length - mark - 1]))
            return nags[i];
    }
    return 0;
}

static Move fail(SanError *error, SanError why) {
    if (error != nullptr) *error = why;
    return MoveNone;
}

// Removes the annotation marks, then the check and mate marks, then "e.p." from the end.
static int strip_suffixes(char *san, int length) {
    while (length > 0 && strchr("!?", san[length - 1])) length--;
    while (length > 0 && strchr("+#", san[length - 1])) length--;
    // The marks go from the outside in, so "exd6e.p.+!" loses "!", then "+", then "e.p.".
    if (length > 4 && strncmp(san + length - 4, "e.p.", 4) == 0) length -= 4;
    if (length > 2 && strncmp(san + length - 2, "ep", 2) == 0 && san[length - 3] >= '1' && san[length - 3] <= '8')
        length -= 2;
    san[length] = '\0';
    return length;
}

// long_side must be exactly 0 or 1, because it is compared with the result of a test. A castle
// ending on file 2 (the c-file) is the long one.
static Move read_castle(const MoveList *legal, int long_side, SanError *error) {
    for (int i = 0; i < legal->count; i++) {
        const Move move = legal->moves[i];
        if (move_is_castle(move) && (sq_file(move_target(move)) == 2) == long_side) return move;
    }
    return fail(error, SanError::Illegal);
}

Move san_read(Board *board, const char *text, SanError *error) {
    if (error != nullptr) *error = SanError::None;
    const size_t text_length = strlen(text);
    // This bound also protects the copy below: 24 characters and the NUL just fill the buffer.
    if (text_length == 0 || text_length > SAN_READ_MAX) return fail(error, SanError::Unreadable);
    char san[SAN_READ_MAX + 1];
    memcpy(san, text, text_length + 1);
    int length = strip_suffixes(san, (int)text_length);
    MoveList legal;
    movegen_legal(board, &legal);

    if (strcmp(san, "O-O") == 0 || strcmp(san, "0-0") == 0) return read_castle(&legal, 0, error);
    if (strcmp(san, "O-O-O") == 0 || strcmp(san, "0-0-0") == 0) return read_castle(&legal, 1, error);

    // [piece] [origin file] [origin rank] [x or :] destination [[=]promotion]
    char piece = 'P';
    int pos = 0;
    // strchr also finds the terminating NUL, hence the second test, for a text that held nothing
    // but marks. Only capitals count, so "bxc3" stays a pawn move.
    if (strchr("NBRQKP", san[0]) != nullptr && san[0] != '\0') piece = san[pos++];
    char promotion = 0;
    // Three characters are needed so that a destination remains once the promotion letter is gone.
    // "e8=Q" shrinks to "e8=" and then "e8".
    if (length - pos >= 3) {
        char last = san[length - 1];
        if (last >= 'a' && last <= 'z' && strchr("nbrq", last) != nullptr && san[length - 2] != 'x') last -= 'a' - 'A';
        if (strchr("NBRQ", last) != nullptr && last != '\0') {
            promotion = last;
            length--;
            if (san[length - 1] == '=') length--;
            san[length] = '\0';
        }
    }
    if (length - pos < 2) return fail(error, SanError::Unreadable);
    const Square to = sq_read_text(san + length - 2);
    if (to == SquareNone) return fail(error, SanError::Unreadable);
    int from_file = -1, from_rank = -1, end = length - 2;
    // The capture mark is skipped without being remembered, so it has no say in the matching.
    if (end > pos && (san[end - 1] == 'x' || san[end - 1] == ':')) end--;
    // What is left may be a file, a rank, or a file followed by a rank: "Ng1f3" gives file 6 and
    // rank 0, while "N1gf3" is refused.
    for (int i = pos; i < end; i++) {
        if (san[i] >= 'a' && san[i] <= 'h' && from_file < 0 && from_rank < 0)
            from_file = san[i] - 'a';
        else if (san[i] >= '1' && san[i] <= '8' && from_rank < 0)
            from_rank = san[i] - '1';
        else
            return fail(error, SanError::Unreadable);
    }
    if (promotion != 0 && piece != 'P') return fail(error, SanError::Unreadable);

    Move found = MoveNone;
    for (int i = 0; i < legal.count; i++) {
        const Move move = legal.moves[i];
        const Square from = move_origin(move);
        // Castles are matched by their own notation only, so a king move text such as "Kg1" cannot
        // select one.
        if (move_target(move) != to || move_is_castle(move)) continue;
        if (!kind_letter_matches(board->cells[from], piece)) continue;
        if (from_file >= 0 && sq_file(from) != from_file) continue;
        if (from_rank >= 0 && sq_rank(from) != from_rank) continue;
        // This works both ways: a pawn reaching the last rank without a promotion letter fits
        // nothing and ends as Illegal, as does "e4=Q".
        if (promotion_letter(move) != promotion) continue;
        // Pinned pieces that may not move are absent from the legal list, so they cause no
        // ambiguity.
        if (found != MoveNone) return fail(error, SanError::Ambiguous);
        found = move;
    }
    if (found == MoveNone) return fail(error, SanError::Illegal);
    return found;
}

// The longest texts, such as "Qh4xe1+" or "exd8=Q+", take seven characters and the NUL.
int san_write(Board *board, Move move, char *out, int size) {
    if (size < SAN_TEXT_CAPACITY) return 0;
    int length = 0;
    if (move_is_castle(move)) {
        const char *castle = sq_file(move_target(move)) == 2 ? "O-O-O" : "O-O";
        length = (int)strlen(castle);
        memcpy(out, castle, (size_t)length);
    } else {
        const Square from = move_origin(move), to = move_target(move);
        const Piece mover = board->cells[from];
        const int capture = move_is_capture(board, move);
        if (piece_is_pawn(mover)) {
            if (capture) {
                out[length++] = (char)sq_file_letter(sq_file(from));
                out[length++] = 'x';
            }
        } else {
            out[length++] = kind_letter(mover);
            MoveList legal;
            movegen_legal(board, &legal);
            int others = 0, same_file = 0, same_rank = 0;
            for (int i = 0; i < legal.count; i++) {
                const Move other = legal.moves[i];
                const Square origin = move_origin(other);
                if (move_target(other) != to || origin == from || board->cells[origin] != mover ||
                    move_is_castle(other))
                    continue;
                others++;
                same_file += sq_file(origin) == sq_file(from);
                same_rank += sq_rank(origin) == sq_rank(from);
            }
            // The file is preferred, then the rank, then both. Knights on b1 and f3 heading for d2
            // give "Nbd2"; rooks on a1 and a5 heading for a3 share the file, so the first is
            // "R1a3"; a queen on h4 with others on e4 and h1 shares both, giving "Qh4e1".
            if (others > 0 && (same_file == 0 || same_rank > 0)) out[length++] = (char)sq_file_letter(sq_file(from));
            if (others > 0 && same_file > 0) out[length++] = (char)sq_rank_digit(sq_rank(from));
            if (capture) out[length++] = 'x';
        }
        out[length++] = (char)sq_file_letter(sq_file(to));
        out[length++] = (char)sq_rank_digit(sq_rank(to));
        if (move_is_promotion(move)) {
            out[length++] = '=';
            out[length++] = promotion_letter(move);
        }
    }
    // The mark depends on the position after the move, so everything read from the board before
    // it, such as the mover and the capture, must be settled by now.
    UndoRecord undo;
    move_play(board, move, &undo);
    if (board_in_check(board)) out[length++] = board_is_checkmate(board) ? '#' : '+';
    move_unplay(board, move, &undo);
    out[length] = '\0';
    return 1;
}
