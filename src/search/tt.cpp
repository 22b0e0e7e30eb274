/*
 * Keeps search results in an array of four-entry clusters that threads read and write without a
 * lock. tt_save and tt_probe find the cluster from the masked key and work on decoded copies of
 * its slots. The current generation ties the rest together: saves stamp it on slots, the age table
 * derived from it steers replacement, and the fill counters restart with it. tt_init must come
 * before tt_allocate, which frees whatever pointer the record holds; changing the generation or
 * the memory needs the searching threads idle.
 */
#include "search/tt.h"

#include <atomic>
#include <cstring>

#include "platform/memory.h"

static inline int slot_generation(const HashSlot *slot) { return slot->gen_bound >> 4; }

// Generation 5 with bound 3 packs to 0x53; slot_generation shifts the 5 back out.
static inline uint8_t pack_gen_bound(int generation, int bound) { return (uint8_t)((generation << 4) | (bound & 3)); }

static inline uint64_t slot_data(const HashSlot *slot) {
    // The value passes through uint16_t first: a negative one would otherwise sign-extend and set
    // bits 48..63 as well.
    return (uint64_t)slot->move | (uint64_t)slot->depth << 16 | (uint64_t)slot->gen_bound << 24 |
           (uint64_t)(uint16_t)slot->value << 32;
}

// Reading needs no write access, but std::atomic_ref takes a non-const object.
static inline uint64_t word_load(const uint64_t *word) {
    return std::atomic_ref<uint64_t>(*const_cast<uint64_t *>(word)).load(std::memory_order_relaxed);
}

HashSlot tt_slot_read(const HashEntry *entry) {
    const uint64_t check = word_load(&entry->check);
    const uint64_t data = word_load(&entry->data);
    return HashSlot{check ^ data, (uint16_t)data, (uint8_t)(data >> 16), (uint8_t)(data >> 24),
                    (int16_t)(uint16_t)(data >> 32)};
}

static inline void slot_write(HashEntry *entry, const HashSlot *slot) {
    const uint64_t data = slot_data(slot);
    std::atomic_ref<uint64_t>(entry->check).store(slot->key ^ data, std::memory_order_relaxed);
    std::atomic_ref<uint64_t>(entry->data).store(data, std::memory_order_relaxed);
}

// One more slot in the current generation, in the writer's own counter: read by another
// thread (the report) while it is written, so accessed atomically.
static inline uint32_t *filled_counter(HashTable *tt, int writer) {
    // Writer 0 counts at index 32 and writer 63 at 2048, inside the 2080 elements; the first 32
    // are only a gap.
    return &tt->filled[(writer + 1) * TT_COUNTER_STRIDE];
}

static inline void count_filled(HashTable *tt, int writer) {
    std::atomic_ref<uint32_t> filled(*filled_counter(tt, writer));
    // A separate load and store lose no count as long as each running thread has its own writer
    // index; two threads sharing one could overwrite each other's increment.
    filled.store(filled.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

uint32_t tt_filled(const HashTable *tt) {
    uint32_t sum = 0;
    for (int w = 0; w < TT_WRITERS_MAX; w++)
        sum +=
            std::atomic_ref<uint32_t>(*filled_counter(const_cast<HashTable *>(tt), w)).load(std::memory_order_relaxed);
    return sum;
}

void tt_init(HashTable *tt) {
    // Nulled before tt_erase, which would otherwise clear memory through an uninitialised pointer.
    // Nothing is freed here, so a table that owns memory goes through tt_release.
    tt->entries = nullptr;
    tt->size = 0;
    tt->mask = 0;
    tt_erase(tt);
}

int tt_allocate(HashTable *tt, uint32_t n) {
    memory_free(tt->entries);
    tt->entries = (HashEntry *)memory_try_alloc_large((size_t)(n + 3) * sizeof(HashEntry));
    if (tt->entries == nullptr) {
        tt->size = 0;
        tt->mask = 0;
        return 0;
    }
    // With n = 1024 the last cluster starts at entry 1023 and ends at 1026, the last of the 1027
    // allocated.
    tt->mask = n - 1;
    tt->size = n + 3;
    tt_erase(tt);
    return 1;
}

void tt_release(HashTable *tt) {
    memory_free(tt->entries);
    tt_init(tt);
}

// Plain writes: the table is erased only while no search runs.
void tt_erase(HashTable *tt) {
    tt_set_generation(tt, 0);
    if (tt->entries) std::memset(tt->entries, 0, (size_t)tt->size * sizeof(HashEntry));
}

void tt_new_search(HashTable *tt) { tt_set_generation(tt, (tt->generation + 1) % 16); }

void tt_set_generation(HashTable *tt, int g) {
    tt->generation = g;
    // Ages count back around the 16 values: in generation 2, a slot of generation 15 has age 2 -
    // 15 + 16 = 3.
    for (int i = 0; i < 16; i++) tt->age[i] = tt_age(tt, i);
    for (int w = 0; w < TT_WRITERS_MAX; w++) *filled_counter(tt, w) = 0;
}

int tt_age(const HashTable *tt, int g) {
    int age = tt->generation - g;
    return age < 0 ? age + 16 : age;
}

void tt_save(HashTable *tt, int writer, uint64_t key, Move move, int depth, int bound, int value) {
    HashEntry *cluster = tt->entries + ((uint32_t)key & tt->mask);
    HashEntry *candidate = nullptr;
    HashSlot replaced{};
    int best_score = 0;
    for (int i = 0; i < 4; i++) {
        HashEntry *entry = cluster + i;
        HashSlot slot = tt_slot_read(entry);
        if (slot.key == key) {
            if (slot_generation(&slot) != tt->generation) count_filled(tt, writer);
            // A deeper result keeps its depth, bound and value; the save only supplies a missing
            // move and renews the generation, which makes the slot less likely to be replaced.
            if (slot.depth > depth) {
                if (slot.move == 0) slot.move = move;
                slot.gen_bound = pack_gen_bound(tt->generation, slot.gen_bound & 3);
            } else {
                // A result without a move leaves the earlier best move in place.
                if (move != 0) slot.move = move;
                slot.depth = (uint8_t)depth;
                slot.gen_bound = pack_gen_bound(tt->generation, bound);
                slot.value = (int16_t)value;
            }
            slot_write(entry, &slot);
            return;
        }
        // Oldest generation first, then shallowest, then the weaker bound.
        const int score = (tt->age[slot_generation(&slot)] * 256 - slot.depth) * 4 - (slot.gen_bound & 3);
        // One step of age (256) outweighs any depth, and one ply (4) any bound: age 1, depth 10,
        // exact scores 981, while age 0, depth 1, upper scores -5 and stays. Current slots score 0
        // or less, so the first is taken by the null test, not by comparison with the initial 0.
        if (candidate == nullptr || score > best_score) {
            candidate = entry;
            replaced = slot;
            best_score = score;
        }
    }
    // Only a slot coming from another generation counts, so rewriting one within the same search
    // does not raise the fill figure twice.
    if (slot_generation(&replaced) != tt->generation) count_filled(tt, writer);
    const HashSlot slot{key, move, (uint8_t)depth, pack_gen_bound(tt->generation, bound), (int16_t)value};
    slot_write(candidate, &slot);
}

int tt_probe(const HashTable *tt, uint64_t key, Move *move, int *depth, int *bound, int *value) {
    const HashEntry *cluster = tt->entries + ((uint32_t)key & tt->mask);
    for (int i = 0; i < 4; i++) {
        const HashSlot slot = tt_slot_read(cluster + i);
        // Key and contents come from the same local copy, so a write by another thread after the
        // read cannot mix into the outputs. A hit does not renew the slot's generation; only a
        // save does.
        if (slot.key == key) {
            *move = slot.move;
            *depth = slot.depth;
            *bound = slot.gen_bound & 3;
            *value = slot.value;
            return 1;
        }
    }
    return 0;
}

double tt_fill_permille(const HashTable *tt) {
    // Helper threads may be counting while the main thread reports.
    const uint32_t filled = tt_filled(tt);
    return tt->size ? (double)filled * 1000.0 / (double)tt->size : 0.0;
}
