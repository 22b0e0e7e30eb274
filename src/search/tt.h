#pragma once
// Transposition table: a table of 16-byte entries in clusters of four, shared by the threads of a search,
// indexed by the low half of the position key. It keeps what earlier searches found
// (best move, depth, bound, value in table form) and ages entries with a 4-bit generation
// that advances at every search. The quiescence search does not use it.
#include <cstdint>
#include "core/move.h"

constexpr int BOUND_UPPER = 1;  // the true value is at most the stored value
constexpr int BOUND_LOWER = 2;  // the true value is at least the stored value
constexpr int BOUND_EXACT = 3;  // both bits

// A slot as the search threads share it: two 64-bit words, each read and written whole with
// a relaxed atomic access. data packs the slot's contents (HashSlot); check is the position
// key XOR-ed with data, so that a slot whose two words come from two different writes reads
// as some other key, a miss. An all-zero entry is an empty slot. The whole key is stored, so
// a hit is an exact match.
struct HashEntry {
    uint64_t check;
    uint64_t data;  // move in bits 0..15, depth 16..23, gen_bound 24..31, value 32..47, 48..63 zero
};
static_assert(sizeof(HashEntry) == 16, "a cluster of four entries must fill 64 bytes");

// The contents of one slot, decoded.
struct HashSlot {
    uint64_t key;       // the whole position key; its low bits also select the cluster
    Move move;          // best move, 0 when none
    uint8_t depth;      // depth of the search that produced the entry
    uint8_t gen_bound;  // generation in bits 4..7, bound in bits 0..1, bits 2..3 zero
    int16_t value;      // table form (value_to_tt)
};

// The threads that may write the table at once; each counts the slots it fills.
constexpr int TT_WRITERS_MAX = 64;
// A writer's count sits this many counters from the next one (128 bytes) and from the fields
// every probe reads, whatever the record's alignment: a counter written at every save would
// otherwise take its cache line away from the other threads at each write.
constexpr int TT_COUNTER_STRIDE = 32;

struct HashTable {
    HashEntry *entries;  // size entries from memory_alloc, or null before tt_allocate
    uint32_t size;       // n + 3: the last cluster never wraps
    uint32_t mask;       // n - 1, n a power of two
    int generation;      // 0..15
    int age[16];         // age of each generation value relative to the current one
    // Slots that took on the current generation since it was set, counted by each writer
    // apart (writer w at (w + 1) * TT_COUNTER_STRIDE); tt_filled sums them.
    uint32_t filled[(TT_WRITERS_MAX + 1) * TT_COUNTER_STRIDE];
};

void tt_init(HashTable *tt);
// Replaces the table's memory (the old block is freed first) by n + 3 empty entries, n a
// power of two. Returns 0 when the memory cannot be had: the table is then left without
// entries, to be allocated again with a smaller n.
int tt_allocate(HashTable *tt, uint32_t n);
// Frees the table's memory: the record is as tt_init left it.
void tt_release(HashTable *tt);
void tt_erase(HashTable *tt);
void tt_new_search(HashTable *tt);
void tt_set_generation(HashTable *tt, int g);
int tt_age(const HashTable *tt, int g);
// One slot read whole (a torn slot decodes to a key that matches no probe).
HashSlot tt_slot_read(const HashEntry *entry);
// depth >= 1, bound non-zero, value already in table form; writer (0..TT_WRITERS_MAX - 1) is
// the saving thread's index.
void tt_save(HashTable *tt, int writer, uint64_t key, Move move, int depth, int bound, int value);
// Slots filled in the current generation, over all writers.
uint32_t tt_filled(const HashTable *tt);
// 1 with the four outputs set when the key is stored; 0 and nothing set otherwise.
int tt_probe(const HashTable *tt, uint64_t key, Move *move, int *depth, int *bound, int *value);
// Starts loading the cluster of key into the cache: a child node probes it soon after. A
// cluster starts at any entry, so its four entries span two cache lines three times in four:
// both ends are fetched.
static inline void tt_prefetch(const HashTable *tt, uint64_t key) {
    const HashEntry *cluster = tt->entries + ((uint32_t)key & tt->mask);
    __builtin_prefetch(cluster);
    __builtin_prefetch(cluster + 3);
}

// Per mille of the allocated entries written in this generation (the "hashfull" figure; the
// caller rounds it); 0 before the table is allocated.
double tt_fill_permille(const HashTable *tt);
