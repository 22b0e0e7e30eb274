#include "search/tt.h"

#include <cstring>

#include "platform/memory.h"

HashTable hash_table;

static inline int entry_generation(const HashEntry *entry) { return entry->gen_bound >> 4; }

static inline uint8_t pack_gen_bound(int generation, int bound) {
    return (uint8_t)((generation << 4) | (bound & 3));
}

void tt_init(HashTable *table) {
    table->entries = nullptr;
    table->size = 0;
    table->mask = 0;
    tt_erase(table);
}

int tt_allocate(HashTable *table, uint32_t n) {
    my_dealloc(table->entries);
    table->entries = (HashEntry *)my_try_malloc((size_t)(n + 3) * sizeof(HashEntry));
    if (table->entries == nullptr) {
        table->size = 0;
        table->mask = 0;
        return 0;
    }
    table->mask = n - 1;
    table->size = n + 3;
    tt_erase(table);
    return 1;
}

void tt_erase(HashTable *table) {
    tt_set_generation(table, 0);
    if (table->entries) std::memset(table->entries, 0, (size_t)table->size * sizeof(HashEntry));
}

void tt_new_search(HashTable *table) { tt_set_generation(table, (table->generation + 1) % 16); }

void tt_set_generation(HashTable *table, int g) {
    table->generation = g;
    for (int i = 0; i < 16; i++) table->age[i] = tt_age(table, i);
    table->filled = 0;
}

int tt_age(const HashTable *table, int g) {
    int age = table->generation - g;
    return age < 0 ? age + 16 : age;
}

void tt_save(HashTable *table, uint64_t key, uint16_t move, int depth, int bound, int value) {
    const uint32_t high = (uint32_t)(key >> 32);
    const uint32_t low = (uint32_t)key;
    HashEntry *cluster = table->entries + (low & table->mask);
    HashEntry *candidate = nullptr;
    int best_score = 0;
    for (int i = 0; i < 4; i++) {
        HashEntry *entry = cluster + i;
        if (entry->key_high == high && entry->key_low == low) {
            if (entry_generation(entry) != table->generation) table->filled++;
            if (entry->depth > depth) {
                if (entry->move == 0) entry->move = move;
                entry->gen_bound = pack_gen_bound(table->generation, entry->gen_bound & 3);
            } else {
                if (move != 0) entry->move = move;
                entry->depth = (uint8_t)depth;
                entry->gen_bound = pack_gen_bound(table->generation, bound);
                entry->value = (int16_t)value;
                entry->reserved = 0;
            }
            return;
        }
        // Oldest generation first, then shallowest, then the weaker bound.
        const int score = (table->age[entry_generation(entry)] * 256 - entry->depth) * 4 -
                          (entry->gen_bound & 3);
        if (candidate == nullptr || score > best_score) {
            candidate = entry;
            best_score = score;
        }
    }
    if (entry_generation(candidate) != table->generation) table->filled++;
    candidate->key_high = high;
    candidate->key_low = low;
    candidate->move = move;
    candidate->depth = (uint8_t)depth;
    candidate->gen_bound = pack_gen_bound(table->generation, bound);
    candidate->value = (int16_t)value;
    candidate->reserved = 0;
}

int tt_probe(const HashTable *table, uint64_t key, uint16_t *move, int *depth, int *bound,
             int *value) {
    const uint32_t high = (uint32_t)(key >> 32);
    const uint32_t low = (uint32_t)key;
    const HashEntry *cluster = table->entries + (low & table->mask);
    for (int i = 0; i < 4; i++) {
        const HashEntry *entry = cluster + i;
        if (entry->key_high == high && entry->key_low == low) {
            *move = entry->move;
            *depth = entry->depth;
            *bound = entry->gen_bound & 3;
            *value = entry->value;
            return 1;
        }
    }
    return 0;
}

double tt_fill_permille(const HashTable *table) {
    return table->size ? (double)table->filled * 1000.0 / (double)table->size : 0.0;
}
