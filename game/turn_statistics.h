// The statistics rows of a game: one row of figures per country and round, appended by the turn
// thread while the information windows read them, so every access takes the table's lock.
#pragma once
#include "game_blocks.h"
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class VRHCGame;

// Columns of a country's figures in a statistics row.
enum StatisticsColumn {
    SC_BUILDINGS = 0,
    SC_INCOME = 1,
    SC_MEMBERS_DESTROYED = 2,
    SC_MEMBERS_LOST = 3,
    SC_TROOPS = 4,
    SC_TROOP_VALUE = 5,
    SC_LOSS_VALUE = 6,
    SC_COLUMN_COUNT = 7,
};

// A column's value plus change, held within the column's 32 bits.
int32_t AddToStatisticsColumn(int32_t value, int64_t change);

class TurnStatisticsTable {
public:
    void Append(const TurnStatisticsRecord& row);
    void Clear();
    int GetCount() const;
    // Row index into out; false (out untouched) for an index without a row.
    bool GetRow(int index, TurnStatisticsRecord& out) const;
    // Runs change on the last row under the lock; false, without calling it, while there is none.
    bool ChangeLastRow(const std::function<void(TurnStatisticsRecord&)>& change);
    // Every row, for the save; and the rows of a loaded game, replacing these.
    std::vector<TurnStatisticsRecord> CopyRows() const;
    void ReplaceRows(std::vector<TurnStatisticsRecord> replacement);

private:
    mutable std::mutex lock;
    std::vector<TurnStatisticsRecord> rows;
};

// The row at a round's start: buildings, income, troops and their value of each country in play.
void BuildRoundStatistics(const VRHCGame& game, TurnStatisticsRecord& row);
