// Selection sort of (key, value) entries.
#include "sort_value.h"
#include <utility>

// Two orderings that look at the value alone, and an in-place sort that takes either of them; the
// key only travels along.
bool LessBySortValue(const SortValueEntry* a, const SortValueEntry* b)
{
    return a->value < b->value;
}

bool GreaterBySortValue(const SortValueEntry* a, const SortValueEntry* b)
{
    return a->value > b->value;
}

void SortValueEntries(std::vector<SortValueEntry>& entries,
                      bool (*comparator)(const SortValueEntry*, const SortValueEntry*))
{
    size_t count = entries.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        size_t best = i;
        for (size_t k = i + 1; k < count; ++k) {
            // An equal entry also becomes best: of two entries valued 5, the second is swapped to
            // the front.
            if (!comparator(&entries[best], &entries[k]))
                best = k;
        }
        if (best != i)
            std::swap(entries[i], entries[best]);
    }
}
