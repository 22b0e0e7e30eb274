/*
 * Builds the hashed lookup tables of bishop and rook reaches that the header's inline lookups
 * read. reach_tables_init visits the 64 squares and hands reach_square_build the next unused part
 * of each slot array; that function takes the mask from one reach_walk, then walks every occupancy
 * of the mask and stores the result under its hash. Everything lives in one static object, and the
 * init must run before the first lookup: until then the reach pointers are null.
 */
#include "core/slider_reach.h"

#include "platform/fatal.h"

namespace {

// Slots: 2^(squares of the mask) per square, summed over the board.
constexpr int BISHOP_SLOTS = 5248;
// The 4 corners take 2^12 slots each, the 24 other edge squares 2^11 and the 36 inner squares
// 2^10: 16384 + 49152 + 36864 = 102400.
constexpr int ROOK_SLOTS = 102400;

// The reach pointers in tables point into the two arrays beside it, so a copy would still read the
// original's slots.
struct ReachStorage {
    ReachTables tables;
    SquareSet bishop_reach[BISHOP_SLOTS];
    SquareSet rook_reach[ROOK_SLOTS];
};

}  // namespace

static ReachStorage storage;
const ReachTables &REACH_TABLES = storage.tables;

// The multipliers by square index, found once by a search of random numbers with few bits set
// (scripts/gen_reach_multipliers.py writes them); reach_tables_init checks each.
static constexpr uint64_t BISHOP_MULTIPLIERS[64] = {
    0x10102002004A1420ULL, 0x3009080104082090ULL, 0x20A2020400200808ULL, 0x0204404080020102ULL, 0x0101104000000028ULL,
    0x28811008040000E8ULL, 0x1031011032200020ULL, 0x0041040118921000ULL, 0x0400041004812400ULL, 0x4100108188008081ULL,
    0x0020484604042A09ULL, 0x000002208A002100ULL, 0x00000A1210002805ULL, 0x400A410460448100ULL, 0x013060480A086000ULL,
    0x2101411400840412ULL, 0x1A10100404500409ULL, 0x4010028401026400ULL, 0x2050000800401020ULL, 0x0008202404001420ULL,
    0x0032880400A00600ULL, 0x0202000022100202ULL, 0x0204082082111040ULL, 0x480C210084010800ULL, 0x00C2620410200200ULL,
    0x80C2102042901202ULL, 0x9000320050040040ULL, 0x8004080010220040ULL, 0x0020044002003004ULL, 0x120401884100A003ULL,
    0x2004208014020128ULL, 0x04010302005400A0ULL, 0x0950084500600402ULL, 0x81E0900901102200ULL, 0x10040128008412C0ULL,
    0x0402004042940100ULL, 0x2104204010040100ULL, 0x0420009100802400ULL, 0x0204082220808082ULL, 0x2002004248020218ULL,
    0x0001042160208400ULL, 0x00440D0148101080ULL, 0x8044A02030000802ULL, 0xC081044206204800ULL, 0x0000219020800400ULL,
    0x8404010041000201ULL, 0x02210C0102492209ULL, 0x8010012110283100ULL, 0x0183880109A00001ULL, 0x1001411090900080ULL,
    0x2002120084045420ULL, 0x2126087842020022ULL, 0x8040004010410128ULL, 0x08024030C2008020ULL, 0x0121241004812002ULL,
    0x0308010822004000ULL, 0x0083042805141020ULL, 0x0220804212102288ULL, 0x8000014100880400ULL, 0x1000080000840410ULL,
    0x0088080031203200ULL, 0x001002200202C202ULL, 0x0000054802540400ULL, 0xA010041108003100ULL,
};
static constexpr uint64_t ROOK_MULTIPLIERS[64] = {
    0x1080004008801020ULL, 0x0840092002C03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL, 0x4200100420080200ULL,
    0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL, 0x0404800084400220ULL, 0x0000401000402000ULL,
    0x0086001081220440ULL, 0x0408800800100280ULL, 0x000A001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL,
    0x0442000102105084ULL, 0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021D00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000A0001768104ULL, 0x0000800080204009ULL,
    0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL, 0x0050500500080100ULL, 0x0000020080040080ULL,
    0x0C10010400420810ULL, 0x1040008200005104ULL, 0x01808240088004A0ULL, 0x0882804004802000ULL, 0x0880402001001100ULL,
    0x0000100080800800ULL, 0x2000480131001500ULL, 0x0002000400800280ULL, 0x0080020104000810ULL, 0x80441044120000A1ULL,
    0x0000800040008020ULL, 0x041040201000C000ULL, 0x0001004020010010ULL, 0x0800100100090021ULL, 0x0004080004008080ULL,
    0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL, 0x0088403882010200ULL, 0x0820400080210100ULL,
    0x0110910040A00300ULL, 0x0801100280080480ULL, 0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL,
    0x0091800041000080ULL, 0x000C91800020C101ULL, 0x0A41104009802103ULL, 0x000880401202210AULL, 0x0000300089142101ULL,
    0x8002002004100802ULL, 0x30010002084C0007ULL, 0x0888221800813004ULL, 0x000008208044010AULL,
};

// The file and rank steps of the bishop's and the rook's four directions.
static constexpr int BISHOP_FILE_STEPS[4] = {-1, 1, -1, 1};
// Paired by position with the file steps: entry 0 is (-1, -1), towards a1.
static constexpr int BISHOP_RANK_STEPS[4] = {-1, -1, 1, 1};
static constexpr int ROOK_FILE_STEPS[4] = {0, -1, 1, 0};
static constexpr int ROOK_RANK_STEPS[4] = {-1, 0, 0, 1};

// The reach by a walk; with edges_out the walk leaves out each ray's last square (the mask).
static SquareSet reach_walk(int index, const int *file_steps, const int *rank_steps, SquareSet occupied,
                            int edges_out) {
    SquareSet reach = 0;
    for (int d = 0; d < 4; d++) {
        for (int f = (index & 7) + file_steps[d], r = (index >> 3) + rank_steps[d]; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += file_steps[d], r += rank_steps[d]) {
            const int nf = f + file_steps[d], nr = r + rank_steps[d];
            // The edge is judged per ray: a rook on a1 loses a8 and h1 but keeps a2..a7 and
            // b1..g1, 12 squares.
            if (edges_out && !(nf >= 0 && nf < 8 && nr >= 0 && nr < 8)) break;
            const SquareSet bit = SquareSet{1} << (f + 8 * r);
            reach |= bit;
            // Tested after the bit is added, so the blocker's own square belongs to the reach,
            // whatever its colour.
            if (occupied & bit) break;
        }
    }
    return reach;
}

// Fills one square's slots: every occupancy of the mask, walked, into the slot its multiplier
// gives. Two occupancies may share a slot only when their reaches are the same; anything else
// is a broken table and stops the program. Returns the slots the square takes.
static int reach_square_build(ReachMagic *m, SquareSet *slots, int index, uint64_t multiplier, const int *file_steps,
                              const int *rank_steps) {
    constexpr int MAX_SLOTS = 4096;
    // Static, so two builds must not run at once; the loop below clears just the entries this
    // square can use.
    static uint8_t written[MAX_SLOTS];
    m->mask = reach_walk(index, file_steps, rank_steps, 0, 1);
    m->multiplier = multiplier;
    // Keeps as many top bits of the product as the mask has squares: 12 for a rook on a1, so shift
    // is 52 and slots run 0..4095.
    m->shift = 64 - set_count(m->mask);
    m->reach = slots;
    const int count = 1 << set_count(m->mask);
    for (int i = 0; i < count; i++) written[i] = 0;
    SquareSet subset = 0;
    do {  // every subset of the mask, by the carry-rippler
        // The subset holds no ray's last square and needs none: an unblocked walk reaches that
        // square whether or not a piece stands there.
        const SquareSet reach = reach_walk(index, file_steps, rank_steps, subset, 0);
        const int slot = (int)((subset * multiplier) >> m->shift);
        if (written[slot] && slots[slot] != reach) fatal_exit("reach tables: a multiplier mixes two reaches\n");
        written[slot] = 1;
        slots[slot] = reach;
        // The borrow runs through the bits outside the mask, giving the next larger subset. For
        // mask 101 the order is 000, 001, 100, 101, then 0 again; as 0 is both the first subset
        // and the end mark, the test stands at the bottom.
        subset = (subset - m->mask) & m->mask;
    } while (subset != 0);
    return count;
}

void reach_tables_init() {
    int bishop_used = 0, rook_used = 0;
    for (int index = 0; index < 64; index++) {
        // The offset is read before the sum grows, so each square's part starts where the last one
        // ended: a1 takes 2^6 = 64 bishop slots, b1 starts at 64 and takes 2^5, c1 starts at 96.
        bishop_used += reach_square_build(&storage.tables.bishop[index], storage.bishop_reach + bishop_used, index,
                                          BISHOP_MULTIPLIERS[index], BISHOP_FILE_STEPS, BISHOP_RANK_STEPS);
        rook_used += reach_square_build(&storage.tables.rook[index], storage.rook_reach + rook_used, index,
                                        ROOK_MULTIPLIERS[index], ROOK_FILE_STEPS, ROOK_RANK_STEPS);
    }
    // The parts must fill both arrays exactly, which ties the two size constants to the masks
    // actually walked.
    if (bishop_used != BISHOP_SLOTS || rook_used != ROOK_SLOTS) fatal_exit("reach tables: wrong size\n");
}
