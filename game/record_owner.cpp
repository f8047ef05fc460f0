// The game a record belongs to, found by the table that holds it.
#include "record_owner.h"
#include "game.h"
#include <atomic>
#include <functional>

namespace {

// More games at once than this are not told apart: their records read the game in play.
constexpr int LIVE_GAME_SLOTS = 16;
// A null slot is free, and static storage starts them all null. Slots are claimed and given back
// by atomic exchange alone, so listing needs no lock.
std::atomic<VRHCGame*> liveGames[LIVE_GAME_SLOTS];

// std::less orders pointers into different arrays too.
template <typename Record>
bool Holds(const Record* first, size_t count, const Record* record)
{
    // The range is half-open: with count 1000, the record at first + 999 is held and first + 1000
    // is not. A null first holds nothing.
    std::less<const Record*> before;
    return first && !before(record, first) && before(record, first + count);
}

// The game in play is tried first and not tested again in the scan. When no table holds the record
// the result is the game in play, which is null if there is none.
template <typename Test>
VRHCGame* FindOwner(Test holds)
{
    VRHCGame* current = GetGame();
    if (current && holds(*current))
        return current;
    // Empty slots are skipped and do not end the scan, because unlisting can leave a gap before
    // games still listed.
    for (std::atomic<VRHCGame*>& slot : liveGames) {
        VRHCGame* game = slot.load(std::memory_order_acquire);
        if (game && game != current && holds(*game))
            return game;
    }
    return current;
}

} // namespace

void ListLiveGame(VRHCGame* game)
{
    for (std::atomic<VRHCGame*>& slot : liveGames) {
        // Reset for each slot: a failed exchange overwrites expected with the pointer found there,
        // and the next exchange would then replace that game.
        VRHCGame* expected = nullptr;
        if (slot.compare_exchange_strong(expected, game))
            return;
    }
}

// Clears the slot only if it still holds this game; a game that got no slot changes nothing.
void UnlistLiveGame(VRHCGame* game)
{
    for (std::atomic<VRHCGame*>& slot : liveGames) {
        VRHCGame* expected = game;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

VRHCGame* OwnerGame(const TroopRecord& record)
{
    return FindOwner([&record](const VRHCGame& game) {
        // Troops and missiles in flight share one record type, so both tables of each country are
        // searched before the campaign pool.
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (Holds<TroopRecord>(game.troopTables.troops[country].records.get(), TROOP_SLOTS, &record) ||
                Holds<TroopRecord>(game.troopTables.missiles[country].records.get(), TROOP_SLOTS, &record))
                return true;
        }
        return Holds<TroopRecord>(game.campaign.pool.get(), TROOP_SLOTS, &record);
    });
}

VRHCGame* OwnerGame(const BuildingRecord& record)
{
    return FindOwner([&record](const VRHCGame& game) {
        return Holds(game.map.buildings.data(), game.map.buildings.size(), &record);
    });
}

VRHCGame* OwnerGame(const MapCellRecord& record)
{
    return FindOwner([&record](const VRHCGame& game) {
        return Holds<MapCellRecord>(game.map.cells.get(), MAP_MAX_HEXES, &record);
    });
}

VRHCGame* OwnerGame(const WeaponRecord& record)
{
    return FindOwner([&record](const VRHCGame& game) {
        for (const std::vector<WeaponRecord>& range : game.catalogue.weapons)
            if (Holds(range.data(), range.size(), &record))
                return true;
        return false;
    });
}

VRHCGame* OwnerGame(const MyUnitRecord& record)
{
    return FindOwner([&record](const VRHCGame& game) {
        return Holds<MyUnitRecord>(game.myUnits.get(), MY_UNIT_SLOTS, &record);
    });
}
