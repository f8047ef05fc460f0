// What the production dialog decides: the weapons a country may produce at a hex, their orders, and
// the dialog's own counters for troops, productions and funds with the queue of a building. Nothing is
// charged to the country before the troops are created; the dialog only shows and forwards choices.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class VRHCGame;
struct WeaponRecord;

// The weapon list's sort headers.
enum ProductionSortHeader {
    PSH_TYPE = 1016,
    PSH_NAME = 1017,
    PSH_PRICE = 1018,
};

inline constexpr int PRODUCTION_WEAPON_IDS = 10000;
inline constexpr int PRODUCTION_DEFAULT_MEMBERS = 10;

// The weapons listed for the country at the hex, in id order: of its production type, available,
// producible, of a layer it may produce there; a weapon whose transformation form is faster is
// followed by that form when the form is producible.
std::vector<int32_t> ListProducibleWeapons(const VRHCGame& game, int col, int row, int country);

// Every weapon of the catalogue (the developer placement list).
std::vector<int32_t> ListAllWeapons(const VRHCGame& game);

// The weapon list's order: a click on the active header reverses it, another header sorts by its key.
class ProductionListOrder {
public:
    void Click(const VRHCGame& game, std::vector<int32_t>& ids, int header, int priceMembers);
    // The member count changed: the price order is taken again, ascending.
    void MembersChanged(const VRHCGame& game, std::vector<int32_t>& ids, int priceMembers);
    int GetActive() const { return active; }

private:
    void Sort(const VRHCGame& game, std::vector<int32_t>& ids, int header, int priceMembers) const;
    int active = 0;
};

// How a row of the weapon list is drawn.
enum ProductionRowTone { PRT_NORMAL, PRT_TOO_DEAR, PRT_NO_LAYER };

// Housed list entries: a troop of the building, or a queued production.
inline constexpr int32_t MakeHousedEntry(int country, int slot)
{
    return static_cast<int32_t>(static_cast<uint32_t>((country + 1) | 0x8000) << 16 | static_cast<uint32_t>(slot & 0xFFFF));
}
inline constexpr int32_t MakeQueuedEntry(int weaponId, int members)
{
    return static_cast<int32_t>(static_cast<uint32_t>(members) << 16 | static_cast<uint32_t>(weaponId + 1));
}
inline constexpr bool IsQueuedEntry(int32_t entry) { return entry >= 0; }
inline constexpr int QueuedWeapon(int32_t entry) { return (entry & 0xFFFF) - 1; }
inline constexpr int QueuedMembers(int32_t entry) { return entry >> 16 & 0xFFFF; }

inline constexpr int PRODUCTION_QUEUE_PACKS = 6;

// What a press of the produce button does.
enum ProduceVerdict {
    PV_REFUSED,     // a warning with the message
    PV_IGNORED,     // the weapon's layer is taken at the hex: nothing happens
    PV_QUEUED,      // rule option 6: the entry was added to the building's list
    PV_CREATE,      // without rule option 6: create the troop now (CreateNow)
};

struct ProduceOutcome {
    ProduceVerdict verdict = PV_REFUSED;
    const char* message = nullptr;
    int members = 0;
    int cost = 0;
};

class ProductionOrder {
public:
    ProductionOrder(const VRHCGame& game, int col, int row, int country);

    // The produce button (or a double click) with the weapon selected (-1: none) and the member count
    // chosen (0: none chosen, 10 is taken).
    ProduceOutcome Produce(const VRHCGame& game, int weaponId, int chosenMembers);
    // Removes a queued entry at a position of the housed list and refunds it; a troop of the building
    // or a position outside the list is left alone (false).
    bool CancelQueued(const VRHCGame& game, int position);
    // Creates the queue inside the building; failures are skipped. Returns the troops created.
    int CommitQueue(VRHCGame& game) const;
    // Without housing: creates the troop on the hex; -1 when the rules refuse it.
    int CreateNow(VRHCGame& game, int weaponId, int members) const;
    // Publishes a troop created on the hex or in the building for mail and network peers.
    static void Publish(VRHCGame& game, int slot, bool inBuilding, int members);

    ProductionRowTone RowTone(const WeaponRecord& weapon, int price) const;
    bool IsLayerFree(int layer) const { return layer >= 0 && layer < 32 && (freeLayers >> layer & 1) != 0; }

    int col;
    int row;
    int country;
    int troopCount = 0;
    int productionCount = 0;
    int funds = 0;
    int capacity = 0;
    int freeLayers = 0;
    bool housing = false;
    std::vector<int32_t> housed;    // the building's troops, then the queue
    std::array<int, PRODUCTION_QUEUE_PACKS> packs{};

private:
    int CostOf(const VRHCGame& game, const WeaponRecord& weapon, int members) const;
};
