// The busy-move table and the deferral the move loops share: a move another thread has marked
// is put off, never lost, and a stale mark only changes the order of the moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "search/parallel/busy.h"

namespace {

// Two keys of one slot (the same bits from BUSY_INDEX_SHIFT up) and two of other slots.
constexpr uint64_t KEY = 0x0123456789ABCDEFull;
constexpr uint64_t SAME_SLOT = KEY ^ 0x5A5A;
constexpr uint64_t OTHER_SLOT = KEY ^ (uint64_t{1} << 60);
constexpr uint64_t FREE_SLOT = KEY ^ (uint64_t{1} << 55);
static_assert(SAME_SLOT >> BUSY_INDEX_SHIFT == KEY >> BUSY_INDEX_SHIFT);
static_assert(OTHER_SLOT >> BUSY_INDEX_SHIFT != KEY >> BUSY_INDEX_SHIFT);
static_assert(FREE_SLOT >> BUSY_INDEX_SHIFT != KEY >> BUSY_INDEX_SHIFT);

BusyTable *fresh_table() {
    static BusyTable table;
    busy_clear(&table);
    return &table;
}

// busy_claim as another search thread calls it.
int claim_on_another_thread(BusyTable *table, uint64_t key, int may_defer) {
    int claimed = -1;
    std::thread other([&] { claimed = busy_claim(table, key, may_defer); });
    other.join();
    return claimed;
}

TEST(BusyTable, AMarkDefersTheMoveForOtherThreadsUntilReleased) {
    BusyTable *table = fresh_table();
    EXPECT_EQ(busy_claim(table, KEY, 1), 1);
    EXPECT_TRUE(busy_is_marked(table, KEY));
    EXPECT_FALSE(busy_is_marked(table, OTHER_SLOT));
    // Another thread reaching the move puts it off, unless it may not (its first move, or a
    // move it takes back from its deferral): then it searches the move too.
    EXPECT_EQ(claim_on_another_thread(table, KEY, 1), 0);
    EXPECT_EQ(claim_on_another_thread(table, OTHER_SLOT, 1), 1);
    EXPECT_EQ(claim_on_another_thread(table, KEY, 0), 1);
    busy_release(table, KEY);
    EXPECT_FALSE(busy_is_marked(table, KEY));
    EXPECT_EQ(claim_on_another_thread(table, KEY, 1), 1);
}

// A release takes away only its own mark: a slot that another key has taken over since keeps
// that key's mark.
TEST(BusyTable, ReleaseLeavesAnotherKeysMark) {
    BusyTable *table = fresh_table();
    busy_mark(table, KEY);
    busy_mark(table, SAME_SLOT);  // the slot's mark is now SAME_SLOT's; KEY's is lost
    EXPECT_FALSE(busy_is_marked(table, KEY));
    busy_release(table, KEY);
    EXPECT_TRUE(busy_is_marked(table, SAME_SLOT));
    busy_release(table, SAME_SLOT);
    EXPECT_FALSE(busy_is_marked(table, SAME_SLOT));
}

// A mark never released (its thread was cut off) defers the move once: the loop takes it back
// after its other moves, in the order put off, and searches it then. busy_clear, between
// searches, empties every slot.
TEST(BusyTable, StaleMarksOnlyReorderAndAreClearedBetweenSearches) {
    BusyTable *table = fresh_table();
    busy_mark(table, KEY);
    busy_mark(table, OTHER_SLOT);
    BusyDeferral deferral;
    busy_deferral_reset(&deferral);
    EXPECT_EQ(busy_claim_or_defer(table, &deferral, KEY, 1, 7), 0);
    EXPECT_EQ(busy_claim_or_defer(table, &deferral, FREE_SLOT, 1, 8), 1);
    EXPECT_EQ(busy_claim_or_defer(table, &deferral, OTHER_SLOT, 1, 9), 0);
    uint16_t entry = 0;
    ASSERT_EQ(busy_take_deferred(&deferral, &entry), 1);
    EXPECT_EQ(entry, 7);
    EXPECT_EQ(busy_claim_or_defer(table, &deferral, KEY, 0, entry), 1);  // taken back: searched
    ASSERT_EQ(busy_take_deferred(&deferral, &entry), 1);
    EXPECT_EQ(entry, 9);
    EXPECT_EQ(busy_take_deferred(&deferral, &entry), 0);
    busy_clear(table);
    EXPECT_FALSE(busy_is_marked(table, KEY));
    EXPECT_FALSE(busy_is_marked(table, OTHER_SLOT));
}

}  // namespace
