// (key, value) entries and the selection sort that orders them (the later of equal values first).
#pragma once
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct SortValueEntry {
    uint16_t key;
    uint32_t value;
};
#pragma pack(pop)
static_assert(sizeof(SortValueEntry) == 6);

bool LessBySortValue(const SortValueEntry* a, const SortValueEntry* b);
bool GreaterBySortValue(const SortValueEntry* a, const SortValueEntry* b);
void SortValueEntries(std::vector<SortValueEntry>& entries,
                      bool (*comparator)(const SortValueEntry*, const SortValueEntry*));
