// The statistics rows of a game under their lock.
#include "turn_statistics.h"
#include <algorithm>
#include <limits>

// Keeps a game's statistics rows in a vector behind one mutex and adds to single figures without
// wrapping. Readers get copies of rows, and a change to the newest row is made in place through a
// callback.
int32_t AddToStatisticsColumn(int32_t value, int64_t change)
{
    // Added in 64 bits and then clamped, so 2147483647 plus 1 stays 2147483647 instead of turning
    // negative.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + change,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void TurnStatisticsTable::Append(const TurnStatisticsRecord& row)
{
    std::lock_guard<std::mutex> guard(lock);
    rows.push_back(row);
}

void TurnStatisticsTable::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    rows.clear();
}

int TurnStatisticsTable::GetCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(rows.size());
}

bool TurnStatisticsTable::GetRow(int index, TurnStatisticsRecord& out) const
{
    std::lock_guard<std::mutex> guard(lock);
    if (index < 0 || static_cast<size_t>(index) >= rows.size())
        return false;
    out = rows[static_cast<size_t>(index)];
    return true;
}

bool TurnStatisticsTable::ChangeLastRow(const std::function<void(TurnStatisticsRecord&)>& change)
{
    std::lock_guard<std::mutex> guard(lock);
    if (rows.empty())
        return false;
    // Runs with the lock held, so change must not call this table again: std::mutex is not
    // recursive.
    change(rows.back());
    return true;
}

std::vector<TurnStatisticsRecord> TurnStatisticsTable::CopyRows() const
{
    std::lock_guard<std::mutex> guard(lock);
    return rows;
}

void TurnStatisticsTable::ReplaceRows(std::vector<TurnStatisticsRecord> replacement)
{
    std::lock_guard<std::mutex> guard(lock);
    rows = std::move(replacement);
}
