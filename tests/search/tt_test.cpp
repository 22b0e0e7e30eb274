// Transposition table: replacement, refresh and fill accounting on a private small table.
#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "search/tt.h"

namespace {

struct SmallHash {
    HashTable tt;
    SmallHash(uint32_t n = 1024) {
        tt_init(&tt);
        tt_allocate(&tt, n);
        tt_new_search(&tt);  // as at the start of a search: empty slots are one search old
    }
    ~SmallHash() { memory_free(tt.entries); }
};

// A key whose low half selects cluster index (and whose high half tells it apart).
uint64_t cluster_key(uint32_t index, uint32_t tag) { return ((uint64_t)tag << 32) | index; }

struct Probe {
    int hit;
    uint16_t move;
    int depth, bound, value;
};

Probe probe(const HashTable *tt, uint64_t key) {
    Probe p{};
    p.hit = tt_probe(tt, key, &p.move, &p.depth, &p.bound, &p.value);
    return p;
}

TEST(TranspositionTable, SaveThenProbeKeepsEveryFieldAndTheSign) {
    SmallHash t;
    tt_save(&t.tt, 0, 0x123456789abcdef0ull, 0x131C, 7, BOUND_UPPER, -1234);
    const Probe p = probe(&t.tt, 0x123456789abcdef0ull);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.move, 0x131C);
    EXPECT_EQ(p.depth, 7);
    EXPECT_EQ(p.bound, BOUND_UPPER);
    EXPECT_EQ(p.value, -1234);
    EXPECT_FALSE(probe(&t.tt, 0x123456789abcdef1ull).hit);
}

TEST(TranspositionTable, SameKeyUpdates) {
    SmallHash t;
    const uint64_t key = cluster_key(8, 1);
    // Move 0 keeps the stored move, at equal depth as at greater.
    tt_save(&t.tt, 0, key, 0x0314, 5, BOUND_LOWER, 50);
    tt_save(&t.tt, 0, key, 0, 6, BOUND_UPPER, 40);
    Probe p = probe(&t.tt, key);
    EXPECT_EQ(p.move, 0x0314);
    EXPECT_EQ(p.depth, 6);
    EXPECT_EQ(p.bound, BOUND_UPPER);
    EXPECT_EQ(p.value, 40);

    // A shallower result keeps depth, bound and value.
    tt_save(&t.tt, 0, key, 0x0555, 3, BOUND_EXACT, -7);
    p = probe(&t.tt, key);
    EXPECT_EQ(p.move, 0x0314);
    EXPECT_EQ(p.depth, 6);
    EXPECT_EQ(p.bound, BOUND_UPPER);
    EXPECT_EQ(p.value, 40);

    // ... but fills in a move the entry did not have, and refreshes the generation.
    const uint64_t other = cluster_key(16, 2);
    tt_save(&t.tt, 0, other, 0, 5, BOUND_LOWER, 10);
    tt_new_search(&t.tt);
    EXPECT_EQ(tt_filled(&t.tt), 0u);
    tt_save(&t.tt, 0, other, 0x0777, 3, BOUND_UPPER, 99);
    EXPECT_EQ(tt_filled(&t.tt), 1u);
    p = probe(&t.tt, other);
    EXPECT_EQ(p.move, 0x0777);
    EXPECT_EQ(p.depth, 5);
    EXPECT_EQ(p.bound, BOUND_LOWER);
    EXPECT_EQ(p.value, 10);
    EXPECT_EQ(tt_slot_read(&t.tt.entries[16]).gen_bound >> 4, t.tt.generation);

    // Equal depth replaces value and bound.
    tt_save(&t.tt, 0, other, 0, 5, BOUND_EXACT, -20);
    p = probe(&t.tt, other);
    EXPECT_EQ(p.bound, BOUND_EXACT);
    EXPECT_EQ(p.value, -20);
    EXPECT_EQ(tt_filled(&t.tt), 1u);  // counted once per generation
}

TEST(TranspositionTable, FiveKeysInOneClusterReplaceShallowestThenWeakestBoundThenFirst) {
    struct Case {
        int depths[4];
        int bounds[4];
        int replaced;
    } cases[] = {
        {{5, 2, 4, 3}, {3, 3, 3, 3}, 1},  // smallest depth
        {{2, 2, 2, 2}, {3, 2, 1, 1}, 2},  // equal depths: smaller bound, first of those
        {{4, 4, 4, 4}, {3, 3, 3, 3}, 0},  // all equal: the first slot
    };
    for (const Case &c : cases) {
        SmallHash t;
        for (int i = 0; i < 4; i++) tt_save(&t.tt, 0, cluster_key(40, 10 + i), 1 + i, c.depths[i], c.bounds[i], i);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(tt_slot_read(&t.tt.entries[40 + i]).key >> 32, 10u + i);  // filled in order
        tt_save(&t.tt, 0, cluster_key(40, 99), 9, 1, BOUND_EXACT, 0);
        for (int i = 0; i < 4; i++) {
            const bool gone = i == c.replaced;
            EXPECT_EQ(probe(&t.tt, cluster_key(40, 10 + i)).hit, !gone) << "slot " << i;
        }
        EXPECT_EQ(tt_slot_read(&t.tt.entries[40 + c.replaced]).key >> 32, 99u);
    }
}

TEST(TranspositionTable, OlderGenerationIsReplacedBeforeShallowerDepth) {
    SmallHash t;
    tt_save(&t.tt, 0, cluster_key(0, 1), 1, 20, BOUND_EXACT, 0);  // deep but old
    tt_new_search(&t.tt);
    for (int i = 2; i <= 4; i++) tt_save(&t.tt, 0, cluster_key(0, i), 1, 1, BOUND_UPPER, 0);
    tt_save(&t.tt, 0, cluster_key(0, 5), 1, 1, BOUND_UPPER, 0);
    EXPECT_FALSE(probe(&t.tt, cluster_key(0, 1)).hit);
    EXPECT_TRUE(probe(&t.tt, cluster_key(0, 5)).hit);
}

TEST(TranspositionTable, FillAndErase) {
    SmallHash t(1024);
    for (uint32_t i = 0; i < 100; i++) tt_save(&t.tt, 0, cluster_key(i * 4, 1 + i), 1, 1, BOUND_LOWER, 0);
    EXPECT_DOUBLE_EQ(tt_fill_permille(&t.tt), 100 * 1000.0 / 1027);

    tt_erase(&t.tt);
    EXPECT_EQ(t.tt.generation, 0);
    EXPECT_EQ(tt_fill_permille(&t.tt), 0);
    for (uint32_t i = 0; i < 100; i++) EXPECT_FALSE(probe(&t.tt, cluster_key(i * 4, 1 + i)).hit);
}

// Two threads writing one slot at once may leave one's check word beside the other's data
// word: the slot must then read as a miss for both keys, never as a hit with the wrong data.
TEST(TranspositionTable, TornSlotReadsAsMiss) {
    SmallHash t;
    const uint64_t a = cluster_key(8, 1), b = cluster_key(8, 2);
    tt_save(&t.tt, 0, a, 0x0101, 4, BOUND_EXACT, 50);
    const HashEntry first = t.tt.entries[8];
    tt_erase(&t.tt);
    tt_save(&t.tt, 0, b, 0x0202, 9, BOUND_LOWER, -70);
    ASSERT_TRUE(probe(&t.tt, b).hit);
    t.tt.entries[8].check = first.check;  // a's key word, b's data word
    EXPECT_FALSE(probe(&t.tt, a).hit);
    EXPECT_FALSE(probe(&t.tt, b).hit);
}

TEST(TranspositionTable, GenerationWrapsAfterSixteenSearches) {
    SmallHash t;
    const int start = t.tt.generation;
    for (int i = 0; i < 16; i++) tt_new_search(&t.tt);
    EXPECT_EQ(t.tt.generation, start);
    tt_set_generation(&t.tt, 2);
    EXPECT_EQ(tt_age(&t.tt, 2), 0);
    EXPECT_EQ(tt_age(&t.tt, 1), 1);
    EXPECT_EQ(tt_age(&t.tt, 3), 15);
}

}  // namespace
