// The FEN reader. Beyond the syntax it refuses what would break the Board's invariants or
// overrun a fixed-capacity list later (kings, list capacities counting promotions, the
// check-info capacity, pawns on a back rank, the side not to move in check, the key history)
// and drops castling rights and en-passant targets that the position contradicts. Whether
// the position is reachable in a game is not its concern.

#include <stddef.h>
#include <stdio.h>

#include "core/attack.h"
#include "core/board.h"
#include "platform/fatal.h"

// The reader's result for a well-formed text whose side not to move is in check (1 is
// accepted, 0 any other refusal).
constexpr int FEN_OPPONENT_IN_CHECK = -1;

// Every refusal comes through here: the reader's only failure path.
static int fen_refuse(int *error_pos, int pos) {
    if (error_pos != nullptr) *error_pos = pos;
    return 0;
}

// Limits per colour. A pawn can still become a piece, so the lists must hold pieces plus
// pawns; 13 sliders plus pawns is also the most that a real game reaches (2 bishops, 2 rooks,
// a queen and 8 pawns) and the capacity of the aligned-slider list of CheckInfo.
constexpr int FEN_MAX_PIECES_AND_PAWNS = PIECE_LIST_CAPACITY - 1;
constexpr int FEN_MAX_SLIDERS_AND_PAWNS = 13;

// Castling rights whose king or rook is not on its home square.
static int fen_castle_rights_kept(const Board *board, int rights) {
    const int *cells = board->cells;
    if (cells[SquareE1] != WhiteKing) rights &= ~(CastleWhiteKing | CastleWhiteQueen);
    if (cells[SquareH1] != WhiteRook) rights &= ~CastleWhiteKing;
    if (cells[SquareA1] != WhiteRook) rights &= ~CastleWhiteQueen;
    if (cells[SquareE8] != BlackKing) rights &= ~(CastleBlackKing | CastleBlackQueen);
    if (cells[SquareH8] != BlackRook) rights &= ~CastleBlackKing;
    if (cells[SquareA8] != BlackRook) rights &= ~CastleBlackQueen;
    return rights;
}

// One letter of a Chess960 castling field, added to *rights; 0 when ch is no castling letter.
// K, Q, k, q name the outermost rook of their colour on that wing of the king (X-FEN, which
// writes a file letter only for an inner rook), A-H and a-h the rook on that file ("HAha"),
// its wing given by the side of the king it stands on. A letter without its king and rook on
// the back rank, or for a wing already read, adds nothing.
static int fen_castle_960(Board *board, int ch, int *rights) {
    const Colour colour = (ch >= 'A' && ch <= 'Z') ? White : Black;
    const int letter = colour == White ? ch : ch - 'a' + 'A';
    if (letter != 'K' && letter != 'Q' && (letter < 'A' || letter > 'H')) return 0;
    const int rank = colour == White ? 0 : 7;
    const Piece king = KingBit | colour_bit(colour), rook = StraightBit | colour_bit(colour);
    const Piece *cells = board->cells;
    int king_file = -1;
    for (int file = 0; file < 8; file++)
        if (cells[sq_from_coords(file, rank)] == king) king_file = file;
    if (king_file < 0) return 1;
    int rook_file = -1;
    if (letter == 'K') {
        for (int file = king_file + 1; file < 8; file++)
            if (cells[sq_from_coords(file, rank)] == rook) rook_file = file;
    } else if (letter == 'Q') {
        for (int file = king_file - 1; file >= 0; file--)
            if (cells[sq_from_coords(file, rank)] == rook) rook_file = file;
    } else if (cells[sq_from_coords(letter - 'A', rank)] == rook && letter - 'A' != king_file) {
        rook_file = letter - 'A';
    }
    if (rook_file < 0) return 1;
    const int bit = (rook_file < king_file ? 1 : 0) + (colour == Black ? 2 : 0);
    if (*rights & (1 << bit)) return 1;
    *rights |= 1 << bit;
    board->castle_rook[bit] = sq_from_coords(rook_file, rank);
    return 1;
}

// An en-passant target stands: on rank 6 with White to move (rank 3 with Black to move),
// empty, with the square the pawn came from empty and the pawn of the side that just moved
// on the square in front of it. Whether any pawn can capture there is not asked.
static int fen_ep_kept(const Board *board, int ep) {
    const int *cells = board->cells;
    if (board->side == White)
        return sq_rank(ep) == 5 && cells[ep] == Empty && cells[ep + 16] == Empty && cells[ep - 16] == BlackPawn;
    return sq_rank(ep) == 2 && cells[ep] == Empty && cells[ep - 16] == Empty && cells[ep + 16] == WhitePawn;
}

// The end of the reading: the rights and the target that the position allows, the board's
// derived state, and the refusals that need the whole position. Returns 1 when the text is
// accepted, FEN_OPPONENT_IN_CHECK when the side not to move is in check, else 0.
// The rights of a Chess960 game are checked as they are read (fen_castle_960).
static int fen_finish(Board *board, int *error_pos, int refused_at, int rights, int ep, int side_pos) {
    if (refused_at >= 0) return fen_refuse(error_pos, refused_at);
    board->castle_rights = board->chess960 ? rights : fen_castle_rights_kept(board, rights);
    board->ep_target = (ep != SquareNone && fen_ep_kept(board, ep)) ? ep : SquareNone;
    board_rebuild(board);

    // The side that has just moved cannot have left its king in check, and no move gives
    // more than a double check: CheckInfo holds two checkers, and with a third unrecorded
    // one the evasion test would accept king moves along its line.
    if (attack_colour_in_check(board, colour_other(board->side))) {
        fen_refuse(error_pos, side_pos);
        return FEN_OPPONENT_IN_CHECK;
    }
    if (attack_checker_count(board) > CHECK_MAX_CHECKERS) return fen_refuse(error_pos, side_pos);
    return 1;
}

// The reader: 1, 0 or FEN_OPPONENT_IN_CHECK as fen_finish returns them.
// The reader's place in the text and the first position the Board cannot hold. Syntax errors
// are reported at once; a position the Board cannot hold is reported after the whole text has
// been read, at the first offending character (refused_at).
struct FenCursor {
    const char *fen;
    int pos;
    int refused_at;  // -1 while nothing is refused
};

static inline void fen_refuse_later(FenCursor *c, int at) {
    if (c->refused_at < 0) c->refused_at = at;
}

// Placement, rank 8 down to rank 1. Returns 0 at a syntax error (c->pos at it).
static int fen_read_placement(Board *board, FenCursor *c) {
    const char *fen = c->fen;
    int kings[2] = {0, 0}, pieces[2] = {0, 0}, sliders[2] = {0, 0};
    for (int rank = 7; rank >= 0; rank--) {
        int file = 0;
        while (file <= 7) {
            const int ch = (unsigned char)fen[c->pos];
            if (ch >= '1' && ch <= '8') {
                const int n = ch - '0';
                if (file + n > 8) return 0;
                file += n;  // the squares are Empty already
            } else {
                const int p = piece_from_letter(ch);
                if (p == Empty) return 0;
                const int colour = piece_colour(p);
                const int pawn = piece_is_pawn(p);
                int refused = pawn && (rank == 0 || rank == 7);  // would promote without moving
                refused |= piece_is_king(p) && ++kings[colour] > 1;
                refused |= ++pieces[colour] > FEN_MAX_PIECES_AND_PAWNS;
                refused |= (piece_is_slider(p) || pawn) && ++sliders[colour] > FEN_MAX_SLIDERS_AND_PAWNS;
                if (refused) fen_refuse_later(c, c->pos);
                board->cells[sq_from_coords(file, rank)] = p;
                file++;
            }
            c->pos++;
        }
        if (rank > 0) {
            if (fen[c->pos] != '/') return 0;
            c->pos++;
        }
    }
    // A missing king is reported where the placement ends.
    if (kings[Black] != 1 || kings[White] != 1) fen_refuse_later(c, c->pos);
    return 1;
}

// Castling: '-', or any of K, Q, k, q at most once each and in this order; an empty field (a
// second blank) means no rights. A Chess960 game also reads rook files, in any order (see
// fen_castle_960). Returns 0 at a syntax error.
static int fen_read_castling(Board *board, FenCursor *c, int chess960, int *rights) {
    const char *fen = c->fen;
    if (fen[c->pos] == '-') {
        c->pos++;
    } else if (chess960) {
        for (; fen[c->pos] != ' ' && fen[c->pos] != '\0'; c->pos++)
            if (!fen_castle_960(board, fen[c->pos], rights)) return 0;
    } else {
        static const char Letters[4] = {'K', 'Q', 'k', 'q'};
        for (int b = 0; b < 4; b++) {
            if (fen[c->pos] == Letters[b]) {
                *rights |= 1 << b;
                c->pos++;
            }
        }
    }
    return 1;
}

// En passant: '-' or a square. Returns 0 at a syntax error.
static int fen_read_en_passant(FenCursor *c, int *ep) {
    const char *fen = c->fen;
    if (fen[c->pos] == '-') {
        c->pos++;
        return 1;
    }
    if (fen[c->pos] < 'a' || fen[c->pos] > 'h') return 0;
    if (fen[c->pos + 1] < '1' || fen[c->pos + 1] > '8') {
        c->pos++;
        return 0;
    }
    *ep = sq_from_coords(fen[c->pos] - 'a', fen[c->pos + 1] - '1');
    c->pos += 2;
    return 1;
}

// Half-move clock, when one follows; the full-move number is never read. The key history
// holds 4096 keys, so a clock of 4096 or more cannot be honoured.
static void fen_read_clock(Board *board, FenCursor *c) {
    const char *fen = c->fen;
    if (fen[c->pos] != ' ' || fen[c->pos + 1] < '0' || fen[c->pos + 1] > '9') return;
    c->pos++;
    const int clock_pos = c->pos;
    int clock = 0;
    for (; fen[c->pos] >= '0' && fen[c->pos] <= '9'; c->pos++) {
        clock = clock * 10 + (fen[c->pos] - '0');
        if (clock >= KEY_HISTORY_CAPACITY) {
            fen_refuse_later(c, clock_pos);
            break;
        }
    }
    board->quiet_plies = clock;
}

static int fen_read(Board *board, const char *fen, int *error_pos, int chess960) {
    board_reset(board);
    board->chess960 = chess960 != 0;
    FenCursor c{fen, 0, -1};
    if (!fen_read_placement(board, &c)) return fen_refuse(error_pos, c.pos);
    if (fen[c.pos] != ' ') return fen_refuse(error_pos, c.pos);
    c.pos++;

    const int side_pos = c.pos;
    if (fen[c.pos] == 'w')
        board->side = White;
    else if (fen[c.pos] == 'b')
        board->side = Black;
    else
        return fen_refuse(error_pos, c.pos);
    c.pos++;

    // The fields after the side to move may be left out, as EPD records and many interfaces
    // do: a text that ends here or after the castling field reads as if it went on
    // "- - 0 1" (no rights, no en-passant target, clocks 0 and 1).
    int rights = 0;
    int ep = SquareNone;
    board->quiet_plies = 0;
    if (fen[c.pos] == '\0') return fen_finish(board, error_pos, c.refused_at, rights, ep, side_pos);
    if (fen[c.pos] != ' ') return fen_refuse(error_pos, c.pos);
    c.pos++;

    if (!fen_read_castling(board, &c, chess960, &rights)) return fen_refuse(error_pos, c.pos);
    if (fen[c.pos] == '\0') return fen_finish(board, error_pos, c.refused_at, rights, ep, side_pos);
    if (fen[c.pos] != ' ') return fen_refuse(error_pos, c.pos);
    c.pos++;
    if (fen[c.pos] == '\0') return fen_finish(board, error_pos, c.refused_at, rights, ep, side_pos);

    if (!fen_read_en_passant(&c, &ep)) return fen_refuse(error_pos, c.pos);
    fen_read_clock(board, &c);
    return fen_finish(board, error_pos, c.refused_at, rights, ep, side_pos);
}

int board_from_fen_checked(Board *board, const char *fen, int *error_pos, int chess960) {
    return fen_read(board, fen, error_pos, chess960) == 1;
}

void board_from_fen(Board *board, const char *fen, int chess960) {
    int pos = 0;
    const int read = fen_read(board, fen, &pos, chess960);
    if (read == FEN_OPPONENT_IN_CHECK)
        fatal_exit("board_from_fen(): illegal position: the side not to move is in check\n");
    if (read != 1) fatal_exit("board_from_fen(): bad FEN (pos=%d)\n", pos);
}

int board_to_fen(const Board *board, char *out, int size) {
    char text[FEN_TEXT_CAPACITY];
    int at = 0;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const Piece p = board->cells[sq_from_coords(file, rank)];
            if (p == Empty) {
                empty++;
                continue;
            }
            if (empty > 0) text[at++] = (char)('0' + empty);
            empty = 0;
            text[at++] = (char)piece_letter(p);
        }
        if (empty > 0) text[at++] = (char)('0' + empty);
        if (rank > 0) text[at++] = '/';
    }
    text[at++] = ' ';
    text[at++] = board->side == White ? 'w' : 'b';
    text[at++] = ' ';
    static const char LETTERS[4] = {'K', 'Q', 'k', 'q'};
    if (board->castle_rights == 0) text[at++] = '-';
    for (int b = 0; b < 4; b++) {
        if (!(board->castle_rights & (1 << b))) continue;
        const int file_letter = sq_file_letter(sq_file(board->castle_rook[b]));
        text[at++] = !board->castle_general ? LETTERS[b] : (char)(b < 2 ? file_letter - 'a' + 'A' : file_letter);
    }
    text[at++] = ' ';
    if (board->ep_target == SquareNone) {
        text[at++] = '-';
    } else {
        sq_write_text(board->ep_target, text + at, 3);
        at += 2;
    }
    snprintf(text + at, sizeof text - (size_t)at, " %d 1", board->quiet_plies);
    return snprintf(out, size > 0 ? (size_t)size : 0, "%s", text);
}
