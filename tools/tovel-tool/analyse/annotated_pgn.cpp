/*
 * Turns one analysed game back into PGN text: the tags, then the movetext wrapped by a small
 * writer that tracks its column, then the result. Movetext goes out token by token, so wrapping
 * does not split a move, a comment or a variation. The game is replayed on a board that stays at
 * the position before the current ply while its SAN, comment and better line are written, and
 * advances at the end of the loop body. Entry i of the analysed positions is the one before ply i,
 * entry i + 1 the one after it.
 */
#include "annotated_pgn.h"

#include <cstring>

#include "game/san.h"
#include "movegen/make_move.h"

constexpr int PGN_LINE_WIDTH = 79;
constexpr int BETTER_LINE_PLIES = 8;  // moves of the better line written as a variation

int annotated_pgn_nag(MoveClass kind) {
    switch (kind) {
    case MoveClass::Inaccuracy: return 6;
    case MoveClass::Mistake: return 2;
    case MoveClass::Blunder: return 4;
    default: return 0;
    }
}

// Movetext written in lines of at most PGN_LINE_WIDTH characters where the tokens allow.
struct MovetextWriter {
    FILE *out;
    int column;
};

static void put_token(MovetextWriter *w, const char *token) {
    const int length = (int)strlen(token);
    // The 1 is the space before the token: at column 75 a token of three characters ends at 79 and
    // stays, one of four would reach 80 and opens a new line. A token longer than the width is
    // still written whole.
    if (w->column > 0 && w->column + 1 + length > PGN_LINE_WIDTH) {
        fputc('\n', w->out);
        w->column = 0;
    } else if (w->column > 0) {
        fputc(' ', w->out);
        w->column++;
    }
    fputs(token, w->out);
    w->column += length;
}

// A comment as one token, its text unchanged (a line break inside would reach a reader as
// part of the text); a '}' in it is dropped.
static void put_comment(MovetextWriter *w, const char *text) {
    static char token[PGN_TEXT_CAPACITY + 3];
    int length = 0;
    token[length++] = '{';
    // The opening brace already counts in length, so at most PGN_TEXT_CAPACITY - 1 characters of
    // the text are kept; the closing brace and the terminator then fit in the spare bytes.
    for (const char *p = text; *p != '\0' && length < PGN_TEXT_CAPACITY; p++)
        if (*p != '}') token[length++] = *p;
    token[length++] = '}';
    token[length] = '\0';
    put_token(w, token);
}

static void write_tag(FILE *out, const char *name, const char *value) {
    fprintf(out, "[%s \"", name);
    for (const char *p = value; *p != '\0'; p++) {
        if (*p == '"' || *p == '\\') fputc('\\', out);
        fputc(*p, out);
    }
    fputs("\"]\n", out);
}

// The best line of the position before ply i, as a variation that replaces the played move.
static void put_better_line(MovetextWriter *w, const PgnGame *game, const PositionResult *before, int i,
                            const Board *board_before) {
    char line[512];
    line[0] = '(';
    // The size is two bytes short of the buffer: one for the bracket already in line[0], one for
    // the bracket that strcat appends.
    analyse_line_text(game, i, board_before, &before->pv, BETTER_LINE_PLIES, line + 1, (int)sizeof line - 2);
    strcat(line, ")");
    put_token(w, line);
}

void annotated_pgn_write(FILE *out, const PgnGame *game, const GameAnalysis *analysis) {
    for (int t = 0; t < game->tag_count; t++) {
        const char *name = pgn_text(game, game->tags[t].name);
        // Accuracy tags already in the game are dropped, since this analysis writes its own below
        // and the tag would otherwise appear twice.
        if (strcmp(name, "WhiteAccuracy") == 0 || strcmp(name, "BlackAccuracy") == 0) continue;
        write_tag(out, name, pgn_text(game, game->tags[t].value));
    }
    char text[1024];
    for (int side = White; side >= Black; side--) {
        // A negative accuracy means the side has none, so its tag is left out.
        if (analysis->accuracy[side] < 0) continue;
        snprintf(text, sizeof text, "%.1f", analysis->accuracy[side]);
        write_tag(out, side == White ? "WhiteAccuracy" : "BlackAccuracy", text);
    }
    if (pgn_tag(game, "Annotator") == nullptr) write_tag(out, "Annotator", "tovel-tool analyse");
    fputc('\n', out);

    MovetextWriter w{out, 0};
    if (game->start_comment != PGN_NONE) put_comment(&w, pgn_text(game, game->start_comment));
    static Board board;
    board_copy(&board, &game->start);
    int number_due = 1;  // Black's move needs its number: first move, or after a comment
    for (int i = 0; i < game->ply_count; i++) {
        const PgnPly *ply = &game->plies[i];
        const Colour mover = board.side;
        const MoveVerdict *verdict = &analysis->moves[i];
        const PositionResult *before = &analysis->positions[i], *after = &analysis->positions[i + 1];
        char san[SAN_TEXT_CAPACITY];
        // SAN depends on the position the move is played from, so it is written before move_play
        // advances the board.
        san_write(&board, ply->move, san, sizeof san);
        if (mover == White || number_due)
            snprintf(text, sizeof text, "%d%s %s", analyse_move_number(game, i), mover == White ? "." : "...", san);
        else
            snprintf(text, sizeof text, "%s", san);
        put_token(&w, text);
        const int nag = annotated_pgn_nag(verdict->kind);
        int nag_written = 0;
        for (int n = 0; n < ply->nag_count; n++) {
            snprintf(text, sizeof text, "$%d", ply->nags[n]);
            put_token(&w, text);
            // Remembers whether the game already carries this verdict's NAG, so that it is not
            // written a second time below.
            nag_written |= ply->nags[n] == nag;
        }
        if (nag != 0 && !nag_written) {
            snprintf(text, sizeof text, "$%d", nag);
            put_token(&w, text);
        }
        // The comment: the evaluation after the move (none after a mate), the verdict with the
        // better move, the game's own comment.
        static char comment[PGN_TEXT_CAPACITY];
        int length = 0;
        comment[0] = '\0';
        // A terminal position with a non-zero value is a mate; a drawn end has the value 0 and
        // keeps its evaluation.
        if (!(after->terminal && after->value != 0)) {
            char eval[16];
            analyse_eval_text(after->value, colour_other(mover), eval, sizeof eval);
            length += snprintf(comment + length, sizeof comment - (size_t)length, "[%%eval %s]", eval);
        }
        if (nag != 0 && before->best != MoveNone) {
            char best[SAN_TEXT_CAPACITY];
            san_write(&board, before->best, best, sizeof best);
            const char *name = verdict->kind == MoveClass::Blunder   ? "Blunder"
                               : verdict->kind == MoveClass::Mistake ? "Mistake"
                                                                     : "Inaccuracy";
            length += snprintf(comment + length, sizeof comment - (size_t)length, "%s%s. %s was best.",
                               length > 0 ? " " : "", name, best);
        }
        // snprintf returns the length the full text would have had, so a cut text could push
        // length past the buffer and make the next size wrap around.
        if (length > (int)sizeof comment - 1) length = (int)sizeof comment - 1;
        if (ply->comment != PGN_NONE)
            snprintf(comment + length, sizeof comment - (size_t)length, "%s%s", length > 0 ? " " : "",
                     pgn_text(game, ply->comment));
        if (comment[0] != '\0') put_comment(&w, comment);
        number_due = length > 0 || ply->comment != PGN_NONE;
        if ((verdict->kind == MoveClass::Mistake || verdict->kind == MoveClass::Blunder) &&
            before->pv.moves[0] != MoveNone) {
            // The variation stands after the move it replaces but starts from the position before
            // it, which the board still holds here.
            put_better_line(&w, game, before, i, &board);
            number_due = 1;
        }
        if (ply->variations != PGN_NONE) {
            put_token(&w, pgn_text(game, ply->variations));
            number_due = 1;
        }
        UndoRecord undo;
        move_play(&board, ply->move, &undo);
    }
    put_token(&w, game->result);
    fputs("\n\n", out);
}
