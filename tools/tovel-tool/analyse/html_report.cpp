/*
 * Writes the report as a stream of HTML: html_report_begin opens the page, html_report_game adds
 * one section a game, and html_report_end closes what the first call opened, so they must run in
 * that order on the same file. A section replays its game twice. The first pass collects the SAN
 * of the played and the best moves, which the graph, the table, the diagrams and the move list
 * then share; the second brings the board to each mistake and blunder for its diagram. Tag text
 * and the source name pass through put_escaped before they reach the page.
 */
#include "html_report.h"

#include <cstring>

#include "annotated_pgn.h"
#include "game/san.h"
#include "movegen/make_move.h"

constexpr int GRAPH_WIDTH = 800;
constexpr int GRAPH_HEIGHT = 240;
constexpr int GRAPH_MARGIN = 10;
constexpr int SQUARE_SIZE = 40;

// Text with &, <, > and " escaped.
static void put_escaped(FILE *out, const char *text) {
    // Works byte by byte, so the bytes of a UTF-8 character pass through unchanged and match the
    // charset the page declares.
    for (const char *p = text; *p != '\0'; p++) {
        switch (*p) {
        case '&': fputs("&amp;", out); break;
        case '<': fputs("&lt;", out); break;
        case '>': fputs("&gt;", out); break;
        case '"': fputs("&quot;", out); break;
        default: fputc(*p, out);
        }
    }
}

// The selectors repeat class names written in the markup below, so a class renamed in one place
// must be renamed in the other. The text goes out as an argument of %s, not as a format, so its
// percent signs stay literal.
static const char STYLE[] =
    "body{font-family:system-ui,-apple-system,'Segoe UI',Roboto,'DejaVu Sans',sans-serif;margin:0;background:#f4f1ea;"
    "color:#222}\n"
    "main{max-width:980px;margin:0 auto;padding:12px}\n"
    "section.game{background:#fff;border-radius:8px;padding:12px 16px;margin:12px 0;box-shadow:0 1px 3px #0002}\n"
    "h1{font-size:1.3em}h2{font-size:1.2em;margin:.2em 0}caption{text-align:left;color:#666;font-size:.85em}\n"
    "table{border-collapse:collapse}td,th{padding:3px 8px;text-align:left;border-bottom:1px solid #eee}\n"
    ".scroll{overflow-x:auto}\n"
    ".tags td:first-child{color:#666}\n"
    ".accuracy{display:flex;gap:16px;flex-wrap:wrap;margin:10px 0}\n"
    ".accuracy div{flex:1 1 140px;border:1px solid #ddd;border-radius:6px;padding:8px}\n"
    ".accuracy b{font-size:1.8em;display:block}\n"
    "svg.graph{width:100%;height:auto;display:block;background:#fafafa;border:1px solid #ddd}\n"
    ".boards{display:grid;grid-template-columns:repeat(auto-fill,minmax(260px,1fr));gap:12px}\n"
    "figure{margin:0}figcaption{font-size:.9em;margin-top:4px}\n"
    "svg.board{width:100%;height:auto;display:block}\n"
    ".inaccuracy{color:#b8860b}.mistake{color:#e06c00}.blunder{color:#c62828}\n"
    ".moves{line-height:1.8}.moves span{white-space:nowrap;margin-right:6px}\n"
    ".moves small{color:#777}\n";

void html_report_begin(FILE *out, const char *path) {
    // The file's name without its folders: a report shows no path of the machine it was made on.
    const char *source = path;
    // Both separators count on every platform: "games/2/club.pgn" and "games\2\club.pgn" both give
    // "club.pgn". A path without a separator is used whole.
    for (const char *p = path; *p != '\0'; p++)
        if (*p == '/' || *p == '\\') source = p + 1;
    fputs(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Game report: ",
        out);
    put_escaped(out, source);
    fprintf(out, "</title>\n<style>\n%s</style>\n</head>\n<body>\n<main>\n<h1>Game report: ", STYLE);
    put_escaped(out, source);
    fputs("</h1>\n", out);
}

void html_report_end(FILE *out) {
    fputs(
        "<p><small>Made by tovel-tool analyse. Accuracy: the lichess formula over the expected scores of "
        "tovel's win/draw/loss model.</small></p>\n</main>\n</body>\n</html>\n",
        out);
}

// The fill of a graph mark. Mistake and blunder repeat the colours of their rules in STYLE; the
// inaccuracy is a lighter gold than its text colour there.
static const char *class_colour(MoveClass kind) {
    switch (kind) {
    case MoveClass::Inaccuracy: return "#daa520";
    case MoveClass::Mistake: return "#e06c00";
    case MoveClass::Blunder: return "#c62828";
    default: return "#888";
    }
}

// Writes a move with its number, such as "12. Nf3" for White or "12... Nf6" for Black. The
// precision caps the SAN at SAN_TEXT_CAPACITY - 1 characters.
static void move_label(const PgnGame *game, int ply, const char *san, char *out, int size) {
    snprintf(out, (size_t)size, "%d%s %.*s", analyse_move_number(game, ply),
             analyse_mover(game, ply) == White ? "." : "...", SAN_TEXT_CAPACITY - 1, san);
}

// White's expected score over the game: a line and the area below it, the half line, and a
// mark at each judged move.
static void put_graph(FILE *out, const PgnGame *game, const GameAnalysis *a, const char (*sans)[SAN_TEXT_CAPACITY]) {
    // n plies give n + 1 points, the start position included. With 40 plies the step is 780 / 40 =
    // 19.5 units; a game without moves takes step 0 instead of dividing by zero, and draws its
    // single point.
    const int n = game->ply_count;
    const double step = n > 0 ? (double)(GRAPH_WIDTH - 2 * GRAPH_MARGIN) / n : 0;
    const double height = GRAPH_HEIGHT - 2 * GRAPH_MARGIN;
    fprintf(out,
            "<svg class=\"graph\" id=\"graph-%d\" viewBox=\"0 0 %d %d\" role=\"img\" "
            "aria-label=\"White's expected score after each move\">\n",
            game->number, GRAPH_WIDTH, GRAPH_HEIGHT);
    fprintf(out, "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#3a3a3a\"/>\n", GRAPH_WIDTH, GRAPH_HEIGHT);
    // The expected score is in thousandths and SVG's y grows downwards, hence the 1 - score /
    // 1000: 1000 lands at y 10, 750 at 65, 500 at 120 (the dashed half line) and 0 at 230. The
    // outline starts in the bottom left corner and rises at x 0 to the first point's height, so
    // the left margin is filled too.
    fprintf(out, "<path fill=\"#f0f0f0\" d=\"M0 %d L0 %.1f", GRAPH_HEIGHT,
            GRAPH_MARGIN + height * (1 - analyse_white_expected(game, a, 0) / 1000.0));
    for (int k = 0; k <= n; k++)
        fprintf(out, " L%.1f %.1f", GRAPH_MARGIN + k * step,
                GRAPH_MARGIN + height * (1 - analyse_white_expected(game, a, k) / 1000.0));
    // Carries the last height across the right margin, then drops to the bottom corner and closes
    // the area.
    fprintf(out, " L%d %.1f L%d %d Z\"/>\n", GRAPH_WIDTH,
            GRAPH_MARGIN + height * (1 - analyse_white_expected(game, a, n) / 1000.0), GRAPH_WIDTH, GRAPH_HEIGHT);
    fprintf(out, "<line x1=\"0\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#999\" stroke-dasharray=\"4 4\"/>\n",
            GRAPH_HEIGHT / 2, GRAPH_WIDTH, GRAPH_HEIGHT / 2);
    for (int i = 0; i < n; i++) {
        const MoveClass kind = a->moves[i].kind;
        // Relies on the order of MoveClass: Inaccuracy and the classes after it are the judged
        // ones.
        if (kind < MoveClass::Inaccuracy) continue;
        char label[32];
        move_label(game, i, sans[i], label, sizeof label);
        // The mark of ply i sits on point i + 1, the position the move led to; with 40 plies the
        // first move's mark is at x 10 + 19.5 = 29.5.
        fprintf(out,
                "<circle class=\"mark\" cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"%s\" stroke=\"#fff\"><title>%s "
                "%s</title></circle>\n",
                GRAPH_MARGIN + (i + 1) * step,
                GRAPH_MARGIN + height * (1 - analyse_white_expected(game, a, i + 1) / 1000.0), class_colour(kind),
                label, analyse_class_name(kind));
    }
    fputs("</svg>\n", out);
}

// The pieces as the solid chess glyphs, white ones filled white with a dark outline; the
// text presentation selector keeps a pawn from turning into an emoji.
static const char *piece_glyph(Piece piece) {
    // The king is what remains when no test matches, so an Empty cell would come out as a king
    // too; put_board skips those before it calls this.
    if (piece_is_pawn(piece)) return "&#9823;&#65038;";
    if (piece_is_knight(piece)) return "&#9822;";
    if (piece_is_bishop(piece)) return "&#9821;";
    if (piece_is_rook(piece)) return "&#9820;";
    if (piece_is_queen(piece)) return "&#9819;";
    return "&#9818;";
}

static void square_centre(Square sq, int flipped, double *x, double *y) {
    // Seen from White, rank 0 is the bottom row, and since y grows downwards it becomes row 7.
    // File 4, rank 3 gives x = 4 * 40 + 20 = 180 and y = (7 - 3) * 40 + 20 = 180; flipped for
    // Black, the same square is at 140, 140.
    const int file = flipped ? 7 - sq_file(sq) : sq_file(sq);
    const int rank = flipped ? sq_rank(sq) : 7 - sq_rank(sq);
    *x = file * SQUARE_SIZE + SQUARE_SIZE / 2.0;
    *y = rank * SQUARE_SIZE + SQUARE_SIZE / 2.0;
}

// Draws from centre to centre of the two squares. marker is the id of an arrowhead that the same
// diagram must have defined; what becomes the tooltip.
static void put_arrow(FILE *out, Move move, int flipped, const char *colour, const char *marker, const char *what) {
    double x1, y1, x2, y2;
    square_centre(move_origin(move), flipped, &x1, &y1);
    square_centre(move_target(move), flipped, &x2, &y2);
    fprintf(out,
            "<line class=\"arrow\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"%s\" stroke-width=\"7\" "
            "stroke-opacity=\"0.75\" stroke-linecap=\"round\" marker-end=\"url(#%s)\"><title>%s</title></line>\n",
            x1, y1, x2, y2, colour, marker, what);
}

// The position before the judged move, from the mover's side, with the two arrows.
static void put_board(FILE *out, const PgnGame *game, int ply, const Board *board, Move played, Move better) {
    // The board must still stand before the judged move: its side to move decides which way the
    // diagram is turned, and its cells are what is drawn.
    const int flipped = board->side == Black;
    const int size = 8 * SQUARE_SIZE;
    fprintf(out, "<svg class=\"board\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"position before move %d\">\n",
            size, size, analyse_move_number(game, ply));
    // Ids are shared by the whole page, inline SVGs included, so the game number and the ply go
    // into each arrowhead's id. Without them the arrows of later diagrams would refer to the first
    // one's heads.
    fprintf(out,
            "<defs><marker id=\"head-played-%d-%d\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"3\" "
            "markerHeight=\"3\" orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"#c62828\"/></marker>"
            "<marker id=\"head-better-%d-%d\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"3\" "
            "markerHeight=\"3\" orient=\"auto\"><path d=\"M0 0 L10 5 L0 10 z\" fill=\"#2e7d32\"/></marker></defs>\n",
            game->number, ply, game->number, ply);
    for (int index = 0; index < 64; index++) {
        const Square sq = sq_from_index(index);
        double x, y;
        square_centre(sq, flipped, &x, &y);
        // File 0, rank 0 is a dark corner: 0 + 0 is even. File 7, rank 0 gives 7, odd, so it is
        // light.
        const int light = (sq_file(sq) + sq_rank(sq)) % 2 == 1;
        fprintf(out, "<rect x=\"%.0f\" y=\"%.0f\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", x - SQUARE_SIZE / 2.0,
                y - SQUARE_SIZE / 2.0, SQUARE_SIZE, SQUARE_SIZE, light ? "#f0d9b5" : "#b58863");
    }
    fputc('\n', out);
    // SVG paints in document order, so the pieces come after the squares and the arrows after
    // both.
    for (int index = 0; index < 64; index++) {
        const Square sq = sq_from_index(index);
        const Piece piece = board->cells[sq];
        if (piece == Empty) continue;
        double x, y;
        square_centre(sq, flipped, &x, &y);
        const int white = piece_colour(piece) == White;
        fprintf(out,
                "<text class=\"piece\" x=\"%.0f\" y=\"%.0f\" font-size=\"34\" text-anchor=\"middle\" "
                "dominant-baseline=\"central\" fill=\"%s\" stroke=\"%s\" stroke-width=\"%s\" paint-order=\"stroke\" "
                "font-family=\"'DejaVu Sans','Segoe UI Symbol','Noto Sans Symbols 2','Apple Symbols',serif\">%s</text>",
                x, y + 1, white ? "#fff" : "#111", white ? "#111" : "#111", white ? "1.6" : "0.5", piece_glyph(piece));
    }
    fputc('\n', out);
    char marker[48];
    snprintf(marker, sizeof marker, "head-played-%d-%d", game->number, ply);
    put_arrow(out, played, flipped, "#c62828", marker, "played");
    // One arrow is enough when no better move is known or when the best move is the one played.
    if (better != MoveNone && better != played) {
        snprintf(marker, sizeof marker, "head-better-%d-%d", game->number, ply);
        put_arrow(out, better, flipped, "#2e7d32", marker, "better");
    }
    fputs("</svg>\n", out);
}

// Text for position k, where k runs from 0 to ply_count: the position after the last move is valid
// too. The value is passed with the side to move at k. A terminal position with a non-zero value
// is a mate and gets the word; a drawn end has the value 0 and is written as a number.
static void eval_after(const GameAnalysis *a, const PgnGame *game, int k, char *out, int size) {
    const PositionResult *p = &a->positions[k];
    if (p->terminal && p->value != 0)
        snprintf(out, (size_t)size, "mate");
    else
        analyse_eval_text(p->value, analyse_mover(game, k), out, size);
}

void html_report_game(FILE *out, const PgnGame *game, const GameAnalysis *a) {
    // Both tables are indexed by ply and hold PGN_PLIES_MAX entries, so ply_count must not exceed
    // that. Being static, like the board, they are overwritten by the next game and rule out two
    // calls at once.
    static char sans[PGN_PLIES_MAX][SAN_TEXT_CAPACITY];
    static char bests[PGN_PLIES_MAX][SAN_TEXT_CAPACITY];
    static Board board;
    board_copy(&board, &game->start);
    for (int i = 0; i < game->ply_count; i++) {
        // Played and best move are both written from the position before ply i, so move_play has
        // to come last in the loop.
        san_write(&board, game->plies[i].move, sans[i], SAN_TEXT_CAPACITY);
        if (a->positions[i].best != MoveNone)
            san_write(&board, a->positions[i].best, bests[i], SAN_TEXT_CAPACITY);
        else
            snprintf(bests[i], SAN_TEXT_CAPACITY, "-");
        UndoRecord undo;
        move_play(&board, game->plies[i].move, &undo);
    }
    const char *white = pgn_tag(game, "White"), *black = pgn_tag(game, "Black");
    fprintf(out, "<section class=\"game\" id=\"game-%d\">\n<h2>", game->number);
    // A game without the tag shows a question mark for the player.
    put_escaped(out, white ? white : "?");
    fputs(" &ndash; ", out);
    put_escaped(out, black ? black : "?");
    fprintf(out, " <small>%s</small></h2>\n", game->result);

    fputs("<div class=\"scroll\"><table class=\"tags\">\n", out);
    for (int t = 0; t < game->tag_count; t++) {
        fputs("<tr><td>", out);
        put_escaped(out, pgn_text(game, game->tags[t].name));
        fputs("</td><td>", out);
        put_escaped(out, pgn_text(game, game->tags[t].value));
        fputs("</td></tr>\n", out);
    }
    fputs("</table></div>\n<div class=\"accuracy\">\n", out);
    // Counting down from White to Black puts White's panel first, and side also indexes the
    // accuracy and the counts.
    for (int side = White; side >= Black; side--) {
        fprintf(out, "<div class=\"side-%s\">%s accuracy<b>", side == White ? "white" : "black",
                side == White ? "White" : "Black");
        // A negative accuracy stands for none and shows as a dash.
        if (a->accuracy[side] < 0)
            fputs("&ndash;", out);
        else
            fprintf(out, "%.1f%%", a->accuracy[side]);
        // The three counts of a side are stored in the order inaccuracies, mistakes, blunders.
        fprintf(out,
                "</b><span class=\"inaccuracy\">%d inaccuracies</span>, <span class=\"mistake\">%d mistakes</span>, "
                "<span class=\"blunder\">%d blunders</span></div>\n",
                a->counts[side][0], a->counts[side][1], a->counts[side][2]);
    }
    fputs("</div>\n", out);
    put_graph(out, game, a, sans);

    int judged = 0;
    // Each comparison adds 0 or 1. The count is taken first so that a game without judged moves
    // gets no heading and no empty table.
    for (int i = 0; i < game->ply_count; i++) judged += a->moves[i].kind >= MoveClass::Inaccuracy;
    if (judged > 0) {
        fputs(
            "<h3>Inaccuracies, mistakes and blunders</h3>\n<div class=\"scroll\"><table class=\"mistakes\">\n"
            "<caption>evaluations in pawns from White's side, before and after the move</caption>\n"
            "<tr><th>Move</th><th>Played</th><th>Better</th><th>Before</th><th>After</th><th></th></tr>\n",
            out);
        for (int i = 0; i < game->ply_count; i++) {
            const MoveClass kind = a->moves[i].kind;
            if (kind < MoveClass::Inaccuracy) continue;
            char before[16], after[16];
            // Position i is the one the mover faced and i + 1 the one he left, so the two cells
            // show what the move changed.
            eval_after(a, game, i, before, sizeof before);
            eval_after(a, game, i + 1, after, sizeof after);
            fprintf(out,
                    "<tr class=\"%s\"><td>%d%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s%s</td></tr>\n",
                    analyse_class_name(kind), analyse_move_number(game, i),
                    analyse_mover(game, i) == White ? "." : "...", sans[i], bests[i], before, after,
                    analyse_class_name(kind), a->moves[i].missed_mate ? " (mate missed)" : "");
        }
        fputs("</table></div>\n", out);
    }

    int boards = 0;
    // The first replay left the board at the end of the game, so it goes back to the start.
    board_copy(&board, &game->start);
    for (int i = 0; i < game->ply_count; i++) {
        const MoveClass kind = a->moves[i].kind;
        if (kind == MoveClass::Mistake || kind == MoveClass::Blunder) {
            // The grid is opened at the first diagram and closed after the loop if it was opened,
            // so a game with inaccuracies alone leaves no empty div.
            if (boards++ == 0) fputs("<div class=\"boards\">\n", out);
            fputs("<figure>\n", out);
            put_board(out, game, i, &board, game->plies[i].move, a->positions[i].best);
            char label[32];
            move_label(game, i, sans[i], label, sizeof label);
            char line[256];
            // The better line is also written from the position before the move, while the board
            // still holds it.
            analyse_line_text(game, i, &board, &a->positions[i].pv, 8, line, sizeof line);
            fprintf(out,
                    "<figcaption><span class=\"%s\">%s, %s</span>; better %s<br><small class=\"line\">%s</small>"
                    "</figcaption>\n</figure>\n",
                    analyse_class_name(kind), label, analyse_class_name(kind), bests[i], line);
        }
        UndoRecord undo;
        move_play(&board, game->plies[i].move, &undo);
    }
    if (boards > 0) fputs("</div>\n", out);

    fputs("<h3>Moves</h3>\n<p class=\"moves\">\n", out);
    for (int i = 0; i < game->ply_count; i++) {
        char label[32], eval[16];
        move_label(game, i, sans[i], label, sizeof label);
        const PositionResult *after = &a->positions[i + 1];
        const int mated = after->terminal && after->value != 0;
        if (mated)
            snprintf(eval, sizeof eval, "mate");
        else
            analyse_eval_text(after->value, analyse_mover(game, i + 1), eval, sizeof eval);
        const MoveClass kind = a->moves[i].kind;
        // data-ply counts from 1 and so equals the index of the position after the move. After a
        // mate the three parts of data-eval are all empty, which leaves the attribute out, and
        // only the visible text says "mate".
        fprintf(out, "<span class=\"mv %s\" data-ply=\"%d\"%s%s%s>%s <small>%s</small></span>\n",
                kind >= MoveClass::Inaccuracy ? analyse_class_name(kind) : "", i + 1, mated ? "" : " data-eval=\"",
                mated ? "" : eval, mated ? "" : "\"", label, eval);
    }
    fprintf(out, "%s</p>\n</section>\n", game->result);
    (void)annotated_pgn_nag;
}
