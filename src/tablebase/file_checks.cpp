// The layout of a Syzygy file, as the prober reads it (all numbers little-endian):
//   4 bytes   magic: 71 E8 23 5D (.rtbw) or D7 66 0C A5 (.rtbz)
//   1 byte    flags: 1 two sides stored (win/draw/loss only), 2 the table has pawns
//   per part  (1 without pawns; 4 with, one per file a-d of the leading pawn) the men's order
//             byte(s) and one byte per man (low nibble: first side, high nibble: second)
//   pad to an even offset
//   per part and side: the compression header (flags, block size, index bits, block counts,
//             code lengths, the code's offsets, the symbol pairs), or 2 bytes for a part that
//             holds one value
//   .rtbz:    the value maps of the parts that have them, then pad to an even offset
//   the index tables, the block-size tables, and the data blocks (each part's from an offset
//             that is a multiple of 64), padding to a multiple of 64, then 16 bytes the
//             prober does not read.
#include "tablebase/file_checks.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/memory.h"

static const uint8_t WDL_MAGIC[4] = {0x71, 0xE8, 0x23, 0x5D};
static const uint8_t DTZ_MAGIC[4] = {0xD7, 0x66, 0x0C, 0xA5};

constexpr int TABLEBASE_MEN_MAX = 7;
constexpr int SYMBOLS_MAX = 4096;  // 12-bit symbol numbers; 0xFFF marks a leaf
constexpr int TABLEBASE_TRAILER = 16;

// Man codes as the files write them: 1..6 pawn, knight, bishop, rook, queen, king of the first
// side (the one named first), 9..14 those of the second.
static int man_code(char letter) {
    switch (letter) {
    case 'P': return 1;
    case 'N': return 2;
    case 'B': return 3;
    case 'R': return 4;
    case 'Q': return 5;
    case 'K': return 6;
    default: return 0;
    }
}

// The men of a table name, counted by code.
struct TablebaseMaterial {
    int count[16];
    int men;
    int dtz;  // 1 for ".rtbz"
};

static int parse_name(const char *name, TablebaseMaterial *out) {
    memset(out, 0, sizeof *out);
    const char *c = name;
    for (int side = 0; side < 2; side++) {
        if (*c++ != 'K') return 0;
        out->count[8 * side + 6]++;
        int last = 5;  // queens first, pawns last
        while (man_code(*c) != 0 && *c != 'K') {
            const int code = man_code(*c++);
            if (code > last) return 0;
            last = code;
            out->count[8 * side + code]++;
        }
        if (side == 0 && *c++ != 'v') return 0;
    }
    if (strcmp(c, ".rtbw") == 0)
        out->dtz = 0;
    else if (strcmp(c, ".rtbz") == 0)
        out->dtz = 1;
    else
        return 0;
    for (int code = 0; code < 16; code++) out->men += out->count[code];
    return out->men >= 3 && out->men <= TABLEBASE_MEN_MAX;
}

int tbfiles_name_valid(const char *name) {
    TablebaseMaterial material;
    return parse_name(name, &material);
}

static uint64_t choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    uint64_t f = 1;
    for (int i = 0; i < k; i++) f = f * (uint64_t)(n - i) / (uint64_t)(i + 1);
    return f;
}

// The rank of each pawn square in the leading pawn's order (files a-d, ranks 2-7): the
// placements of n more pawns behind a leading pawn on a square are choose(rank, n).
static const uint8_t PAWN_RANK[6][4] = {
    {47, 35, 23, 11}, {45, 33, 21, 9}, {43, 31, 19, 7}, {41, 29, 17, 5}, {39, 27, 15, 3}, {37, 25, 13, 1},
};

// Placements of the leading pawns (count of them) with the leading one on file.
static uint64_t leading_pawn_factor(int count, int file) {
    uint64_t f = 0;
    for (int rank = 0; rank < 6; rank++) f += choose(PAWN_RANK[rank][file], count - 1);
    return f;
}

// A file's first bytes: the header the prober parses when it maps the table.
constexpr int64_t HEADER_CAPACITY = 1 << 20;
// The start of one file as read at load: its header, value maps and the rest of the first
// HEADER_CAPACITY bytes.
struct Reader {
    const uint8_t *bytes;
    int64_t length;  // bytes of bytes[] filled
    int64_t pos;
    int ok;
};

static int has(Reader *r, int64_t count) {
    if (r->pos < 0 || count < 0 || r->pos + count > r->length) r->ok = 0;
    return r->ok;
}

static unsigned le16(const Reader *r, int64_t at) { return (unsigned)r->bytes[at] | (unsigned)r->bytes[at + 1] << 8; }
static uint32_t le32(const Reader *r, int64_t at) { return (uint32_t)le16(r, at) | (uint32_t)le16(r, at + 2) << 16; }

// Sizes of one part's index table, block-size table and data, and what the walk check needs.
struct PartLayout {
    int constant;  // one value for every position: no tables, no data
    uint64_t positions;
    int block_bits, index_bits;
    uint64_t real_blocks, blocks, indexes;
    int64_t index_at, sizes_at, data_at;
    int dtz_flags;
};

// The men's bytes of one part for one side: checks them against the name and returns the
// part's position count (0 when they do not match).
static uint64_t check_men(const Reader *r, const TablebaseMaterial *m, int shift, int part, int has_pawns, int lead,
                          int other) {
    const int more_pawns = has_pawns && m->count[other] > 0;
    int men[TABLEBASE_MEN_MAX];
    int seen[16] = {};
    for (int i = 0; i < m->men; i++) {
        men[i] = (r->bytes[r->pos + i + 1 + more_pawns] >> shift) & 0x0F;
        seen[men[i]]++;
    }
    // The same men as the name, each kind in one run (the prober fills a run's squares at once).
    for (int code = 0; code < 16; code++)
        if (seen[code] != m->count[code]) return 0;
    for (int i = 1; i < m->men; i++)
        if (men[i] != men[i - 1])
            for (int j = i + 1; j < m->men; j++)
                if (men[j] == men[i - 1]) return 0;
    const int order = (r->bytes[r->pos] >> shift) & 0x0F;
    const int order2 = more_pawns ? (r->bytes[r->pos + 1] >> shift) & 0x0F : 0x0F;
    int unique = 0;
    for (int code = 0; code < 16; code++) unique += m->count[code] == 1;
    int k = has_pawns ? m->count[lead] : unique == 2 ? 2 : 3;
    uint64_t positions = has_pawns ? leading_pawn_factor(k, part) : unique == 2 ? 462 : 31332;
    for (int i = 0; i < k; i++) {
        if (has_pawns ? men[i] != lead : m->count[men[i]] != 1) return 0;
        for (int j = 0; j < i && !has_pawns; j++)
            if (men[j] == men[i]) return 0;
    }
    int slots = 1;  // the first group's place in the order
    if (more_pawns) {
        for (int i = k; i < k + m->count[other]; i++)
            if (men[i] != other) return 0;
        positions *= choose(48 - k, m->count[other]);
        k += m->count[other];
        slots++;
    }
    for (int i = k, n = 64 - k; i < m->men; slots++) {
        int run = 1;
        while (i + run < m->men && men[i + run] == men[i]) run++;
        positions *= choose(n, run);
        n -= run;
        i += run;
    }
    if (order >= slots || (more_pawns && (order2 >= slots || order2 == order))) return 0;
    return positions;
}

// One part's compression header: the code must decode every bit string to a symbol, every
// symbol pair must name symbols of the table and none may contain itself.
static int check_pairs(Reader *r, int dtz, uint64_t positions, PartLayout *out) {
    memset(out, 0, sizeof *out);
    out->positions = positions;
    if (!has(r, 2)) return 0;
    const int64_t at = r->pos;
    out->dtz_flags = r->bytes[at];
    if (r->bytes[at] & 0x80) {
        out->constant = 1;
        r->pos += 2;
        return dtz || r->bytes[at + 1] <= 4;
    }
    if (!has(r, 12)) return 0;
    out->block_bits = r->bytes[at + 1];
    out->index_bits = r->bytes[at + 2];
    out->real_blocks = le32(r, at + 4);
    out->blocks = out->real_blocks + r->bytes[at + 3];
    const int max_length = r->bytes[at + 8], min_length = r->bytes[at + 9];
    if (out->block_bits > 30 || out->index_bits < 1 || out->index_bits > 30) return 0;
    if (min_length < 1 || max_length < min_length || max_length > 32) return 0;
    const int lengths = max_length - min_length + 1;
    r->pos = at + 10;
    if (!has(r, 2 * lengths + 2)) return 0;
    const int symbols = (int)le16(r, at + 10 + 2 * lengths);
    if (symbols < 1 || symbols >= SYMBOLS_MAX) return 0;
    const int64_t pairs = at + 12 + 2 * lengths;
    r->pos = pairs;
    if (!has(r, 3 * symbols + (symbols & 1))) return 0;
    r->pos = pairs + 3 * symbols + (symbols & 1);

    // The code's bases, computed as the prober computes them; lengths[i] codes of min + i bits.
    uint64_t base[33];
    base[lengths - 1] = 0;
    for (int i = lengths - 2; i >= 0; i--)
        base[i] = (base[i + 1] + le16(r, at + 10 + 2 * i) - le16(r, at + 12 + 2 * i)) / 2;
    for (int i = 0; i < lengths; i++) {
        const int bits = min_length + i;
        const uint64_t high = i == 0 ? (uint64_t)1 << bits : 2 * base[i - 1];
        if (base[i] >= ((uint64_t)1 << bits) || base[i] > high) return 0;
        const uint64_t codes = high - base[i];
        if (codes > 0 && le16(r, at + 10 + 2 * i) + codes > (uint64_t)symbols) return 0;
    }

    // Symbol pairs: both halves inside the table, no cycles (the prober follows them
    // recursively), win/draw/loss leaves 0..4.
    uint8_t state[SYMBOLS_MAX];  // 0 unseen, 1 on the path, 2 done
    int stack[SYMBOLS_MAX];
    memset(state, 0, (size_t)symbols);
    for (int start = 0; start < symbols; start++) {
        if (state[start] != 0) continue;
        int depth = 0;
        stack[depth++] = start;
        state[start] = 1;
        while (depth > 0) {
            const int s = stack[depth - 1];
            const uint8_t *w = r->bytes + pairs + 3 * s;
            const int right = w[2] << 4 | w[1] >> 4, left = (w[1] & 0x0F) << 8 | w[0];
            if (right == 0xFFF) {
                if (!dtz && w[0] > 4) return 0;
                state[s] = 2;
                depth--;
                continue;
            }
            if (left >= symbols || right >= symbols) return 0;
            int next = -1;
            if (state[left] == 1 || state[right] == 1) return 0;
            if (state[left] == 0)
                next = left;
            else if (state[right] == 0)
                next = right;
            if (next < 0) {
                state[s] = 2;
                depth--;
            } else {
                state[next] = 1;
                stack[depth++] = next;
            }
        }
    }
    if (out->real_blocks == 0) return 0;
    out->indexes = (positions + ((uint64_t)1 << out->index_bits) - 1) >> out->index_bits;
    return 1;
}

// The index entries and the block sizes of one part: every block an entry names lies in the
// data, and every walk from it over the block sizes (as far as the entry's positions reach)
// stays inside the blocks.
// The block a probe's walk from block ends in (the decoder moves back over whole blocks while
// the value's place lit is negative, forward while it lies beyond the block), -1 when the walk
// leaves the size table or ends outside the data.
static int64_t walk_end(const uint16_t *sizes, const PartLayout *p, uint64_t block, int64_t lit) {
    while (lit < 0) {
        if (block == 0) return -1;
        lit += sizes[--block] + 1;
    }
    while (lit > sizes[block]) {
        lit -= sizes[block++] + 1;
        if (block >= p->blocks) return -1;
    }
    return block < p->real_blocks ? (int64_t)block : -1;
}

// The walk check reads a part's whole index and block-size tables: some 6 % of a win/draw/loss
// file. For the parts of the large tables (the 6- and 7-men sets hold files of gigabytes) it
// is left out, so that loading them reads no more than their headers; their other checks stay.
constexpr int64_t WALK_CHECK_BYTES_MAX = (int64_t)1 << 22;

static int check_blocks(int64_t file, const PartLayout *p) {
    if (p->constant) return 1;
    const int64_t index_bytes = 6 * (int64_t)p->indexes, size_bytes = 2 * (int64_t)p->blocks;
    if (index_bytes + size_bytes > WALK_CHECK_BYTES_MAX) return 1;
    uint8_t *index = (uint8_t *)memory_alloc((size_t)index_bytes);
    uint16_t *sizes = (uint16_t *)memory_alloc((size_t)size_bytes);
    int ok = files_read_at(file, p->index_at, index, index_bytes) &&
             files_read_at(file, p->sizes_at, sizes, size_bytes);
    for (uint64_t b = 0; ok && b < p->blocks; b++) {
        const uint8_t *s = (const uint8_t *)&sizes[b];
        sizes[b] = (uint16_t)(s[0] | s[1] << 8);
    }
    const int64_t span = (int64_t)1 << p->index_bits, half = span / 2;
    for (uint64_t e = 0; ok && e < p->indexes; e++) {
        const uint8_t *entry = index + 6 * e;
        const uint64_t block = (uint64_t)entry[0] | (uint64_t)entry[1] << 8 | (uint64_t)entry[2] << 16 |
                               (uint64_t)entry[3] << 24;
        const int64_t offset = entry[4] | entry[5] << 8;
        const uint64_t left = p->positions - e * (uint64_t)span;
        const int64_t count = left < (uint64_t)span ? (int64_t)left : span;
        // The walks of the entry's first and last positions; those of the others end between.
        // The entry may name the block after the last (the size table has spare entries) when
        // all its positions walk back from it.
        if (block >= p->blocks || walk_end(sizes, p, block, offset - half) < 0 ||
            walk_end(sizes, p, block, offset - half + count - 1) < 0)
            ok = 0;
    }
    memory_free(index);
    memory_free(sizes);
    return ok;
}

static int check_open_file(int64_t file, const TablebaseMaterial *m, uint8_t *header) {
    const int64_t size = files_size(file);
    if (size < 5 + TABLEBASE_TRAILER) return 0;
    Reader r = {header, size < HEADER_CAPACITY ? size : HEADER_CAPACITY, 0, 1};
    if (!files_read_at(file, 0, header, r.length)) return 0;
    if (memcmp(header, m->dtz ? DTZ_MAGIC : WDL_MAGIC, 4) != 0) return 0;
    const int flags = header[4];
    const int pawns = m->count[1] + m->count[9] > 0;
    if (((flags & 2) != 0) != pawns) return 0;
    const int split = !m->dtz && (flags & 1);
    // The leading pawns: the side with fewer pawns (but some), the first side when even.
    const int lead_second = m->count[9] > 0 && (m->count[1] == 0 || m->count[9] < m->count[1]);
    const int lead = lead_second ? 9 : 1, other = lead_second ? 1 : 9;
    const int parts = pawns ? 4 : 1, sides = split ? 2 : 1;
    const int per_part = m->men + 1 + (pawns && m->count[other] > 0);
    uint64_t positions[4][2];
    r.pos = 5;
    for (int t = 0; t < parts; t++) {
        if (!has(&r, per_part)) return 0;
        for (int s = 0; s < sides; s++) {
            positions[t][s] = check_men(&r, m, 4 * s, t, pawns, lead, other);
            if (positions[t][s] == 0) return 0;
        }
        r.pos += per_part;
    }
    r.pos += r.pos & 1;
    PartLayout layout[4][2];
    for (int t = 0; t < parts; t++)
        for (int s = 0; s < sides; s++)
            if (!check_pairs(&r, m->dtz, positions[t][s], &layout[t][s])) return 0;
    if (m->dtz) {
        // Each part whose values go through maps: four maps, each a count and its entries
        // (bytes, or 16-bit words after an even offset when the part's flags say so).
        for (int t = 0; t < parts; t++) {
            const int part_flags = layout[t][0].dtz_flags;
            if (layout[t][0].constant || !(part_flags & 2)) continue;
            if (part_flags & 16) r.pos += r.pos & 1;
            for (int i = 0; i < 4; i++) {
                if (!has(&r, 2)) return 0;
                r.pos += part_flags & 16 ? 2 + 2 * (int64_t)le16(&r, r.pos) : 1 + (int64_t)header[r.pos];
            }
        }
        r.pos += r.pos & 1;
    }
    if (!has(&r, 0)) return 0;
    // The regions, in the order the prober lays them out; each must end inside the file.
    int64_t at = r.pos;
    for (int t = 0; t < parts; t++)
        for (int s = 0; s < sides; s++) {
            layout[t][s].index_at = at;
            if (!layout[t][s].constant) at += 6 * (int64_t)layout[t][s].indexes;
            if (at > size) return 0;
        }
    for (int t = 0; t < parts; t++)
        for (int s = 0; s < sides; s++) {
            layout[t][s].sizes_at = at;
            if (!layout[t][s].constant) at += 2 * (int64_t)layout[t][s].blocks;
            if (at > size) return 0;
        }
    for (int t = 0; t < parts; t++)
        for (int s = 0; s < sides; s++) {
            at = (at + 63) & ~(int64_t)63;
            layout[t][s].data_at = at;
            if (!layout[t][s].constant) at += (int64_t)layout[t][s].real_blocks << layout[t][s].block_bits;
            if (at > size) return 0;
        }
    if (((at + 63) & ~(int64_t)63) + TABLEBASE_TRAILER != size) return 0;
    for (int t = 0; t < parts; t++)
        for (int s = 0; s < sides; s++)
            if (!check_blocks(file, &layout[t][s])) return 0;
    return 1;
}

int tbfiles_check(const char *path, const char *name) {
    TablebaseMaterial material;
    if (!parse_name(name, &material)) return TABLEBASE_FILE_DAMAGED;
    // Only a regular file is opened: a FIFO named like a table would hold the open forever.
    const PathKind kind = files_path_kind(path);
    if (kind == PathKind::Missing) return TABLEBASE_FILE_UNREADABLE;
    if (kind != PathKind::Regular) return TABLEBASE_FILE_NOT_REGULAR;
    const int64_t file = files_open_read(path);
    if (file < 0)
        return files_path_kind(path) != PathKind::Regular ? TABLEBASE_FILE_NOT_REGULAR : TABLEBASE_FILE_UNREADABLE;
    // The first megabyte of the file, read once: its header and the tables after it.
    uint8_t *header = (uint8_t *)memory_alloc((size_t)HEADER_CAPACITY);
    const int good = check_open_file(file, &material, header);
    memory_free(header);
    files_close(file);
    return good ? TABLEBASE_FILE_GOOD : TABLEBASE_FILE_DAMAGED;
}

void tbfiles_verdict_text(int verdict, const char *path, char *out, int size) {
    if (verdict == TABLEBASE_FILE_NOT_REGULAR) {
        const PathKind kind = files_path_kind(path);
        if (kind == PathKind::DanglingLink)
            snprintf(out, (size_t)size, "%s", files_kind_name(kind));
        else
            snprintf(out, (size_t)size, "%s, not a table file", files_kind_name(kind));
        return;
    }
    snprintf(out, (size_t)size, "%s", verdict == TABLEBASE_FILE_UNREADABLE ? "unreadable" : "damaged");
}

int tbfiles_clean_path(const char *path, char *out, int size) {
    int used = 0, folders = 0;
    for (const char *c = path; *c != '\0';) {
        const char *end = strchr(c, PATH_LIST_SEPARATOR);
        const int length = end != nullptr ? (int)(end - c) : (int)strlen(c);
        if (length > 0) {
            if (used + (folders > 0) + length + 1 > size) return -1;
            if (folders > 0) out[used++] = PATH_LIST_SEPARATOR;
            memcpy(out + used, c, (size_t)length);
            used += length;
            folders++;
        }
        c += length;
        if (*c == PATH_LIST_SEPARATOR) c++;
    }
    if (size > 0) out[used] = '\0';
    return folders;
}

struct EachFolder {
    const char *folder;
    void (*each)(const char *folder, const char *name, void *context);
    void *context;
};

static void each_entry(const char *name, void *context) {
    const EachFolder *walk = (const EachFolder *)context;
    if (tbfiles_name_valid(name)) walk->each(walk->folder, name, walk->context);
}

void tbfiles_each(const char *path, void (*each)(const char *folder, const char *name, void *context), void *context) {
    char clean[TABLEBASE_PATH_SIZE];
    if (tbfiles_clean_path(path, clean, (int)sizeof clean) <= 0) return;
    char folder[TABLEBASE_PATH_SIZE];
    for (const char *c = clean; *c != '\0';) {
        const char *end = strchr(c, PATH_LIST_SEPARATOR);
        const size_t length = end != nullptr ? (size_t)(end - c) : strlen(c);
        memcpy(folder, c, length);
        folder[length] = '\0';
        EachFolder walk = {folder, each, context};
        files_folder_each(folder, each_entry, &walk);
        c += length;
        if (*c == PATH_LIST_SEPARATOR) c++;
    }
}
