/*
 * Parses games from a PGN text held whole in memory, one game for each call of pgn_read_game.
 * pgn_open or pgn_open_text fills a PgnReader, whose position and line number the cursor helpers
 * move forward; pgn_close frees its text. A game's tags come first and set up its start position,
 * then each move is read against a running Board on which the earlier moves have been played.
 * Tags, comments and variations are stored in the game's text pool as offsets, which the next read
 * into that game makes invalid. A fault fills in an error and moves the reader on, so that reading
 * can continue.
 */
#include "game/pgn.h"

#include <cstdio>
#include <cstring>

#include "game/san.h"
#include "movegen/make_move.h"
#include "platform/memory.h"
#include "platform/text.h"

constexpr int PGN_TOKEN_MAX = 255;  // longer tokens are cut (and then never read as a move)

// ---- the reader's cursor

static int peek(const PgnReader *r) { return r->pos < r->size ? (unsigned char)r->text[r->pos] : -1; }
static int peek_at(const PgnReader *r, int64_t ahead) {
    return r->pos + ahead < r->size ? (unsigned char)r->text[r->pos + ahead] : -1;
}
// The test for position 0 comes first, since there is no character before it to look at.
static int at_line_start(const PgnReader *r) { return r->pos == 0 || r->text[r->pos - 1] == '\n'; }
// Does nothing at the end of the text, so callers may step past a closing character without
// checking that it was there. Counting '\n' alone makes CRLF one line.
static void advance(PgnReader *r) {
    if (r->pos >= r->size) return;
    if (r->text[r->pos] == '\n') r->line++;
    r->pos++;
}
// Stops on the '\n' without taking it, so the next skip_blanks or advance counts the line.
static void skip_line(PgnReader *r) {
    while (peek(r) != -1 && peek(r) != '\n') advance(r);
}

// Blanks, line ends (LF or CRLF), byte order marks and "%" escape lines.
static void skip_blanks(PgnReader *r) {
    for (;;) {
        const int c = peek(r);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            advance(r);
        } else if (c == 0xEF && peek_at(r, 1) == 0xBB && peek_at(r, 2) == 0xBF) {
            // Moving pos directly is enough here: none of the three bytes is a line end, so the
            // line count stays right.
            r->pos += 3;
        } else if (c == '%' && at_line_start(r)) {
            skip_line(r);
        } else {
            return;
        }
    }
}

static int is_token_end(int c) {
    // strchr also matches the terminating zero of its string, so a zero byte in the text ends a
    // token too.
    return c == -1 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
           strchr("{}();[]$\"", c) != nullptr;
}

// The characters up to the next blank or delimiter (at least one), cut at PGN_TOKEN_MAX.
static void read_token(PgnReader *r, char *token) {
    int length = 0;
    do {
        // Characters beyond the limit are dropped but still stepped over: after a token of 300
        // characters the cursor stands behind all 300. Taking the first character untested ensures
        // progress even on a delimiter.
        if (length < PGN_TOKEN_MAX) token[length++] = (char)peek(r);
        advance(r);
    } while (!is_token_end(peek(r)));
    token[length] = '\0';
}

// ---- the game's text pool

static const char EMPTY_TEXT[] = "";

// The pointer leads into the game's pool, so it must not be used after another game has been read
// into the same PgnGame.
const char *pgn_text(const PgnGame *game, PgnText t) { return t == PGN_NONE ? EMPTY_TEXT : game->text + t; }

// Appends n bytes of s to *t (after a blank when *t has text). 0 when the pool is full.
static int pool_append(PgnGame *g, PgnText *t, const char *s, int n) {
    // Empty text succeeds without storing anything, so *t can still be PGN_NONE afterwards.
    if (n == 0) return 1;
    const int old_length = *t == PGN_NONE ? 0 : (int)strlen(g->text + *t);
    // True when *t is the last text in the pool and can grow where it is. With "ab" at 10 and
    // text_used 13, adding "cd" turns the zero at 12 into a blank, fills 13 and 14 and ends with
    // text_used 16, the 3 bytes counted in needed.
    const int in_place = *t != PGN_NONE && *t + old_length + 1 == g->text_used;
    const int needed = in_place ? n + 1 : old_length + (old_length > 0) + n + 1;
    // Checked before anything is written, so a failure leaves both the pool and *t as they were.
    if (g->text_used + needed > PGN_TEXT_CAPACITY) return 0;
    if (in_place) {
        g->text[g->text_used - 1] = ' ';
        memcpy(g->text + g->text_used, s, (size_t)n);
        g->text_used += n;
    } else {
        // Another text has been stored since, for example a variation between two comments on one
        // move. The old text is copied to the end and extended there; its former bytes stay in the
        // pool unused until the next game.
        const int at = g->text_used;
        if (old_length > 0) {
            memmove(g->text + at, g->text + *t, (size_t)old_length);
            g->text[at + old_length] = ' ';
        }
        memcpy(g->text + at + old_length + (old_length > 0), s, (size_t)n);
        g->text_used += old_length + (old_length > 0) + n;
        *t = at;
    }
    g->text[g->text_used++] = '\0';
    return 1;
}

// ---- errors

// Gives up the game: the error filled in, the reader moved past the rest of the game (to its
// termination, or to the tags of the next game once movetext has been seen).
static PgnRead give_up(PgnReader *r, PgnGame *g, PgnError *error, int line, const char *token, const char *reason,
                       int in_movetext) {
    error->game = g->number;
    error->line = line;
    snprintf(error->token, sizeof error->token, "%s", token);
    snprintf(error->reason, sizeof error->reason, "%s", reason);
    // Parentheses are tracked so that a result or a tag-like line inside a variation does not end
    // the skipping.
    int depth = 0;
    char skipped[PGN_TOKEN_MAX + 1];
    for (;;) {
        skip_blanks(r);
        const int c = peek(r);
        if (c == -1) break;
        if (c == '[' && at_line_start(r) && depth == 0) {
            // After movetext a tag line belongs to the next game. The cursor stays on its '[' for
            // the next call.
            if (in_movetext) break;
            skip_line(r);
            continue;
        }
        if (c == '{') {
            while (peek(r) != -1 && peek(r) != '}') advance(r);
            // Steps over the '}', or does nothing when the comment runs to the end of the text.
            advance(r);
            continue;
        }
        if (c == ';') {
            skip_line(r);
            continue;
        }
        // These may be left over from a broken tag, so they are passed without being taken as
        // movetext.
        if (c == '[' || c == ']' || c == '"') {
            advance(r);
            continue;
        }
        in_movetext = 1;
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            // The fault may lie inside a variation whose '(' is already behind the cursor. Its ')'
            // would otherwise make depth -1, and the termination would not be recognised.
            if (depth < 0) depth = 0;
            advance(r);
            continue;
        }
        // '$' and '}' also arrive here; read_token takes at least one character, so the loop
        // cannot stand still.
        read_token(r, skipped);
        if (depth == 0 && (strcmp(skipped, "1-0") == 0 || strcmp(skipped, "0-1") == 0 ||
                           strcmp(skipped, "1/2-1/2") == 0 || strcmp(skipped, "*") == 0))
            break;
    }
    return PgnRead::Skipped;
}

void pgn_error_describe(const PgnError *error, char *out, int size) {
    if (error->token[0] != '\0')
        snprintf(out, (size_t)size, "game %d, line %d: \"%s\": %s", error->game, error->line, error->token,
                 error->reason);
    else
        snprintf(out, (size_t)size, "game %d, line %d: %s", error->game, error->line, error->reason);
}

// ---- tags

const char *pgn_tag(const PgnGame *game, const char *name) {
    // Names are compared with case, and the first of several equal tags wins.
    for (int i = 0; i < game->tag_count; i++)
        if (strcmp(pgn_text(game, game->tags[i].name), name) == 0) return pgn_text(game, game->tags[i].value);
    // Null means that the tag is absent; a tag with an empty value gives an empty text instead.
    return nullptr;
}

// [Name "value"], the value's \" and \\ read as " and \. Returns a reason on a fault.
static const char *read_tag(PgnReader *r, PgnGame *g) {
    advance(r);  // '['
    while (peek(r) == ' ' || peek(r) == '\t') advance(r);
    char name[PGN_TOKEN_MAX + 1];
    int length = 0;
    while (peek(r) != -1 && (peek(r) == '_' || (peek(r) >= '0' && peek(r) <= '9') ||
                             (peek(r) >= 'A' && peek(r) <= 'Z') || (peek(r) >= 'a' && peek(r) <= 'z'))) {
        if (length < PGN_TOKEN_MAX) name[length++] = (char)peek(r);
        advance(r);
    }
    name[length] = '\0';
    if (length == 0) return "malformed tag: no name";
    while (peek(r) == ' ' || peek(r) == '\t') advance(r);
    if (peek(r) != '"') return "malformed tag: no quoted value";
    advance(r);
    char value[1024];
    int value_length = 0;
    for (;;) {
        int c = peek(r);
        // Stopping at the line end keeps a missing quote from swallowing the tags and moves that
        // follow.
        if (c == -1 || c == '\n' || c == '\r') return "malformed tag: value not closed on its line";
        advance(r);
        if (c == '"') break;
        // A backslash before any other character is kept as an ordinary one. The escaped quote is
        // taken here, so it never reaches the closing test above.
        if (c == '\\' && (peek(r) == '"' || peek(r) == '\\')) {
            c = peek(r);
            advance(r);
        }
        // Values are cut at 1023 bytes without a fault; the rest is still read up to the closing
        // quote.
        if (value_length < (int)sizeof value - 1) value[value_length++] = (char)c;
    }
    value[value_length] = '\0';
    while (peek(r) == ' ' || peek(r) == '\t') advance(r);
    if (peek(r) != ']') return "malformed tag: no closing ']'";
    advance(r);
    if (g->tag_count >= PGN_TAGS_MAX) return "too many tags";
    PgnTag *tag = &g->tags[g->tag_count];
    // pool_append looks at the old offset, so both must be PGN_NONE before the first append.
    tag->name = tag->value = PGN_NONE;
    // An empty value is kept as an empty text of its own.
    if (!pool_append(g, &tag->name, name, length) ||
        (value_length > 0 ? !pool_append(g, &tag->value, value, value_length) : g->text_used + 1 > PGN_TEXT_CAPACITY))
        return "game too long";
    // pool_append stores nothing for length 0, so the single zero byte is written here; the
    // condition above has made sure that it fits.
    if (value_length == 0) {
        tag->value = g->text_used;
        g->text[g->text_used++] = '\0';
    }
    // Counted once both texts are stored, so pgn_tag never sees a half-filled tag.
    g->tag_count++;
    return nullptr;
}

static int contains_nocase(const char *text, const char *part) {
    const size_t n = strlen(part);
    // Setting bit 0x20 folds ASCII letters to lower case and leaves digits alone, so
    // "FischeRandom" matches "fischerandom". The zero test keeps the comparison inside text.
    for (; *text != '\0'; text++) {
        size_t i = 0;
        while (i < n && text[i] != '\0' && (text[i] | 0x20) == (part[i] | 0x20)) i++;
        if (i == n) return 1;
    }
    return 0;
}

// The start position from the FEN and Variant tags. Returns a reason on a fault.
static const char *set_up_start(PgnGame *g, char *reason, int size) {
    const char *variant = pgn_tag(g, "Variant");
    int chess960 = 0;
    // A missing or empty Variant tag means standard chess.
    if (variant != nullptr && variant[0] != '\0') {
        chess960 = contains_nocase(variant, "960") || contains_nocase(variant, "fischerandom");
        if (!chess960 && !text_equal_nocase(variant, "Standard") && !text_equal_nocase(variant, "Chess") &&
            !text_equal_nocase(variant, "Normal") && !text_equal_nocase(variant, "From Position")) {
            // The name is cut at 40 characters, which makes the message at most 80 and fits the
            // caller's 96-byte buffer.
            snprintf(reason, (size_t)size, "variant \"%.40s\" is not played by this program", variant);
            return reason;
        }
    }
    const char *fen = pgn_tag(g, "FEN");
    g->start_move_number = 1;
    if (fen == nullptr) {
        board_from_fen(&g->start, START_FEN, chess960);
        return nullptr;
    }
    int error_pos = 0;
    if (!board_from_fen_checked(&g->start, fen, &error_pos, chess960)) {
        // error_pos counts from 0, the message from 1.
        snprintf(reason, (size_t)size, "bad FEN tag (at character %d)", error_pos + 1);
        return reason;
    }
    // The full-move number, the sixth field: the Board keeps none.
    const char *p = fen;
    // Passes over five fields, so for a FEN ending in "0 12" p stops at the 12. A shorter FEN
    // leaves p at its end.
    for (int field = 0; field < 5 && *p != '\0'; field++) {
        while (*p == ' ') p++;
        while (*p != '\0' && *p != ' ') p++;
    }
    while (*p == ' ') p++;
    const int64_t number = text_to_int64(p);
    // Numbers outside 1 to 99999 are ignored and the 1 set above stays.
    if (number >= 1 && number < 100000) g->start_move_number = (int)number;
    return nullptr;
}

// ---- movetext

static int is_result(const char *token) {
    return strcmp(token, "1-0") == 0 || strcmp(token, "0-1") == 0 || strcmp(token, "1/2-1/2") == 0 ||
           strcmp(token, "*") == 0;
}

// The text of a comment: each run of blanks and line ends as one blank, none at either end.
static int append_comment(PgnGame *g, PgnText *t, const char *s, int n) {
    // Collapsing blanks never lengthens the text, so n + 1 bytes are enough.
    char *out = (char *)memory_alloc((size_t)n + 1);
    int length = 0;
    for (int i = 0; i < n; i++) {
        const int blank = s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n';
        if (blank) {
            // The length test drops leading blanks and the other one shortens runs: "  a \n b "
            // becomes "a b" once the trailing blank is cut below.
            if (length > 0 && out[length - 1] != ' ') out[length++] = ' ';
        } else {
            out[length++] = s[i];
        }
    }
    while (length > 0 && out[length - 1] == ' ') length--;
    // A comment of blanks alone has length 0 here and leaves *t unchanged.
    const int ok = pool_append(g, t, out, length);
    memory_free(out);
    return ok;
}

// A variation from its '(' to the matching ')', comments inside it skipped over. Returns the
// end offset (past the ')'), or -1 when the file ends first.
static int64_t variation_end(PgnReader *r) {
    // The cursor must stand on the opening '('. For "(a (b) c)" depth goes 1, 2, 1, 0, and the
    // text ends after the last ')'.
    int depth = 0;
    while (peek(r) != -1) {
        const int c = peek(r);
        if (c == '{') {
            while (peek(r) != -1 && peek(r) != '}') advance(r);
            // Otherwise the cursor is on the '}', which the advance at the foot of the loop steps
            // over.
            if (peek(r) == -1) return -1;
        } else if (c == ';') {
            skip_line(r);
            continue;
        } else if (c == '(') {
            depth++;
        } else if (c == ')') {
            depth--;
            if (depth == 0) {
                advance(r);
                return r->pos;
            }
        }
        advance(r);
    }
    return -1;
}

static void finish_result(PgnGame *g, const char *termination) {
    const char *tag = pgn_tag(g, "Result");
    // The termination in the movetext wins over the Result tag. The tag counts when there is no
    // termination and it holds one of the four results; anything else gives "*".
    const char *result = termination != nullptr ? termination : tag != nullptr && is_result(tag) ? tag : "*";
    snprintf(g->result, sizeof g->result, "%s", result);
}

void pgn_position_after(const PgnGame *game, int plies, Board *board) {
    board_copy(board, &game->start);
    // A count beyond the game's length stops at the last move, and 0 gives the start position.
    for (int i = 0; i < plies && i < game->ply_count; i++) {
        UndoRecord undo;
        move_play(board, game->plies[i].move, &undo);
    }
}

PgnRead pgn_read_game(PgnReader *r, PgnGame *g, PgnError *error) {
    *error = PgnError{};
    skip_blanks(r);
    if (peek(r) == -1) return PgnRead::End;
    // Counted before parsing, so skipped games have numbers too and error messages match the
    // game's place in the text.
    g->number = ++r->games;
    g->line = r->line;
    g->tag_count = 0;
    g->ply_count = 0;
    // Restarting the pool is what makes all texts of the previous game invalid.
    g->text_used = 0;
    g->start_comment = PGN_NONE;
    g->result[0] = '\0';

    while (peek(r) == '[') {
        const int line = r->line;
        const char *fault = read_tag(r, g);
        if (fault != nullptr) return give_up(r, g, error, line, "", fault, 0);
        skip_blanks(r);
    }
    char reason[96];
    // Runs after the whole tag section because FEN and Variant may come in either order.
    const char *fault = set_up_start(g, reason, sizeof reason);
    if (fault != nullptr) return give_up(r, g, error, g->line, "", fault, 0);

    // The running position, one for each thread. It must always equal the start position with the
    // stored plies played, as san_read resolves each move against it.
    static thread_local Board board;
    board_copy(&board, &g->start);
    char token[PGN_TOKEN_MAX + 1];
    for (;;) {
        skip_blanks(r);
        const int c = peek(r), line = r->line;
        // Worked out anew on each pass: a comment belongs to the move before it, or to the start
        // position when there is none.
        PgnText *comment = g->ply_count == 0 ? &g->start_comment : &g->plies[g->ply_count - 1].comment;
        if (c == -1 || (c == '[' && at_line_start(r))) {
            finish_result(g, nullptr);  // no termination: the file ends, or the next game's tags begin
            return PgnRead::Game;
        }
        if (c == '{') {
            advance(r);
            const int64_t from = r->pos;
            while (peek(r) != -1 && peek(r) != '}') advance(r);
            if (peek(r) == -1) return give_up(r, g, error, line, "{", "comment not closed by '}'", 1);
            if (!append_comment(g, comment, r->text + from, (int)(r->pos - from)))
                return give_up(r, g, error, line, "", "game too long", 1);
            advance(r);
        } else if (c == ';') {
            advance(r);
            const int64_t from = r->pos;
            // For a CRLF file the '\r' is part of the range; append_comment trims it.
            skip_line(r);
            if (!append_comment(g, comment, r->text + from, (int)(r->pos - from)))
                return give_up(r, g, error, line, "", "game too long", 1);
        } else if (c == '$') {
            advance(r);
            int nag = 0, digits = 0;
            while (peek(r) >= '0' && peek(r) <= '9') {
                // The guard prevents overflow on long numbers: 12345 stops growing at 1234, which
                // is still above 255 and is refused.
                if (nag < 1000) nag = nag * 10 + (peek(r) - '0');
                digits++;
                advance(r);
            }
            if (digits == 0 || nag > 255) return give_up(r, g, error, line, "$", "malformed NAG", 1);
            PgnPly *ply = g->ply_count > 0 ? &g->plies[g->ply_count - 1] : nullptr;
            // A NAG before the first move, or beyond PGN_NAGS_MAX, is dropped without a fault.
            if (ply != nullptr && ply->nag_count < PGN_NAGS_MAX) ply->nags[ply->nag_count++] = nag;
        } else if (c == '(') {
            if (g->ply_count == 0) return give_up(r, g, error, line, "(", "variation before the first move", 1);
            const int64_t from = r->pos;
            const int64_t end = variation_end(r);
            if (end < 0) return give_up(r, g, error, line, "(", "variation not closed by ')'", 1);
            // The raw text is stored with its parentheses and its moves are not checked. Several
            // variations on one move are joined with a blank.
            if (!pool_append(g, &g->plies[g->ply_count - 1].variations, r->text + from, (int)(end - from)))
                return give_up(r, g, error, line, "", "game too long", 1);
        } else if (c == ')' || c == '}' || c == ']' || c == '"' || c == '[') {
            const char stray[2] = {(char)c, '\0'};
            // Stepped over before giving up: otherwise read_token would join a stray '}' to what
            // follows, and "}1-0" would not be seen as the termination.
            advance(r);
            return give_up(r, g, error, line, stray, "unexpected character", 1);
        } else {
            read_token(r, token);
            if (is_result(token)) {
                finish_result(g, token);
                return PgnRead::Game;
            }
            // An annotation mark apart from its move ("e4 !?").
            if (strspn(token, "!?") == strlen(token)) {
                // san_annotation_nag is given a mark with something before it, so an "x" stands in
                // for the move. The size holds that letter, 255 characters and the zero.
                char marked[PGN_TOKEN_MAX + 2] = "x";
                strcat(marked, token);
                const int nag = san_annotation_nag(marked);
                PgnPly *ply = g->ply_count > 0 ? &g->plies[g->ply_count - 1] : nullptr;
                if (nag == 0 || ply == nullptr) return give_up(r, g, error, line, token, "unreadable token", 1);
                if (ply->nag_count < PGN_NAGS_MAX) ply->nags[ply->nag_count++] = nag;
                continue;
            }
            // The en-passant mark apart from its capture ("exd6 e.p.").
            if (g->ply_count > 0 && (strcmp(token, "e.p.") == 0 || strcmp(token, "ep") == 0)) continue;
            // A move number ("12.", "12...", "12" or glued to its move: "12.e4").
            const char *san = token;
            // Castling written with zeros also begins with a digit and must not lose it. The
            // result "0-1" has already been handled above.
            if (san[0] >= '0' && san[0] <= '9' && strncmp(san, "0-0", 3) != 0) {
                while (*san >= '0' && *san <= '9') san++;
                while (*san == '.') san++;
                // The token was a move number alone; the move follows in a later token.
                if (*san == '\0') continue;
                if (san == token) return give_up(r, g, error, line, token, "unreadable token", 1);
            }
            SanError why = SanError::None;
            const Move move = san_read(&board, san, &why);
            if (move == MoveNone) {
                snprintf(reason, sizeof reason, "%s: %s",
                         why == SanError::Unreadable ? "unreadable move" : "illegal move", san_error_text(why));
                return give_up(r, g, error, line, san, reason, 1);
            }
            // Tested before the ply is stored, so the array is never overrun.
            if (g->ply_count >= PGN_PLIES_MAX)
                return give_up(r, g, error, line, san, "more moves than this program reads (1024 plies)", 1);
            PgnPly *ply = &g->plies[g->ply_count++];
            ply->move = move;
            ply->comment = PGN_NONE;
            ply->variations = PGN_NONE;
            // The PgnGame may be reused, so each ply is reset before the mark glued to its move
            // ("e4!?") is added.
            ply->nag_count = 0;
            const int nag = san_annotation_nag(san);
            if (nag != 0) ply->nags[ply->nag_count++] = nag;
            UndoRecord undo;
            // Must follow every stored move, or the next one would be read for the wrong side.
            move_play(&board, move, &undo);
        }
    }
}

// ---- files

int pgn_open(PgnReader *reader, const char *path, const char **reason) {
    *reader = PgnReader{nullptr, 0, 0, 1, 0};
    // Binary mode keeps the bytes as they are in the file, so sizes and offsets agree with it.
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        *reason = "cannot be opened";
        return 0;
    }
    int64_t capacity = 1 << 16, size = 0;
    char *text = (char *)memory_alloc((size_t)capacity + 1);
    for (;;) {
        // The buffer must grow before the next fread: asking for 0 bytes returns 0, which the loop
        // takes as the end of the file. Capacity doubles from 65536, with one extra byte for the
        // final zero.
        if (size == capacity) {
            if (capacity >= PGN_FILE_MAX) {
                fclose(file);
                memory_free(text);
                *reason = "is larger than this program reads (512 MB)";
                return 0;
            }
            char *larger = (char *)memory_alloc((size_t)capacity * 2 + 1);
            memcpy(larger, text, (size_t)size);
            memory_free(text);
            text = larger;
            capacity *= 2;
        }
        const size_t got = fread(text + size, 1, (size_t)(capacity - size), file);
        size += (int64_t)got;
        if (got == 0) break;
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before the file is closed.
    const int failed = ferror(file);
    fclose(file);
    if (failed) {
        memory_free(text);
        *reason = "cannot be read";
        return 0;
    }
    text[size] = '\0';
    // From here the reader owns the text and pgn_close frees it. On the failures above the reader
    // keeps a null text and size 0.
    reader->text = text;
    reader->size = size;
    return 1;
}

// Uses text_dup because pgn_close frees the reader's text whichever way it was opened; the caller
// keeps its own string.
void pgn_open_text(PgnReader *reader, const char *text) {
    *reader = PgnReader{text_dup(text), (int64_t)strlen(text), 0, 1, 0};
}

// Position and size are left as they were, so the reader must be opened again before any further
// read.
void pgn_close(PgnReader *reader) {
    memory_free(reader->text);
    reader->text = nullptr;
}
